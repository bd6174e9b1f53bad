// Helpers shared by the kit's sources; not part of the kit's interface.
#pragma once

#include <string>

namespace MacKit
{

/** $XDG_DATA_HOME, else $HOME/.local/share; no trailing "/"; empty when unknown. */
std::string userDataDirectory();
/** $XDG_CONFIG_HOME, else $HOME/.config; no trailing "/"; empty when unknown. */
std::string userConfigDirectory();

} // namespace MacKit
