// One colour of a theme.
#pragma once

/** Red, green and blue, 0..255 each; no alpha (the editor draws theme colours opaque). */
struct AppearanceColourItem
{
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;

    bool operator==(const AppearanceColourItem& other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const AppearanceColourItem& other) const { return !(*this == other); }
};
