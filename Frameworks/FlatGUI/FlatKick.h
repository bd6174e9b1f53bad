// Geometry shared by the two-half kick buttons (CKickPreviousNext, CKickTwiceZoom).
#pragma once

#include "vstgui/vstgui.h"

namespace FlatKick
{
/** Splits `size` into the left half (left .. right - width / 2) and the right half (left +
 *  width / 2 .. right), full height, when it differs from `lastSize`, which then becomes it. */
inline void followSize(const VSTGUI::CRect& size, VSTGUI::CRect& lastSize, VSTGUI::CRect& left,
                       VSTGUI::CRect& right)
{
    if (size == lastSize)
        return;
    const VSTGUI::CCoord half = size.getWidth() / 2;
    left = VSTGUI::CRect(size.left, size.top, size.right - half, size.bottom);
    right = VSTGUI::CRect(size.left + half, size.top, size.right, size.bottom);
    lastSize = size;
}

/** The left half (left .. right - width / 2) and the right half (left + width / 2 ..
 *  right) of a button, full height, kept in step with the button's size. */
struct Halves
{
    VSTGUI::CRect left;
    VSTGUI::CRect right;
    VSTGUI::CRect lastSize; // the size the halves were split from

    explicit Halves(const VSTGUI::CRect& size) { follow(size); }
    /** Splits `size` again when it differs from the last one. */
    void follow(const VSTGUI::CRect& size) { followSize(size, lastSize, left, right); }
};
} // namespace FlatKick
