#pragma once
/*
 * What the editor and its toolbar call on the plug-in core. Editor's thread.
 */
#include <string>

namespace Platform
{
class Logger;
}

class EditorToPluginCoreInterface
{
  public:
    virtual ~EditorToPluginCoreInterface() = default;

    /** The editor made another program current in the preset library. */
    virtual void programChanged() = 0;
    /** The current program's active value set was switched (compare). */
    virtual void paramValueSetChanged() = 0;
    /** The user moved a control; value normalised 0..1. */
    virtual void paramValueChanged(unsigned long id, float value) = 0;
    /** An integer display value changed; the on-screen keyboard sends 63 (key down) and 64 (key up)
     *  with the key number. */
    virtual void changedDisplayParameterInt(int id, int value) = 0;
    /** Converts a bank or program file of the previous generation, reporting into `log`. */
    virtual void requestPresetsFileConversion(const std::string& path, Platform::Logger& log) = 0;
    /** Display text and label of a parameter into `text` (`size` bytes, always terminated). */
    virtual void requestForFormattedParameterString(int id, char* text, unsigned long size) = 0;
};
