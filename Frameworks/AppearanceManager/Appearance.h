// One colour theme: a name and one colour per defined item.
#pragma once

#include "AppearanceColourItem.h"

#include <string>
#include <vector>

class Appearance
{
  public:
    /** itemCount items, all black; empty name and path. factory: read from the factory folder. */
    Appearance(unsigned long itemCount, bool factory);
    /** Copies name, items and factory flag; the copy has no file path. */
    Appearance(const Appearance& other);
    /** Takes over name and items, copies the factory flag and keeps this theme's file path. */
    Appearance& operator=(Appearance other);

    void setName(const std::string& name) { m_name = name; }
    /** A null name gives the empty name. */
    void setName(const char* name) { m_name = name != nullptr ? name : ""; }
    const std::string& getName() const { return m_name; }

    /** id below getNumColourItems(); other ids are ignored. */
    void setColourItemValue(unsigned long id, const AppearanceColourItem& colour);
    /** id below getNumColourItems(); other ids give black. */
    const AppearanceColourItem& getColourItemValue(unsigned long id) const;
    unsigned long getNumColourItems() const { return static_cast<unsigned long>(m_items.size()); }

    bool isFactory() const { return m_factory; }

    /** The file the theme was read from; empty for the default theme. */
    void setFilePath(const std::string& path) { m_filePath = path; }
    const std::string& getFilePath() const { return m_filePath; }

  private:
    std::string m_name; // UTF-8
    std::vector<AppearanceColourItem> m_items;
    bool m_factory;
    std::string m_filePath;
};
