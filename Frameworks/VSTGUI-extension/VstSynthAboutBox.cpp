/*
 * Supplies the about box with its eight credit lines and the resource name of its HTML help page.
 * The credit text lives in one static array, and the constructor keeps only a pointer to it.
 */
#include "VstSynthAboutBox.h"

namespace
{
// The display name and version must match the plug-in's identity (TavoPluginFactory).
const char* const* creditLines()
{
    // Static, so the pointer handed back stays valid for as long as the program runs.
    static const char* const credits[8] = {
        "Tavo LX",
        "Version 1.0.0",
        "(c) Ombrelune. All rights reserved.",
        "Reed models, bellows and sound box: Ombrelune.",
        "Reverb after the Freeverb design by Jezar at Dreampoint (public domain).",
        "Preset and theme files are read with libyaml (MIT licence).",
        "Thanks to every player who sent us recordings of their accordions and harmoniums.",
        "And thank you for playing Tavo LX.",
    };
    return credits;
}
} // namespace

// m_numLines must equal the array size above, since the lines are reached only through the bare
// pointer.
VstSynthAboutBox::VstSynthAboutBox()
    : m_lines(creditLines()), m_numLines(8), m_infoFileName("Tavo Help/Tavo_Help.html")
{
}
