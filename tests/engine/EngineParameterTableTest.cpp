// The instrument's 47 parameters, typed by hand: name (the key of every saved preset and host
// project, so a renamed one loses its value in them), default (what a new instance and a preset
// without the key start from), the display text at 0, at the default and at 1, and the label (what
// the host shows beside the value). Nothing here is taken from the engine's own tables, so a change
// there to any of these fails here instead of passing unseen. (Voices shows the number of voices
// that the engine plays: 14 at the default.)
#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct Row
{
    const char* name;
    float value; // default
    const char* atZero;
    const char* atDefault;
    const char* atOne;
    const char* label; // the fixed label, "dynamic" for the one that the engine gives
};

// clang-format off
const Row kTable[47] = {
    {"Volume",         0.3f,   "0.0",    "0.3",       "1.0",        ""},
    {"Brighter1",      0.4f,   "0.0",    "0.4",       "1.0",        ""},
    {"Brighter2",      0.3f,   "0.0",    "0.3",       "1.0",        ""},
    {"Harmonics11",    0.396f, "1.0",    "5.0",       "12.0",       ""},
    {"Harmonics12",    0.305f, "1.0",    "4.0",       "12.0",       ""},
    {"Modulation1",    0.9f,   "0.0",    "0.9",       "1.0",        ""},
    {"Harmonics21",    0.396f, "1.0",    "5.0",       "12.0",       ""},
    {"Harmonics22",    0.305f, "1.0",    "4.0",       "12.0",       ""},
    {"Modulation2",    0.9f,   "0.0",    "0.9",       "1.0",        ""},
    {"Resonance",      0.5f,   "0.0",    "0.5",       "1.0",        ""},
    {"Chorus",         0.5f,   "0.0",    "0.5",       "1.0",        ""},
    {"Ratio",          0.0f,   "octave", "octave",    "fifth",      ""},
    {"Keys",           0.5f,   "1.0",    "0.0",       "1.0",        "click"},
    {"BellowsRate",    0.21f,  "0.0",    "0.5",       "12.0",       "dynamic"},
    {"BellowsMode",    0.5f,   "attack", "mod pan 2", "only pan 4", ""},
    {"Breath",         0.5f,   "0.0",    "0.5",       "1.0",        ""},
    {"MasterP",        0.5f,   "-1.00",  "0.00",      "1.00",       "ST"},
    {"Voices",         0.86f,  "mono",   "  14",      "  16",       ""}, // the voices played
    {"Coupler",        0.0f,   "off",    "off",       "fifth",      ""},
    {"Changer",        0.5f,   " -12",   " 0",        "+12",        ""},
    {"CrtlAftertouch", 0.0f,   "0.0",    "0.0",       "1.0",        ""},
    {"VelocityAmp",    0.3f,   "0",      "30",        "100",        ""},
    {"TuneComb",       0.0f,   "0.0",    "0.0",       "1.0",        ""},
    {"HiBoost",        0.0f,   "0.0",    "0.0",       "1.0",        ""},
    {"ChorusLHMix",    1.0f,   "0.0",    "1.0",       "1.0",        ""},
    {"BoxSize",        1.0f,   "0.0",    "1.0",       "1.0",        ""},
    {"GainChange",     0.0f,   "0.0",    "0.0",       "1.0",        ""},
    {"KTSwitch",       0.0f,   "0.0",    "0.0",       "1.0",        ""},
    {"PBRange",        0.0f,   "0",      "0",         "12",         ""},
    {"CCSource",       0.0f,   "1",      "1",         "45",         ""},
    {"CCValue",        1.0f,   "0.0",    "1.0",       "1.0",        ""},
    {"CC2Volume",      0.0f,   "0.0",    "0.0",       "1.0",        ""},
    {"AT2Volume",      0.0f,   "0.0",    "0.0",       "1.0",        ""},
    {"CC2Brighter1",   0.0f,   "0.0",    "0.0",       "1.0",        ""},
    {"AT2Brighter1",   0.0f,   "0.0",    "0.0",       "1.0",        ""},
    {"CC2Brighter2",   0.0f,   "0.0",    "0.0",       "1.0",        ""},
    {"AT2Brighter2",   0.0f,   "0.0",    "0.0",       "1.0",        ""},
    {"CC2Modulation1", 0.0f,   "0.0",    "0.0",       "1.0",        ""},
    {"CC2Modulation2", 0.0f,   "0.0",    "0.0",       "1.0",        ""},
    {"CC2Chorus",      0.0f,   "0.0",    "0.0",       "1.0",        ""},
    {"AT2Chorus",      0.0f,   "0.0",    "0.0",       "1.0",        ""},
    {"CC2Ratio",       0.0f,   "0.0",    "0.0",       "1.0",        ""},
    {"CC2Breath",      0.0f,   "0.0",    "0.0",       "1.0",        ""},
    {"CC2BellowsRate", 0.0f,   "0.0",    "0.0",       "1.0",        ""},
    {"Bank1Phase",     0.0f,   "0.00",   "0.00",      "1.00",       ""},
    {"ReverbMix",      0.0f,   "0.0",    "0.0",       "1.0",        ""},
    {"Hr+",            0.095f, "0.50",   "1.00",      "5.00",       ""},
};
// clang-format on
} // namespace

TEST(EngineParameterTable, EveryParameterKeepsItsNameDefaultTextsAndLabel)
{
    EngineHarness engine; // every value at its default
    ASSERT_EQ(engine.parameters.size(), 47u);
    for (int id = 0; id < 47; ++id)
    {
        const Row& row = kTable[id];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(engine.parameters.getShortName(size_t(id)), row.name);
        EXPECT_EQ(engine.parameters.getFullName(size_t(id)), row.name);
        EXPECT_EQ(engine.parameters.getDefaultValue(size_t(id)), row.value);
        EXPECT_EQ(engine.synth.DmVal(id), row.value);
        const bool dynamic = std::string(row.label) == "dynamic";
        EXPECT_EQ(engine.parameters.labelIsDynamic(size_t(id)), dynamic);
        if (!dynamic)
        {
            EXPECT_EQ(engine.parameters.getLabel(size_t(id)), row.label);
        }

        const auto display = [&](float value)
        {
            EngineHarness alone; // the other values at their defaults
            alone.set(id, value);
            char text[64] = "unset";
            alone.synth.getParameterDisplay(id, text, sizeof text);
            return std::string(text);
        };
        EXPECT_EQ(display(0.0f), row.atZero);
        EXPECT_EQ(display(row.value), row.atDefault);
        EXPECT_EQ(display(1.0f), row.atOne);
    }
    // The dynamic label at the default BellowsMode ("mod pan 2", a rate) and in the attack mode.
    char label[16] = "unset";
    engine.synth.getParameterLabel(13, label, sizeof label);
    EXPECT_STREQ(label, "Hz");
    engine.set(14, 0.05f);
    engine.synth.getParameterLabel(13, label, sizeof label);
    EXPECT_STREQ(label, "ms");
}
