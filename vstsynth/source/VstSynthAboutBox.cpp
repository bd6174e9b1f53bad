/*
 * Supplies the about box's eight credit lines, built once from the product identity macros, and
 * the help file's path.
 */
#include "VstSynthAboutBox.h"

#include "TavoIdentity.h"

namespace
{
const char* const* creditLines()
{
    // Static storage keeps the array alive for the whole process, so m_lines may point into it.
    // m_numLines must stay equal to its eight entries.
    static const char* const credits[8] = {
        TAVO_PRODUCT_NAME,
        "Version " TAVO_PRODUCT_VERSION,
        "(c) " TAVO_MAKER_NAME ". All rights reserved.",
        "Reed models, bellows and sound box: " TAVO_MAKER_NAME ".",
        "Reverb after the Freeverb design by Jezar at Dreampoint (public domain).",
        "Preset and theme files are read with libyaml (MIT licence).",
        "Thanks to every player who sent us recordings of their accordions and harmoniums.",
        "And thank you for playing " TAVO_PRODUCT_NAME ".",
    };
    return credits;
}
} // namespace

VstSynthAboutBox::VstSynthAboutBox()
    : m_lines(creditLines()), m_numLines(8), m_infoFileName("Tavo Help/Tavo_Help.html")
{
}
