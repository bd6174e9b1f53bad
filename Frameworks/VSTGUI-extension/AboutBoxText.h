// The fixed lines of the about box and the resource name of the HTML help page.
#pragma once

class AboutBoxText
{
  public:
    virtual ~AboutBoxText() = default;
    /** numLines() texts, valid for the life of the object. */
    virtual const char* const* getLines() = 0;
    virtual int numLines() = 0;
    /** Resource name of the help page, for Platform::getPathForAppResource. */
    virtual const char* infoFileName() = 0;
};
