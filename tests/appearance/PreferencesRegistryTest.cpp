// The editor preferences: keys, defaults, conversions, refused stored values, and persistence
// from one process to the next.
#include "PreferencesRegistry.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace
{

// Each test runs with its own HOME and XDG folders, so the store starts empty. m_rawStore opens
// the same store under the same name. Tests can plant values the editor would never write and read
// back exactly what it wrote.
class EditorPreferences : public PlatformTest::IsolatedUser
{
  protected:
    /** Runs the probe program with this test's HOME and XDG folders; its standard output. */
    std::string runProbe(const std::string& arguments)
    {
        // Only the probe path is quoted, so a path with spaces stays one word. The arguments go to
        // the shell as written, so callers quote names that contain spaces. The child inherits
        // this process's environment, so it uses this test's folders.
        const std::string command = std::string("'") + TAVO_PREFS_PROBE + "' " + arguments;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr)
            return "popen failed";
        std::string output;
        char buffer[256];
        // Output longer than the 255 characters one fgets call can take arrives in pieces; each
        // piece is appended, so the result is the probe's whole standard output.
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            output += buffer;
        // pclose gives the child's wait status, so only an exit code of 0 passes. The probe
        // returns 2 on a usage or number error; the output is still returned, so a failing call is
        // reported here and at its caller.
        const int status = ::pclose(pipe);
        EXPECT_EQ(status, 0) << command;
        return output;
    }

    Platform::PreferencesRegistryStore m_rawStore{"TavoLX"}; // what another program may have stored
};

TEST_F(EditorPreferences, DefaultsWithoutStoredPreferencesAndNothingWrittenByLoads)
{
    PreferencesRegistry preferences("TavoLX");
    EXPECT_EQ(preferences.loadSkinSizeIndex(), 1.0f);
    EXPECT_EQ(preferences.loadAppearanceName(), "wood red");
    EXPECT_EQ(preferences.loadAppearanceFileName(), "");
    EXPECT_TRUE(preferences.loadTooltipViewState());
    EXPECT_EQ(preferences.loadMultiControlsViewState(), 1);
    // The store's folder not existing proves that none of the five loads above created or wrote
    // anything.
    EXPECT_FALSE(std::filesystem::exists(configHome())); // a load never writes the default back
}

TEST_F(EditorPreferences, SavedValuesLoadBack)
{
    PreferencesRegistry preferences("TavoLX");
    preferences.saveSkinSizeIndex(2.0f);
    preferences.saveAppearanceName("sea green");
    preferences.saveAppearanceFileName("/themes/sea green.yaml");
    preferences.saveTooltipViewState(false);
    preferences.saveMultiControlsViewState(0.0f);

    // A second registry on the same name reads what the first saved, so saved values go to the
    // store itself.
    PreferencesRegistry reopened("TavoLX");
    EXPECT_EQ(reopened.loadSkinSizeIndex(), 2.0f);
    EXPECT_EQ(reopened.loadAppearanceName(), "sea green");
    EXPECT_EQ(reopened.loadAppearanceFileName(), "/themes/sea green.yaml");
    EXPECT_FALSE(reopened.loadTooltipViewState());
    EXPECT_EQ(reopened.loadMultiControlsViewState(), 0);

    // The default theme is remembered with an empty path.
    preferences.saveAppearanceFileName("");
    // `reopened` sees the change without being created again, so every load reads the store at the
    // moment of the call.
    EXPECT_EQ(reopened.loadAppearanceFileName(), "");
}

// A saved switch value becomes 1 at 0.5 and above and 0 below. Negative values count as below 0.5.
// NaN fails every comparison and lands on 0.
TEST_F(EditorPreferences, SwitchValuesAreStoredAsZeroOrOne)
{
    PreferencesRegistry preferences("TavoLX");
    const struct
    {
        float value;
        int stored;
    } cases[] = {{0.0f, 0},
                 {0.49f, 0},
                 {0.5f, 1},
                 {1.0f, 1},
                 {7.0f, 1},
                 {-1.0f, 0},
                 {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases)
    {
        preferences.saveMultiControlsViewState(c.value);
        // -9 is never written by the editor, so a missing key would show up as a mismatch rather
        // than pass.
        EXPECT_EQ(m_rawStore.loadValue<int>("multiControlsViewState", -9), c.stored) << c.value;
    }
    preferences.saveTooltipViewState(true);
    EXPECT_EQ(m_rawStore.loadValue<int>("tooltipViewState", -9), 1);
    preferences.saveTooltipViewState(false);
    EXPECT_EQ(m_rawStore.loadValue<int>("tooltipViewState", -9), 0);
}

// Any non-zero tooltip value reads as shown. The multi-controls value comes back as the stored
// integer, unchanged: 7 stays 7 and -1 stays -1.
TEST_F(EditorPreferences, StoredFlagsAreReadAsTheEditorUsesThem)
{
    PreferencesRegistry preferences("TavoLX");
    const struct
    {
        int stored;
        bool tooltip;
    } cases[] = {{0, false}, {1, true}, {7, true}, {-1, true}};
    for (const auto& c : cases)
    {
        m_rawStore.saveValue<int>("tooltipViewState", c.stored);
        m_rawStore.saveValue<int>("multiControlsViewState", c.stored);
        EXPECT_EQ(preferences.loadTooltipViewState(), c.tooltip) << c.stored;
        EXPECT_EQ(preferences.loadMultiControlsViewState(), c.stored); // non-zero = shown
    }
}

// A stored zoom level is accepted from 0 to 5, both ends included. Anything else reads as 1.0,
// including 1e30, both infinities and NaN.
TEST_F(EditorPreferences, ZoomLevelOutsideItsRangeOrNotFiniteReadsAsTheDefault)
{
    PreferencesRegistry preferences("TavoLX");
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float stored;
        float loaded;
    } cases[] = {{0.0f, 0.0f},  {5.0f, 5.0f}, {3.0f, 3.0f},
                 {-0.5f, 1.0f}, {5.5f, 1.0f}, {1e30f, 1.0f},
                 {-inf, 1.0f},  {inf, 1.0f},  {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
    for (const auto& c : cases)
    {
        m_rawStore.saveValue<float>("skin", c.stored);
        EXPECT_EQ(preferences.loadSkinSizeIndex(), c.loaded) << c.stored;
    }
    // The editor saves whatever level it was given; the refusal happens when it is read.
    preferences.saveSkinSizeIndex(9.0f);
    // The raw store holds 9 exactly as given, while the registry's own load still answers the
    // default.
    EXPECT_EQ(m_rawStore.loadValue<float>("skin", 0.0f), 9.0f);
    EXPECT_EQ(preferences.loadSkinSizeIndex(), 1.0f);
}

TEST_F(EditorPreferences, PersistFromOneProcessToTheNext)
{
    // Before any save the probe prints the defaults. The bool prints as the digit 1 because the
    // stream has no boolalpha.
    EXPECT_EQ(runProbe("load"), "skin=1\nname=wood red\nfile=\ntooltip=1\nmulti=1\n");
    // The probe takes skin 2, tooltip 0 and multi-controls 0.49. It stores multi-controls as 0
    // because 0.49 is below the 0.5 cut.
    runProbe("save 2 0 0.49 'musette blue' '/u/Appearance/musette blue.yaml'");
    EXPECT_EQ(runProbe("load"),
              "skin=2\nname=musette blue\nfile=/u/Appearance/musette blue.yaml\ntooltip=0\nmulti=0\n");

    // And this process sees what the other one stored.
    PreferencesRegistry preferences("TavoLX");
    // This process reads the probe's store after the child has exited, so the values came through
    // the shared folders, not shared memory.
    EXPECT_EQ(preferences.loadSkinSizeIndex(), 2.0f);
    EXPECT_EQ(preferences.loadAppearanceName(), "musette blue");
}

} // namespace
