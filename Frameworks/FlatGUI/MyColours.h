// Named colours shared by the editor's sources: the look of every modal view (veil, dark box,
// text, button boxes) and the flat slider's translucent white. Channels red, green, blue, alpha.
#pragma once

#include "vstgui/cgraphicstypes.h"

namespace MyColours
{
/** Translucent white of the flat slider's drawing. */
constexpr VSTGUI::CColor kTransparentCColor(255, 255, 255, 102);
/** Veil over the whole editor behind a modal view. */
constexpr VSTGUI::CColor azure(40, 120, 255, 111);
/** Frames and the dark box of the modal views; row backgrounds of the log viewer. */
constexpr VSTGUI::CColor sea(53, 53, 53, 255);
/** Text of the modal views and of the log viewer's rows. */
constexpr VSTGUI::CColor yellow(255, 255, 188, 255);
/** Button boxes of the modal views. */
constexpr VSTGUI::CColor red(255, 102, 102, 144);
} // namespace MyColours
