// Test access to the macOS platform services.
#pragma once

namespace Platform
{
namespace MacTesting
{

/** Forgets every folder found so far, so that the next request looks again (after a test changed
    $XDG_DATA_HOME or the bundle's resource folder). Not for the product: the folders are meant to
    stay as first found while the library is loaded. */
void resetFolders();

} // namespace MacTesting
} // namespace Platform
