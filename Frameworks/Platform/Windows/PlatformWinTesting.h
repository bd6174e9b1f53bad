// Test access to the Windows platform services: stand-ins for the module file name, the shell
// and the message box, so that tests choose the library's folder and never start a program or
// wait for a user.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Platform
{
namespace WinTesting
{

/** Answers in place of GetModuleFileNameA for the stored module: writes at most size bytes into
    buffer and gives the length written, or 0 on failure; size when the name was cut. */
using ModuleFileNameSource = std::function<unsigned long(char* buffer, unsigned long size)>;
/** Answers in place of ShellExecuteA: gives what the shell would return (above 32 is success). */
using ShellExecutor = std::function<std::intptr_t(const char* verb, const char* file)>;
/** Answers in place of MessageBoxA: gives the pressed button's id. */
using MessageBoxPresenter = std::function<int(const char* text, const char* caption, unsigned type)>;

/** An empty function restores the system's own. */
void setModuleFileNameSource(ModuleFileNameSource source);
void setShellExecutor(ShellExecutor executor);
void setMessageBoxPresenter(MessageBoxPresenter presenter);

/** Forgets every folder found so far, so that the next request looks again. Not for the product:
    the folders are meant to stay as first found while the library is loaded. */
void resetFolders();

} // namespace WinTesting
} // namespace Platform
