// tavo-host editor on Windows: not built yet.
#include "Commands.h"

namespace cli
{

namespace
{
int runEditor(const std::vector<std::string>&)
{
    error("the editor command is not available in the Windows build yet");
    return kExitUsage;
}
} // namespace

const Command kEditorCommand = {"editor", "editor PLUGIN.dll",
                                "open the plug-in's editor (not in this build yet)", "", runEditor};

} // namespace cli
