// What the toolbar asks of the editor that hosts it. UI thread.
#pragma once

#include "Platform.h"

/** The editor is also where the toolbar shows its notices (what failed and why): showNotice. */
class ToolBarListener : public Platform::NoticeBoard
{
  public:
    /** Select the theme at that index of the theme library and repaint. */
    virtual void setColours(int themeIndex) = 0;
    /** Switch to that zoom level (0 .. 5). */
    virtual void handleZoom(float level) = 0;
    /** Re-read the theme files. */
    virtual void requestApppearanceReload() = 0;

  protected:
    ~ToolBarListener() = default; // never deleted through this interface
};
