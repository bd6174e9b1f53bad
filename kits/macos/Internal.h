// Helpers shared by the kit's sources; not part of the kit's interface.
#pragma once

#include <string>
#include <vector>

namespace MacKit
{

/** $XDG_DATA_HOME, else $HOME/.local/share; no trailing "/"; empty when unknown. */
std::string userDataDirectory();
/** $XDG_CONFIG_HOME, else $HOME/.config; no trailing "/"; empty when unknown. */
std::string userConfigDirectory();

/** The executable file of that name on $PATH (a default path when it is unset); empty when there
    is none. */
std::string findProgram(const char* name);
/** Starts the program (its full path) with args, args[0] being its name, without a shell and
    without waiting for it. True when it was started. */
bool startDetached(const std::string& executable, const std::vector<std::string>& args);
/** Runs the program like startDetached and waits for it to end: its exit status, or -1 when it
    could not be started or did not exit by itself. */
int runAndWait(const std::string& executable, const std::vector<std::string>& args);

} // namespace MacKit
