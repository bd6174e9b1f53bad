// The Windows file chooser (runPlatformFileSelector): the common file dialog
// (GetOpenFileNameW / GetSaveFileNameW).
// The pieces that shape the dialog's input and read its answer are pure functions, so that
// tests can check them without showing a dialog.
#pragma once

#include "vstgui/cfileselector.h"

#include <string>
#include <vector>

namespace VSTGUI
{

/** The dialog's filter list: "description (*.ext)\0*.ext\0" per extension, the default
 *  extension first, then "All files"; ends with the extra terminating zero. */
std::wstring fileDialogFilter(const CNewFileSelector& selector);

/** The chosen paths in a dialog's answer, as UTF-8: one full path; or, from a dialog that
 *  allows several files (`multiple`), the folder followed by the file names when more than
 *  one was chosen, each ended by a zero and the list by another. */
std::vector<std::string> fileDialogPaths(const wchar_t* answer, bool multiple);

/** `path` with forward slashes turned into back slashes (paths handed to the dialog). */
std::wstring windowsPath(const std::string& path);

} // namespace VSTGUI
