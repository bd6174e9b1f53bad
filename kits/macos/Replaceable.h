// A service value that tests (or a GUI) may replace while other threads use it.
#pragma once

#include <mutex>
#include <utility>

namespace MacKit
{

template <typename T> class Replaceable
{
  public:
    void set(T value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_value = std::move(value);
    }
    /** A copy, so that the caller uses it without holding the lock. */
    T get() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_value;
    }

  private:
    mutable std::mutex m_mutex;
    T m_value{};
};

} // namespace MacKit
