#pragma once
/*
 * One preset: name, category, file path and two sets of normalised parameter values, the stored
 * set (VALUE_INITIAL: as loaded or last saved) and the edited set (VALUE_CURRENT). The toolbar's
 * compare switches which set value reads see, without losing either.
 *
 * Threads: values are read and written from host threads, the editor's thread and the audio
 * thread, so each value, the active set and the dirty flag are relaxed atomics (a value is a
 * single float: no torn reads). Texts (name, category, path) and whole-set operations (copying,
 * committing, reverting) belong to whoever holds the preset library's lock.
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

    /** numValues zeros in both sets; VALUE_CURRENT active; clean; no name, category or path. */
    Program(unsigned long numValues, bool isFactoryPreset);
    /** Copies name, category, both sets, the flags and the kind of active set; the path is empty. */
    Program(const Program& other);
    /** Takes over name, category, both sets, the flags and the kind of active set; keeps this
        program's path. Both programs must have the same number of values. */
    Program& operator=(Program other);

    // --- names and paths ---
    void setName(const std::string& name) { m_name = name; }
    /** A null pointer sets the empty name. */
    void setName(const char* name) { m_name = name ? name : ""; }
    void setCategory(const std::string& category) { m_category = category; }
    void setFilePath(const std::string& path) { m_filePath = path; }
    const std::string& getName() const { return m_name; }
    const std::string& getCategory() const { return m_category; }
    const std::string& getFilePath() const { return m_filePath; }
    bool isFactoryPreset() const { return m_factoryPreset; }
    /** True when the program lives in no preset file (a host chunk, a copy, the default program). */
    bool isUnsavedChunk() const { return m_filePath.empty(); }
    /** Clears the factory flag. */
    void convertToUserPreset() { m_factoryPreset = false; }
    unsigned long getNumValues() const { return m_numValues; }

    // --- values (id below getNumValues(); callers check) ---
    /** Sets the value in both sets; the dirty flag is untouched. While a program is built. */
    void setInitialParameterValue(unsigned long id, float value);
    /** Sets the edited value; the program becomes dirty when it differs from the stored value
        (a NaN always differs). Setting a value back does not clear the flag. */
    void changeParameterValue(unsigned long id, float value);
    /** The value in the active set. */
    float getParameterValue(unsigned long id) const;
    /** The value in the edited set, whichever set is active. */
    float getCurrentParameterValue(unsigned long id) const;
    /** VALUE_INITIAL or VALUE_CURRENT; any other value changes nothing. */
    void selectValueSet(ValueType type);
    ValueType getGetValueSetType() const { return m_activeSet.load(std::memory_order_relaxed); }

    // --- committing and reverting ---
    bool isDirty() const { return m_dirty.load(std::memory_order_relaxed); }
    /** markDirty(false) also commits: the stored set becomes a copy of the edited set. */
    void markDirty(bool dirty);
    /** The edited set becomes a copy of the stored set; clean. The active set stays. */
    void revert();

  private:
    using ValueSet = std::unique_ptr<std::atomic<float>[]>;
    static void copySet(ValueSet& to, const ValueSet& from, unsigned long count);

    std::string m_name;
    std::string m_category;
    std::string m_filePath;
    unsigned long m_numValues;
    ValueSet m_initialValues;
    ValueSet m_currentValues;
    std::atomic<ValueType> m_activeSet{VALUE_CURRENT};
    std::atomic<bool> m_dirty{false};
    bool m_factoryPreset;
};
