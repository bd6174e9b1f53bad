// CNewFileSelector: the scripted answer, the desktop chooser run with an argument vector
// (a stand-in "zenity" on PATH records what it was given), cancel and a missing chooser.
#include "ControlsTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace controlstest;
namespace fs = std::filesystem;

namespace
{

/** A private PATH holding a stand-in chooser; restores PATH afterwards. */
class FileSelector : public ::testing::Test
{
  protected:
    fs::path dir;
    std::string oldPath;

    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("tavo-filesel-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", dir.c_str(), 1);
        ::setenv("CHOOSER_ARGS", (dir / "args.txt").c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("PATH", oldPath.c_str(), 1);
        CNewFileSelector::setScriptedAnswer(nullptr);
        fs::remove_all(dir);
    }
    /** A chooser `name` that records its arguments, prints `answer` and exits with `status`. */
    void installChooser(const std::string& name, const std::string& answer, int status)
    {
        const fs::path script = dir / name;
        std::ofstream out(script);
        out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$CHOOSER_ARGS\"; done\n"
            << "printf '%s\\n' '" << answer << "'\nexit " << status << "\n";
        out.close();
        fs::permissions(script, fs::perms::owner_all);
    }
    std::vector<std::string> recordedArgs() const
    {
        std::ifstream in(dir / "args.txt");
        std::vector<std::string> args;
        for (std::string line; std::getline(in, line);)
            args.push_back(line);
        return args;
    }
};

TEST_F(FileSelector, ScriptedAnswer)
{
    CNewFileSelector::setScriptedAnswer(
        [](const CNewFileSelector& s, std::vector<std::string>& files)
        {
            EXPECT_EQ(s.getTitle(), "Save Log");
            files.push_back("/tmp/log.txt");
            return true;
        });
    auto selector = owned(CNewFileSelector::create(nullptr, CNewFileSelector::kSelectSaveFile));
    selector->setTitle("Save Log");
    ASSERT_TRUE(selector->runModal());
    EXPECT_EQ(selector->getNumSelectedFiles(), 1);
    EXPECT_STREQ(selector->getSelectedFile(0), "/tmp/log.txt");
    EXPECT_EQ(selector->getSelectedFile(1), nullptr);

    CNewFileSelector::setScriptedAnswer([](const CNewFileSelector&, std::vector<std::string>&)
                                        { return false; });
    EXPECT_FALSE(selector->runModal());
    EXPECT_EQ(selector->getNumSelectedFiles(), 0);
}

TEST_F(FileSelector, ZenityGetsAnArgumentVectorWithoutAShell)
{
    installChooser("zenity", "/home/u/My Log", 0);
    auto selector = owned(CNewFileSelector::create(nullptr, CNewFileSelector::kSelectSaveFile));
    selector->setTitle("Save \"$(touch x)\"; `id`");
    selector->setInitialDirectory("/home/u");
    selector->setDefaultSaveName("TavoLog.txt");
    selector->setDefaultExtension(CFileExtension("Text file", "txt"));
    ASSERT_TRUE(selector->runModal());
    // No extension typed: the default one is added.
    EXPECT_STREQ(selector->getSelectedFile(0), "/home/u/My Log.txt");
    EXPECT_EQ(recordedArgs(),
              (std::vector<std::string>{"--file-selection", "--title=Save \"$(touch x)\"; `id`", "--save",
                                        "--confirm-overwrite", "--filename=/home/u/TavoLog.txt",
                                        "--file-filter=Text file | *.txt"}));
    EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST_F(FileSelector, KdialogWhenThereIsNoZenity)
{
    installChooser("kdialog", "/data/old.fxb", 0);
    auto selector = owned(CNewFileSelector::create(nullptr, CNewFileSelector::kSelectFile));
    selector->setTitle("Load bank file");
    selector->setInitialDirectory("/data");
    selector->addFileExtension(CFileExtension("Pre 2007 Tavo custom banks", "bnk"));
    selector->addFileExtension(CFileExtension("Pre 2007 Tavo VST banks", "fxb"));
    selector->setDefaultExtension(CFileExtension("Pre 2007 Tavo VST banks", "fxb"));
    ASSERT_TRUE(selector->runModal());
    EXPECT_STREQ(selector->getSelectedFile(0), "/data/old.fxb");
    const auto args = recordedArgs();
    ASSERT_EQ(args.size(), 6u); // the filter holds a line break: two lines in the record
    EXPECT_EQ(args[0], "--title");
    EXPECT_EQ(args[1], "Load bank file");
    EXPECT_EQ(args[2], "--getopenfilename");
    EXPECT_EQ(args[3], "/data/");
    EXPECT_EQ(args[4], "*.fxb|Pre 2007 Tavo VST banks");
    EXPECT_EQ(args[5], "*.bnk|Pre 2007 Tavo custom banks");
}

// A cancel is silent; a chooser that cannot be shown says why, for the caller to tell the user,
// and the standard error stream keeps the same line.
TEST_F(FileSelector, CancelIsSilentAndEveryFailureSaysWhy)
{
    struct Case
    {
        const char* what;
        const char* chooser; // installed on the private PATH; null: none
        int status;
        const char* problem; // empty: a plain cancel
    };
    const Case cases[] = {
        {"cancelled in zenity", "zenity", 1, ""},
        {"cancelled in kdialog", "kdialog", 1, ""},
        {"zenity without a display", "zenity", 255, "The file chooser zenity failed (exit status 255)."},
        {"no chooser at all", nullptr, 0, "No file chooser was found: please install zenity or kdialog."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "zenity");
        fs::remove(dir / "kdialog");
        if (c.chooser)
            installChooser(c.chooser, "", c.status);
        auto selector = owned(CNewFileSelector::create(nullptr, CNewFileSelector::kSelectFile));
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(selector->runModal());
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(selector->getNumSelectedFiles(), 0);
        EXPECT_EQ(selector->getProblem(), c.problem);
        if (*c.problem)
            EXPECT_NE(err.find(c.problem), std::string::npos) << err;
        else
            EXPECT_EQ(err, "");

        // The next run that reaches a chooser forgets the old problem.
        installChooser("zenity", "/data/x.fxb", 0);
        EXPECT_TRUE(selector->runModal());
        EXPECT_EQ(selector->getProblem(), "");
    }
}

} // namespace
