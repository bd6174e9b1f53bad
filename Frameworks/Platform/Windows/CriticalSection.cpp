/*
 * Keeps the CRITICAL_SECTION on the heap so the header needs only a forward declaration. The
 * constructor initializes it, the destructor deletes it, and the other methods pass straight
 * through.
 */
#include "CriticalSection.h"

#include <windows.h>

namespace Platform
{

CriticalSection::CriticalSection() : m_section(new CRITICAL_SECTION)
{
    ::InitializeCriticalSection(m_section.get());
}

CriticalSection::~CriticalSection()
{
    ::DeleteCriticalSection(m_section.get());
}

void CriticalSection::enter()
{
    ::EnterCriticalSection(m_section.get());
}

void CriticalSection::leave()
{
    ::LeaveCriticalSection(m_section.get());
}

bool CriticalSection::tryEnter()
{
    return ::TryEnterCriticalSection(m_section.get()) != 0;
}

} // namespace Platform
