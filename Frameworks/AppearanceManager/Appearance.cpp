/*
 * Holds one theme's name, colours and factory flag; copying and assignment carry these but never
 * the file path.
 */
#include "Appearance.h"

#include <cassert>

Appearance::Appearance(unsigned long itemCount, bool factory) : m_items(itemCount), m_factory(factory) {}

Appearance::Appearance(const Appearance& other)
    : m_name(other.m_name), m_items(other.m_items), m_factory(other.m_factory)
{
}

Appearance& Appearance::operator=(Appearance other)
{
    m_name = std::move(other.m_name);
    m_items = std::move(other.m_items);
    m_factory = other.m_factory;
    return *this;
}

void Appearance::setColourItemValue(unsigned long id, const AppearanceColourItem& colour)
{
    assert(id < m_items.size());
    if (id < m_items.size())
        m_items[id] = colour;
}

const AppearanceColourItem& Appearance::getColourItemValue(unsigned long id) const
{
    assert(id < m_items.size());
    // The function-local static gives out-of-range reads a reference that stays valid after the
    // call.
    static const AppearanceColourItem kBlack;
    return id < m_items.size() ? m_items[id] : kBlack;
}
