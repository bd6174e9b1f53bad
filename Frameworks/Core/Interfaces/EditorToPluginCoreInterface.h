#pragma once
/*
 * What the editor and its toolbar call on the plug-in core. Editor's thread.
 */
#include <memory>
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

    /** Holds the preset library's lock until the answer is released: host threads use the
     *  library too. Recursive; waits for a host thread that holds it. */
    virtual std::shared_ptr<void> lockLibrary() = 0;
    /** The same lock only when no other thread holds it (the editor's idle does not wait for a
     *  host thread's library work); null when it is busy. */
    virtual std::shared_ptr<void> tryLockLibrary() = 0;
};
