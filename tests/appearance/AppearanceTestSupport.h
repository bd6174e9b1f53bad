// Shared helpers of the theme tests: a theme factory with the editor's 21 colour items.
#pragma once

#include "AppearanceFactory.h"
#include "ColourItemId.h"
#include "Platform.h"

#include <string>

namespace AppearanceTest
{

/** Defines the 21 items with their usual defaults. */
inline void defineEditorItems(AppearanceFactory& factory)
{
    for (const ColourItemInfo& item : kColourItems)
        factory.defineColourItem(item.id, item.key, item.defaultColour);
}

/** "Theme" preamble with the given name and format 1, then the "Appearance" key. */
inline std::string themeHead(const std::string& name = "T")
{
    return "Theme:\n  product: TavoLX\n  version: 1.0.0\n  format: 1\n  name: " + name + "\nAppearance:\n";
}

} // namespace AppearanceTest
