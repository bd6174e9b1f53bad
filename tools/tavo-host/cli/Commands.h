#pragma once
// The sub-commands of tavo-host, one source file each.
#include "Cli.h"

namespace cli
{
extern const Command kInfoCommand;
extern const Command kSetCommand;
extern const Command kChunkCommand;
extern const Command kRenderCommand;
extern const Command kEditorCommand;
} // namespace cli
