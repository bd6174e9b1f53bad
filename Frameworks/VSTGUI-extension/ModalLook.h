// The look that the editor's modal views share: a translucent azure veil over the whole view,
// a dark sea box inside it, yellow text and red button boxes. Sizes are in units of one
// twenty-fifth of the view's width and height. UI thread.
#pragma once

#include "vstgui/vstgui.h"

#include <string>

namespace ModalLook
{

/** One twenty-fifth of the rectangle's width (x) and height (y). */
VSTGUI::CPoint unit(const VSTGUI::CRect& view);

/** The view inset by insetX units left and right and insetY units top and bottom. */
VSTGUI::CRect box(const VSTGUI::CRect& view, double insetX, double insetY);

/** Frame colour sea, font colour yellow, line width 2; the view filled azure and framed, then
    the box filled sea and framed. Leaves those settings in the context; answers the box. */
VSTGUI::CRect drawVeilAndBox(VSTGUI::CDrawContext* context, const VSTGUI::CRect& view, double insetX,
                             double insetY);

/** drawVeilAndBox with the box inset 3.9 units top and bottom, in the given size of the very big
    standard font, then "[   " + title + "   ]" centred in the box's second unit row. */
VSTGUI::CRect drawTitledBox(VSTGUI::CDrawContext* context, const VSTGUI::CRect& view, VSTGUI::CCoord fontSize,
                            double insetX, const char* title);

/** A button box filled red and framed in the current frame colour, the title centred in it. */
void drawButton(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect, const char* title);

/** "[   " + text + "   ]", cut to 1023 bytes as the views' title buffers do. */
std::string bracketed(const char* text);

/** Closes a modal view from inside its own handler: drops the focus it holds and clears the
    frame's modal view when the view is (inside) it, else removes the view from its parent.
    Safe while the view is handling an event or a timer tick. */
void close(VSTGUI::CView* view);

} // namespace ModalLook
