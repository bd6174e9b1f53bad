#pragma once
/*
 * Fixed-capacity lock-free queue for any number of producer threads and one consumer thread
 * (notes from the on-screen keyboard, which may be played from more than one thread, handed to
 * the audio thread). Each cell carries a sequence number: producers claim a position with one
 * compare-and-swap, write the cell and publish it by its sequence; the consumer takes a cell only
 * once it is published. Nobody ever waits: push fails when the queue is full, pop reports empty
 * when the next cell is not yet published. No allocation after construction. Capacity must be a
 * power of two.
 */
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

template <typename T, size_t Capacity> class MpscQueue
{
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

  public:
    MpscQueue()
    {
        for (size_t i = 0; i < Capacity; ++i)
            m_cells[i].sequence.store(i, std::memory_order_relaxed);
    }
    MpscQueue(const MpscQueue&) = delete;
    MpscQueue& operator=(const MpscQueue&) = delete;

    /** Any producer thread. False (item dropped) when full. */
    bool push(const T& item)
    {
        size_t position = m_enqueue.load(std::memory_order_relaxed);
        for (;;)
        {
            Cell& cell = m_cells[position & (Capacity - 1)];
            const size_t sequence = cell.sequence.load(std::memory_order_acquire);
            const auto difference = static_cast<intptr_t>(sequence) - static_cast<intptr_t>(position);
            if (difference == 0)
            {
                if (m_enqueue.compare_exchange_weak(position, position + 1, std::memory_order_relaxed))
                {
                    cell.item = item;
                    cell.sequence.store(position + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (difference < 0)
                return false; // full: the consumer has not freed this cell yet
            else
                position = m_enqueue.load(std::memory_order_relaxed);
        }
    }

    /** The consumer thread only. False when empty (or the next item is still being written). */
    bool pop(T& item)
    {
        const size_t position = m_dequeue.load(std::memory_order_relaxed);
        Cell& cell = m_cells[position & (Capacity - 1)];
        if (cell.sequence.load(std::memory_order_acquire) != position + 1)
            return false;
        item = cell.item;
        cell.sequence.store(position + Capacity, std::memory_order_release);
        m_dequeue.store(position + 1, std::memory_order_relaxed);
        return true;
    }

  private:
    struct Cell
    {
        std::atomic<size_t> sequence{0};
        T item{};
    };

    std::array<Cell, Capacity> m_cells;
    alignas(64) std::atomic<size_t> m_enqueue{0};
    alignas(64) std::atomic<size_t> m_dequeue{0};
};
