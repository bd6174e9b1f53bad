// The back-end seam of CNewFileSelector: showing the system's file chooser. One implementation per
// platform back end (src/linux runs the desktop's chooser program).
#pragma once

#include <string>
#include <vector>

namespace VSTGUI
{

class CNewFileSelector;

/** Shows the system's file chooser for the selector's settings and waits for it. Fills chosen with
 *  the paths picked, in order. True when the user confirmed; false when cancelled (problem left
 *  empty) or when no chooser could be shown: problem then says why in a sentence for the user,
 *  naming what to install when the chooser program is missing. UI thread. */
bool runPlatformFileSelector(const CNewFileSelector& selector, std::vector<std::string>& chosen,
                             std::string& problem);

} // namespace VSTGUI
