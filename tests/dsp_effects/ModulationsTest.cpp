/*
 * Tests Modulations, which routes values from defined sources to defined targets through a matrix
 * with one row per source. Sources and targets are registered with an id and a name, then
 * createMatrix adds a zero-filled row per source, sized by the number of targets defined. Each
 * source keeps an ordered list of allowed targets. Selecting a position in that list makes its
 * target exclusive, and inputFromSource writes the value into that target's entry of the source's
 * row while the other entries read zero. Positions and ids outside the lists answer with empty
 * names, null maps or zero, and change nothing.
 */
#include "Modulations.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
/** Two sources ("lfo", "env") and three targets (ids equal to their positions). */
class ModulationsFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m.defineSource(0, "lfo");
        m.defineSource(1, "env");
        m.defineTarget(0, "pitch");
        m.defineTarget(1, "cutoff");
        m.defineTarget(2, "volume");
        // The matrix is created after the definitions because its rows are sized by the targets
        // defined so far.
        m.createMatrix();
    }
    Modulations m;
};
} // namespace

TEST_F(ModulationsFixture, MatrixHasARowOfZerosPerSource)
{
    ASSERT_EQ(m.getMatrix().size(), 2u);
    for (const auto& row : m.getMatrix())
        EXPECT_EQ(row, std::vector<float>(3, 0.0f));
    EXPECT_STREQ(m.getSourceName(1), "env");
    EXPECT_STREQ(m.getTargetName(2), "volume");
}

TEST_F(ModulationsFixture, AllowedTargetsKeepTheirOrder)
{
    EXPECT_TRUE(m.getTargetNamesForSource(0).empty());
    // Allowed targets are listed in the order they are added, not by id.
    m.addTargetForSource(0, 2);
    m.addTargetForSource(0, 0);
    const auto names = m.getTargetNamesForSource(0);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_STREQ(names[0], "volume");
    EXPECT_STREQ(names[1], "pitch");
    // The map addresses targets by their position in the allowed list: position 1 holds target id
    // 0.
    EXPECT_STREQ(m.getMap(0)->getTargetName(1), "pitch");
}

TEST_F(ModulationsFixture, ExclusiveTargetReceivesTheSourceValue)
{
    m.addTargetForSource(0, 1);
    m.addTargetForSource(0, 2);
    // Position 0 of source 0's allowed list is target id 1.
    m.selectExclusiveTargetForSource(0, 0);
    m.inputFromSource(0, 0.3f);
    EXPECT_EQ(m.outputForTarget(0, 1), 0.3f);

    m.selectExclusiveTargetForSource(0, 1); // target id 2; the old entry is cleared
    EXPECT_EQ(m.getExclusiveTargetForSource(0), 2u);
    // The map records the list position, while the modulations report the target id.
    EXPECT_EQ(m.getMap(0)->getSelectedIndex(), 1u);
    m.inputFromSource(0, 0.5f);
    EXPECT_EQ(m.outputForTarget(0, 2), 0.5f);
    EXPECT_EQ(m.outputForTarget(0, 0), 0.0f);
    EXPECT_EQ(m.outputForTarget(0, 1), 0.0f);
    EXPECT_EQ(m.getMatrix()[1], std::vector<float>(3, 0.0f)); // other sources untouched
}

TEST_F(ModulationsFixture, PositionsAndIdsOutsideTheListsAreRefused)
{
    EXPECT_STREQ(m.getSourceName(7), "");
    EXPECT_STREQ(m.getTargetName(3), "");
    EXPECT_TRUE(m.getTargetNamesForSource(9).empty());
    EXPECT_EQ(m.getMap(2), nullptr);
    m.addTargetForSource(5, 0);
    // Source 5 and target 9 do not exist, so neither call adds anything.
    m.addTargetForSource(0, 9);
    EXPECT_TRUE(m.getTargetNamesForSource(0).empty());
    m.selectExclusiveTargetForSource(0, 4); // no allowed target there: nothing changes
    EXPECT_EQ(m.getExclusiveTargetForSource(0), 0u);
    m.selectExclusiveTargetForSource(8, 0);
    EXPECT_EQ(m.getExclusiveTargetForSource(8), 0u);
    m.inputFromSource(6, 1.0f);
    EXPECT_EQ(m.outputForTarget(0, 99), 0.0f);
    EXPECT_EQ(m.outputForTarget(6, 0), 0.0f);
    EXPECT_STREQ(m.getMap(0)->getTargetName(3), "");
}

TEST(Modulations, TargetIdBeyondTheRowIsIgnored)
{
    Modulations m;
    m.defineSource(0, "lfo");
    // Only one target is defined, so each row has one entry and id 40 falls outside it.
    m.defineTarget(40, "far"); // id beyond the one-entry row
    m.createMatrix();
    m.addTargetForSource(0, 0);
    m.selectExclusiveTargetForSource(0, 0);
    // The selection still records the id even though the row cannot hold it.
    EXPECT_EQ(m.getExclusiveTargetForSource(0), 40u);
    m.inputFromSource(0, 0.9f);
    // Writing the input skips an id beyond the row, leaving the row at zero.
    EXPECT_EQ(m.getMatrix()[0], std::vector<float>(1, 0.0f));
    EXPECT_EQ(m.outputForTarget(0, 40), 0.0f);
}

TEST(Modulations, NullNameIsEmptyAndNoMatrixIsSafe)
{
    Modulations m;
    // A null name is stored as the empty string. The returned definition keeps the given id.
    ModulationDefinition* source = m.defineSource(3, nullptr);
    EXPECT_EQ(source->getId(), 3u);
    EXPECT_STREQ(source->getName(), "");
    EXPECT_STREQ(m.defineTarget(0, nullptr)->getName(), "");
    m.addTargetForSource(0, 0);
    m.selectExclusiveTargetForSource(0, 0); // no matrix yet: only the selection moves
    m.inputFromSource(0, 1.0f);
    EXPECT_EQ(m.outputForTarget(0, 0), 0.0f);
    m.createMatrix();
    m.createMatrix(); // a second call appends further rows
    EXPECT_EQ(m.getMatrix().size(), 2u);
}
