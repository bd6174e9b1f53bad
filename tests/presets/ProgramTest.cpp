// Program: the stored and edited value sets, dirty state, commit, revert and copies.
#include "Program.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Fixture program of three parameters, built with true as its second argument; the copy tests
// below find that this makes it report a factory preset, while false gives a user preset.
class ProgramTest : public ::testing::Test
{
  protected:
    ProgramTest()
    {
        // Each id gets 0.1 × (id + 1), giving 0.1, 0.2 and 0.3. They are written as initial
        // values, so the stored and current sets agree and the program starts clean.
        for (unsigned long id = 0; id < 3; ++id)
            program.setInitialParameterValue(id, 0.1f * static_cast<float>(id + 1));
    }
    // Member initialisers run before the constructor body, so the loop above writes into this
    // already-built program.
    Program program{3, true};
};

// A new program holds zeros, is not dirty, shows the current (edited) set, counts as an unsaved
// chunk and is not a factory preset.
TEST(ProgramNew, ZerosCleanShowingEdits)
{
    Program program(5, false);
    for (unsigned long id = 0; id < 5; ++id)
        EXPECT_EQ(program.getParameterValue(id), 0.0f);
    EXPECT_FALSE(program.isDirty());
    EXPECT_EQ(program.getGetValueSetType(), Program::VALUE_CURRENT);
    EXPECT_TRUE(program.isUnsavedChunk());
    EXPECT_FALSE(program.isFactoryPreset());
    // A null name reads back as an empty string.
    program.setName(static_cast<const char*>(nullptr));
    EXPECT_EQ(program.getName(), "");
}

// The first change leaves the program clean because 0.2 equals the stored value of id 1. Once a
// value differs the flag stays set, even after the value returns to 0.2.
TEST_F(ProgramTest, DirtyOnlyWhenAValueLeavesItsStoredValue)
{
    program.changeParameterValue(1, 0.2f);
    EXPECT_FALSE(program.isDirty());
    program.changeParameterValue(1, 0.9f);
    program.changeParameterValue(1, 0.2f);
    EXPECT_TRUE(program.isDirty()); // changing back does not clean it
}

// NaN compares unequal to every float, so it differs from the stored value and dirties the
// program.
TEST_F(ProgramTest, NanCountsAsAChange)
{
    program.changeParameterValue(0, std::nanf(""));
    EXPECT_TRUE(program.isDirty());
}

// While VALUE_INITIAL is selected, getParameterValue reads the stored set but changes still land
// in the current set. An out-of-range type such as 7 is ignored and the selection stays as it was.
TEST_F(ProgramTest, CompareShowsTheStoredSetWhileEditsGoOn)
{
    program.changeParameterValue(0, 0.9f);
    program.selectValueSet(Program::VALUE_INITIAL);
    EXPECT_EQ(program.getGetValueSetType(), Program::VALUE_INITIAL);
    EXPECT_FLOAT_EQ(program.getParameterValue(0), 0.1f);
    program.changeParameterValue(0, 0.8f);
    EXPECT_FLOAT_EQ(program.getParameterValue(0), 0.1f);
    EXPECT_FLOAT_EQ(program.getCurrentParameterValue(0), 0.8f);
    program.selectValueSet(static_cast<Program::ValueType>(7));
    EXPECT_EQ(program.getGetValueSetType(), Program::VALUE_INITIAL);
    program.selectValueSet(Program::VALUE_CURRENT);
    EXPECT_FLOAT_EQ(program.getParameterValue(0), 0.8f);
}

// markDirty(false) commits: the current values become the stored ones, so 0.7 reads back from the
// initial set. revert copies the stored values back over the current ones and cleans the program,
// without changing the selected set.
TEST_F(ProgramTest, CommitAndRevert)
{
    program.changeParameterValue(2, 0.7f);
    program.markDirty(false);
    EXPECT_FALSE(program.isDirty());
    program.selectValueSet(Program::VALUE_INITIAL);
    EXPECT_FLOAT_EQ(program.getParameterValue(2), 0.7f);

    program.changeParameterValue(2, 0.4f);
    program.revert();
    EXPECT_FALSE(program.isDirty());
    EXPECT_EQ(program.getGetValueSetType(), Program::VALUE_INITIAL); // revert keeps the active set
    EXPECT_FLOAT_EQ(program.getCurrentParameterValue(2), 0.7f);

    program.markDirty(true); // changes no values
    EXPECT_TRUE(program.isDirty());
    EXPECT_FLOAT_EQ(program.getCurrentParameterValue(2), 0.7f);
}

// Copy construction takes the name, category, dirty and factory flags, both value sets and the
// selected set, but not the file path, so the copy counts as unsaved. Its values and flags are
// then independent of the source.
TEST_F(ProgramTest, CopyHasNoPathButEverythingElse)
{
    program.setName("Musette");
    program.setCategory("Accordion");
    program.setFilePath("/presets/Musette.yaml");
    program.changeParameterValue(0, 0.6f);
    program.selectValueSet(Program::VALUE_INITIAL);

    Program copy(program);
    EXPECT_EQ(copy.getName(), "Musette");
    EXPECT_EQ(copy.getCategory(), "Accordion");
    EXPECT_TRUE(copy.isUnsavedChunk());
    EXPECT_TRUE(copy.isDirty());
    EXPECT_TRUE(copy.isFactoryPreset());
    EXPECT_EQ(copy.getGetValueSetType(), Program::VALUE_INITIAL);
    EXPECT_FLOAT_EQ(copy.getParameterValue(0), 0.1f);
    EXPECT_FLOAT_EQ(copy.getCurrentParameterValue(0), 0.6f);

    // The copy owns its own values.
    copy.changeParameterValue(1, 0.99f);
    EXPECT_FLOAT_EQ(program.getCurrentParameterValue(1), 0.2f);
    copy.convertToUserPreset();
    EXPECT_FALSE(copy.isFactoryPreset());
    EXPECT_TRUE(program.isFactoryPreset());
}

// Assignment copies the same state as the copy constructor but keeps the target's own file path,
// and leaves the source unchanged.
TEST_F(ProgramTest, AssignmentKeepsTheTargetsPath)
{
    Program target(3, false);
    target.setFilePath("/presets/Target.yaml");
    program.setName("Source");
    program.changeParameterValue(0, 0.5f);
    target = program;
    EXPECT_EQ(target.getName(), "Source");
    EXPECT_EQ(target.getFilePath(), "/presets/Target.yaml");
    EXPECT_TRUE(target.isDirty());
    EXPECT_TRUE(target.isFactoryPreset());
    EXPECT_FLOAT_EQ(target.getCurrentParameterValue(0), 0.5f);
    EXPECT_FLOAT_EQ(program.getCurrentParameterValue(0), 0.5f);
}

} // namespace
