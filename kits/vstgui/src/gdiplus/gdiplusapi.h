// The GDI+ flat API as the Windows back end uses it: mingw-w64's headers, one start-up per
// process. Only files of the back end include this; views never see GDI+ types.
#pragma once

#include <windows.h>

#include <algorithm>
// mingw-w64's C++ GDI+ headers use unqualified min and max.
namespace Gdiplus
{
using std::max;
using std::min;
} // namespace Gdiplus
#include <gdiplus.h>

namespace VSTGUI
{

namespace gdip = Gdiplus::DllExports;
using Gdiplus::GpStatus;

/** Starts GDI+ once for the process (the first call, on any thread). False when it cannot
 *  start; the back end then draws nothing. GDI+ is never shut down: a library may not do
 *  so while it is being unloaded, and a host may load the plug-in again. */
bool startGdiplus();

} // namespace VSTGUI
