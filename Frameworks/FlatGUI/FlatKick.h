// Geometry shared by the two-half kick buttons (CKickPreviousNext, CKickTwiceZoom).
#pragma once

#include "vstgui/vstgui.h"

namespace FlatKick
{
/** Splits `size` into its left half (left .. right - width / 2) and right half
 *  (left + width / 2 .. right), full height. */
inline void splitHalves(const VSTGUI::CRect& size, VSTGUI::CRect& left, VSTGUI::CRect& right)
{
    const VSTGUI::CCoord half = size.getWidth() / 2;
    left = VSTGUI::CRect(size.left, size.top, size.right - half, size.bottom);
    right = VSTGUI::CRect(size.left + half, size.top, size.right, size.bottom);
}
} // namespace FlatKick
