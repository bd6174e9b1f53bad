// Geometry shared by the two-half kick buttons (CKickPreviousNext, CKickTwiceZoom).
#pragma once

#include "vstgui/vstgui.h"

namespace FlatKick
{
/** The left half (left .. right - width / 2) and the right half (left + width / 2 ..
 *  right) of a button, full height, kept in step with the button's size. */
struct Halves
{
    VSTGUI::CRect left;
    VSTGUI::CRect right;
    VSTGUI::CRect lastSize; // the size the halves were split from

    explicit Halves(const VSTGUI::CRect& size) { split(size); }
    /** Splits `size` again when it differs from the last one. */
    void follow(const VSTGUI::CRect& size)
    {
        if (size != lastSize)
            split(size);
    }

  private:
    void split(const VSTGUI::CRect& size)
    {
        const VSTGUI::CCoord half = size.getWidth() / 2;
        left = VSTGUI::CRect(size.left, size.top, size.right - half, size.bottom);
        right = VSTGUI::CRect(size.left + half, size.top, size.right, size.bottom);
        lastSize = size;
    }
};
} // namespace FlatKick
