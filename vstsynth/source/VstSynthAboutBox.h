// The instrument's about-box text: one instance per process, handed to the toolbar.
#pragma once

#include "AboutBoxText.h"

class VstSynthAboutBox : public AboutBoxText
{
  public:
    VstSynthAboutBox();

    const char* const* getLines() override { return m_lines; }
    int numLines() override { return m_numLines; }
    const char* infoFileName() override { return m_infoFileName; }

  private:
    const char* const* m_lines;
    int m_numLines;
    const char* m_infoFileName;
};
