// CNewFileSelector: asks the user for a file to open or save. On Linux it runs the desktop's
// file chooser (zenity, else kdialog) as a child process with an argument vector, no shell; on
// Windows it shows the common file dialog. When none can be shown it says why (getProblem), so
// that the caller can tell the user. Tests install a scripted answer instead. UI thread.
#pragma once

#include "vstgui/cbaseobject.h"

#include <functional>
#include <string>
#include <vector>

namespace VSTGUI
{

class CFrame;

class CFileExtension
{
  public:
    /** `extension` without the dot, e.g. "txt". */
    CFileExtension(UTF8StringPtr description, UTF8StringPtr extension);
    UTF8StringPtr getDescription() const { return description.c_str(); }
    UTF8StringPtr getExtension() const { return extension.c_str(); }
    bool operator==(const CFileExtension& e) const { return extension == e.extension; }

  private:
    std::string description;
    std::string extension;
};

class CNewFileSelector : public CBaseObject
{
  public:
    enum Style
    {
        kSelectFile = 0,
        kSelectSaveFile,
        kSelectDirectory,
    };

    /** A new selector (the caller releases it with forget()); `frame` may be null. */
    static CNewFileSelector* create(CFrame* frame = nullptr, Style style = kSelectFile);

    void setTitle(UTF8StringPtr title);
    void setInitialDirectory(UTF8StringPtr path);
    void setDefaultSaveName(UTF8StringPtr name);
    void addFileExtension(const CFileExtension& extension);
    void setDefaultExtension(const CFileExtension& extension);
    void setAllowMultiFileSelection(bool state) { multiple = state; }
    bool getAllowMultiFileSelection() const { return multiple; }

    CFrame* getFrame() const { return frame; }
    Style getStyle() const { return style; }
    const std::string& getTitle() const { return title; }
    const std::string& getInitialDirectory() const { return initialDirectory; }
    const std::string& getDefaultSaveName() const { return defaultSaveName; }
    const std::vector<CFileExtension>& getExtensions() const { return extensions; }
    const CFileExtension* getDefaultExtension() const { return hasDefault ? &defaultExtension : nullptr; }

    /** Shows the chooser and waits for it. True when the user chose at least one file; false
     *  when cancelled or when no chooser could be shown (see getProblem). */
    bool runModal();
    /** Why the last runModal could show no chooser, as a sentence for the user ("No file chooser
     *  was found: please install zenity or kdialog."); empty after a choice or a cancel. */
    const std::string& getProblem() const { return problem; }
    int32_t getNumSelectedFiles() const { return static_cast<int32_t>(selected.size()); }
    /** Null when `index` is out of range. */
    UTF8StringPtr getSelectedFile(int32_t index) const;

    /** The command line that would run `program` ("zenity" or "kdialog"), first element the
     *  program itself. */
    std::vector<std::string> chooserArguments(const std::string& program) const;

    /** Answers runModal instead of a chooser (tests): fills the chosen paths and answers
     *  whether the user confirmed. An empty function restores the desktop chooser. */
    using ScriptedAnswer =
        std::function<bool(const CNewFileSelector& selector, std::vector<std::string>& files)>;
    static void setScriptedAnswer(ScriptedAnswer answer);

  private:
    CNewFileSelector(CFrame* frame, Style style);

    CFrame* frame;
    Style style;
    std::string title;
    std::string initialDirectory;
    std::string defaultSaveName;
    std::vector<CFileExtension> extensions;
    CFileExtension defaultExtension{"", ""};
    bool hasDefault{false};
    bool multiple{false};
    std::vector<std::string> selected;
    std::string problem;
};

} // namespace VSTGUI
