/*
 * Checks the parameter table and the old-to-new id map. Definitions go in by consecutive ids from
 * zero. The full-name and label lookups fall back to the short name or to nothing. A dropped old
 * id maps to a value with all bits set. A table of cases then checks that a normalised value is
 * refused when it is not finite and is otherwise clamped in place to 0..1.
 */
#include "ParameterIdMap.h"
#include "Parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Parameters, FullNameFallsBackToShortName)
{
    Parameters table;
    table.define(0, "Volume", 0.3f, false);
    // The fourth argument here is a string, so this picks the fixed-label form. With a bool, as
    // for Volume, the flag instead says whether the label is dynamic.
    table.define(1, "Keys", 0.5f, "click")->setFullName("Key click");
    EXPECT_EQ(table.getFullName(0), "Volume");
    EXPECT_EQ(table.getFullName(1), "Key click");
    // A null full name must leave getFullName on the short name, just as when no full name was
    // set.
    table.define(2, "Odd", 0.0f, false)->setFullName(nullptr);
    EXPECT_EQ(table.getFullName(2), "Odd");
}

TEST(Parameters, LabelRules)
{
    Parameters table;
    table.define(0, "Volume", 0.3f, false);
    table.define(1, "Keys", 0.5f, "click");
    table.define(2, "BellowsRate", 0.21f, true);
    // The cast makes the null pointer choose the string form rather than the bool one, and a null
    // fixed label then counts as no label.
    table.define(3, "NullLabel", 0.0f, static_cast<const char*>(nullptr));
    EXPECT_FALSE(table.hasLabel(0));
    EXPECT_TRUE(table.hasLabel(1));
    EXPECT_FALSE(table.labelIsDynamic(1));
    EXPECT_TRUE(table.hasLabel(2)) << "a dynamic label counts although the fixed label is empty";
    EXPECT_TRUE(table.getLabel(2).empty());
    EXPECT_FALSE(table.hasLabel(3));
    EXPECT_EQ(table.size(), 4u);
    EXPECT_FLOAT_EQ(table.getDefaultValue(2), 0.21f);
    // The range is not passed to define, yet the table reports 0 to 1 for this parameter.
    EXPECT_EQ(table.getMinimumValue(0), 0.0f);
    EXPECT_EQ(table.getMaximumValue(0), 1.0f);
}

TEST(Parameters, NullShortNameIsEmpty)
{
    Parameters table;
    table.define(0, nullptr, 0.0f, false);
    EXPECT_EQ(table.getShortName(0), "");
}

TEST(ParameterIdMap, DroppedEntryHasAllBitsSet)
{
    ParameterIdMap map;
    map.define(0, 0);
    map.ignore(1);
    map.define(2, 17);
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map.getNewIdForOldParameter(0), 0u);
    // A dropped entry reads as an unsigned long with all bits set, the same value as kDropped.
    EXPECT_EQ(map.getNewIdForOldParameter(1), ~0ul);
    EXPECT_EQ(map.getNewIdForOldParameter(1), ParameterIdMap::kDropped);
    EXPECT_EQ(map.getNewIdForOldParameter(2), 17u);
}

#ifndef NDEBUG
// Where assertions are on, a definition or an old id given out of order stops the program at once.
TEST(ParametersDeathTest, IdsOutOfOrderAreCaughtAfterAppending)
{
    // The threadsafe style re-runs the test binary for each death statement instead of forking the
    // current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // define asserts after appending that the new entry's index equals the id. Starting at 1 gives
    // index 0 against id 1, and repeating 0 gives index 1 against id 0, so both fail.
    EXPECT_DEATH(
        {
            Parameters table;
            table.define(1, "Volume", 0.3f, false);
        },
        "m_definitions.size\\(\\) - 1 == id");
    EXPECT_DEATH(
        {
            Parameters table;
            table.define(0, "Volume", 0.3f, false);
            table.define(0, "Keys", 0.5f, "click");
        },
        "m_definitions.size\\(\\) - 1 == id");
    EXPECT_DEATH(
        {
            ParameterIdMap map;
            map.define(1, 0);
        },
        "m_newParameterIds.size\\(\\) - 1 == oldId");
    EXPECT_DEATH(
        {
            ParameterIdMap map;
            map.ignore(0);
            map.ignore(0);
        },
        "m_newParameterIds.size\\(\\) - 1 == oldId");
}
#endif

TEST(SanitizeNormalisedValue, RefusesNonFiniteAndClampsTheRest)
{
    struct Case
    {
        float in;
        bool accepted;
        float out;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // -0.5 clamps to 0, while 1.5 and 1e30 clamp to 1. NaN and both infinities are refused, so
    // their out values are never compared.
    const Case cases[] = {{0.25f, true, 0.25f}, {-0.5f, true, 0.0f}, {1.5f, true, 1.0f},
                          {0.0f, true, 0.0f},   {1.0f, true, 1.0f},  {std::nanf(""), false, 0.0f},
                          {inf, false, 0.0f},   {-inf, false, 0.0f}, {1e30f, true, 1.0f}};
    for (const Case& c : cases)
    {
        float v = c.in;
        // The value is changed in place through the reference, so a copy is passed in each round.
        EXPECT_EQ(sanitizeNormalisedValue(v), c.accepted) << c.in;
        if (c.accepted)
        {
            EXPECT_EQ(v, c.out) << c.in;
        }
    }
}
