// A Windows critical section as a member of an object: created and deleted with it. The
// holder takes it for a scope. Windows build only.
#pragma once

#include <memory>

struct _RTL_CRITICAL_SECTION;

namespace Platform
{

class CriticalSection
{
  public:
    CriticalSection();
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    /** Waits until no other thread holds it; a thread may take it again while it holds it. */
    void enter();
    void leave();
    /** Takes it when no other thread holds it; false, without waiting, when one does. */
    bool tryEnter();

    /** Holds the section for its own lifetime. */
    class Holder
    {
      public:
        explicit Holder(CriticalSection& section) : m_section(section) { m_section.enter(); }
        ~Holder() { m_section.leave(); }
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;

      private:
        CriticalSection& m_section;
    };

  private:
    std::unique_ptr<_RTL_CRITICAL_SECTION> m_section;
};

} // namespace Platform
