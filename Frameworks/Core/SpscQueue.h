#pragma once
/*
 * Fixed-capacity lock-free queue for one producer thread and one consumer thread (for example
 * the editor's thread handing notes to the audio thread). No allocation after construction;
 * push fails when the queue is full, pop when it is empty. Capacity must be a power of two.
 */
#include <array>
#include <atomic>
#include <cstddef>

template <typename T, size_t Capacity> class SpscQueue
{
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

  public:
    /** Producer thread. False (item dropped) when full. */
    bool push(const T& item)
    {
        const size_t head = m_head.load(std::memory_order_relaxed);
        if (head - m_tail.load(std::memory_order_acquire) >= Capacity)
            return false;
        m_items[head & (Capacity - 1)] = item;
        m_head.store(head + 1, std::memory_order_release);
        return true;
    }

    /** Consumer thread. False when empty. */
    bool pop(T& item)
    {
        const size_t tail = m_tail.load(std::memory_order_relaxed);
        if (tail == m_head.load(std::memory_order_acquire))
            return false;
        item = m_items[tail & (Capacity - 1)];
        m_tail.store(tail + 1, std::memory_order_release);
        return true;
    }

  private:
    std::array<T, Capacity> m_items{};
    std::atomic<size_t> m_head{0}; // written by the producer only
    std::atomic<size_t> m_tail{0}; // written by the consumer only
};
