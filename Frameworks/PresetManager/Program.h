#pragma once
/*
 * One preset: name, category, file path and two sets of normalised parameter values, the stored
 * set (VALUE_INITIAL: as loaded or last saved) and the edited set (VALUE_CURRENT).
 *
 * Minimal form: only what the plug-in core needs to start, route parameters and exchange chunks.
 *
 * Threads: values are read and written from host threads, the editor's thread and (on a MIDI
 * program change) the audio thread, so each value is a relaxed atomic float; names and the
 * category are set before the program is listed and not changed afterwards.
 */
#include <atomic>
#include <memory>
#include <string>

class Program
{
public:
    enum ValueType
    {
        VALUE_INITIAL = 0,
        VALUE_CURRENT = 1
    };

    /** `numValues` zeros in both sets; VALUE_CURRENT active; clean. */
    Program(unsigned long numValues, bool isFactoryPreset);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void setName(const std::string& name) { m_name = name; }
    void setName(const char* name) { m_name = name ? name : ""; }
    void setCategory(const std::string& category) { m_category = category; }
    void setFilePath(const std::string& path) { m_filePath = path; }
    const std::string& getName() const { return m_name; }
    const std::string& getCategory() const { return m_category; }
    const std::string& getFilePath() const { return m_filePath; }
    bool isFactoryPreset() const { return m_factoryPreset; }
    unsigned long getNumValues() const { return m_numValues; }

    /** Sets both sets; the dirty flag is untouched. While building a program. */
    void setInitialParameterValue(unsigned long id, float value);
    /** Sets the edited value; marks the program dirty when it differs from the stored one. */
    void changeParameterValue(unsigned long id, float value);
    /** The value in the active set. */
    float getParameterValue(unsigned long id) const;
    void selectValueSet(ValueType type);
    ValueType getGetValueSetType() const { return m_activeSet.load(std::memory_order_relaxed); }

    bool isDirty() const { return m_dirty.load(std::memory_order_relaxed); }
    /** markDirty(false) also commits: the stored set becomes the edited set. */
    void markDirty(bool dirty);

private:
    std::string m_name;
    std::string m_category;
    std::string m_filePath;
    unsigned long m_numValues;
    std::unique_ptr<std::atomic<float>[]> m_initialValues;
    std::unique_ptr<std::atomic<float>[]> m_currentValues;
    std::atomic<ValueType> m_activeSet{VALUE_CURRENT};
    std::atomic<bool> m_dirty{false};
    bool m_factoryPreset;
};
