// How a modal text dialog reports its end to the control that shows it.
#pragma once

class DialogResultHandler
{
  public:
    virtual ~DialogResultHandler() = default;
    /** The dialog ended without an action. */
    virtual void cancelPressed() = 0;
    /** The dialog ended with a completed action. */
    virtual void actionPressed() = 0;
};
