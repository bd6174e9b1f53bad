#include "MidiNote.h"

#include "ADSR.h"
#include "fastADSR.h"

#include <algorithm>

namespace
{
/** Which of the first count slots have an idle envelope; a null array or entry is not idle. */
template <class Envelope> std::array<bool, MidiNote::kSlots> idleSlots(Envelope** envelopes, int count)
{
    std::array<bool, MidiNote::kSlots> idle{};
    for (int i = 0; i < count && envelopes; ++i)
        idle[static_cast<size_t>(i)] = envelopes[i] && envelopes[i]->getState() == Envelope::kIdle;
    return idle;
}
} // namespace

void MidiNote::init()
{
    reset();
    m_voiceCount = 1;
}

void MidiNote::reset()
{
    m_startStamp.fill(0);
    m_slotKey.fill(0);
    m_slotVelocity.fill(0);
    m_releasedUnderSustain.fill(false);
    m_counter = -1;
    m_heldCount = 0;
    m_noteOn = false;
    m_sustainOn = false;
}

void MidiNote::setVoices(int n)
{
    if (n == m_voiceCount)
        return;
    init();
    m_voiceCount = std::clamp(n, 1, kSlots);
}

int MidiNote::NoteOn(int key, int velocity, ADSR** envelopes)
{
    if (m_voiceCount == 1)
        return noteMono(key, velocity);
    return notePoly(key, velocity, idleSlots(envelopes, m_voiceCount));
}

int MidiNote::NoteOn(int key, int velocity, fastADSR** envelopes)
{
    if (m_voiceCount == 1)
        return noteMono(key, velocity);
    return notePoly(key, velocity, idleSlots(envelopes, m_voiceCount));
}

int MidiNote::notePoly(int key, int velocity, const SlotFlags& idle)
{
    // The key is already in a slot: restart it there (keeping its stamp and velocity).
    for (int i = 0; i < m_voiceCount; ++i)
    {
        if (m_slotKey[static_cast<size_t>(i)] == key)
        {
            m_releasedUnderSustain[static_cast<size_t>(i)] = false;
            return i;
        }
    }

    // Counted before this note: with fewer keys held than voices some slot only sounds a
    // released note, and that slot is taken before any held note is stolen.
    const bool releasedSlotLeft = m_heldCount < m_voiceCount;
    m_heldCount = std::min<int64_t>(m_heldCount + 1, m_voiceCount);

    int slot = -1;
    for (int i = 0; i < m_voiceCount && slot < 0; ++i)
        if (idle[static_cast<size_t>(i)])
            slot = i;

    if (slot < 0)
    {
        if (releasedSlotLeft)
        {
            // Take the highest slot whose key was released.
            slot = 0;
            for (int i = m_voiceCount - 1; i >= 0; --i)
            {
                if (m_slotKey[static_cast<size_t>(i)] == 0)
                {
                    slot = i;
                    break;
                }
            }
        }
        else
        {
            // Every voice is held: steal the note started longest ago.
            slot = 0;
            for (int i = 1; i < m_voiceCount; ++i)
                if (m_startStamp[static_cast<size_t>(i)] < m_startStamp[static_cast<size_t>(slot)])
                    slot = i;
        }
    }

    const size_t s = static_cast<size_t>(slot);
    m_slotKey[s] = key;
    m_slotVelocity[s] = velocity;
    m_startStamp[s] = m_counter;
    ++m_counter;
    m_releasedUnderSustain[s] = false;
    return slot;
}

int MidiNote::noteMono(int key, int velocity)
{
    for (int64_t i = 0; i <= m_counter; ++i)
    {
        if (m_slotKey[static_cast<size_t>(i)] == key)
        {
            removeFromStack(i); // moves to the top below
            break;
        }
    }
    if (m_counter >= kSlots - 1)
        removeFromStack(0); // full: the oldest held key gives way

    ++m_counter;
    const size_t top = static_cast<size_t>(m_counter);
    m_slotKey[top] = key;
    m_slotVelocity[top] = velocity;
    m_releasedUnderSustain[top] = false;
    m_noteOn = true;
    return m_counter == 0 ? 0 : -1;
}

void MidiNote::removeFromStack(int64_t i)
{
    for (int64_t j = i; j < m_counter; ++j)
    {
        const size_t to = static_cast<size_t>(j);
        m_slotKey[to] = m_slotKey[to + 1];
        m_slotVelocity[to] = m_slotVelocity[to + 1];
        m_releasedUnderSustain[to] = m_releasedUnderSustain[to + 1];
    }
    if (m_counter > 0) // the last entry keeps the released key for LastNote
    {
        const size_t top = static_cast<size_t>(m_counter);
        m_slotKey[top] = 0;
        m_slotVelocity[top] = 0;
        m_releasedUnderSustain[top] = false;
    }
    --m_counter;
}

int64_t MidiNote::lastInUse() const
{
    return m_voiceCount == 1 ? m_counter : m_voiceCount - 1;
}

int MidiNote::NoteOff(int key)
{
    const int64_t last = lastInUse();
    if (m_sustainOn)
    {
        for (int64_t i = 0; i <= last; ++i)
            if (m_slotKey[static_cast<size_t>(i)] == key)
                m_releasedUnderSustain[static_cast<size_t>(i)] = true;
        return -1;
    }

    if (m_voiceCount == 1)
    {
        for (int64_t i = 0; i <= m_counter; ++i)
        {
            if (m_slotKey[static_cast<size_t>(i)] == key)
            {
                removeFromStack(i);
                if (m_counter >= 0)
                    return -1; // another key is still held: the caller retunes to LastNote
                m_noteOn = false;
                return 0;
            }
        }
        return -1;
    }

    for (int i = 0; i < m_voiceCount; ++i)
    {
        const size_t s = static_cast<size_t>(i);
        if (m_slotKey[s] == key)
        {
            m_slotKey[s] = 0;
            m_releasedUnderSustain[s] = false;
            m_heldCount = std::max<int64_t>(m_heldCount - 1, 0);
            return i;
        }
    }
    return -1;
}

int MidiNote::NoteV(int slot) const
{
    if (slot < 0 || slot >= kSlots)
        return 0;
    return static_cast<int>(m_slotVelocity[static_cast<size_t>(slot)]);
}

int64_t MidiNote::topIndex() const
{
    // In poly mode the counter is a stamp, not an index: read the bottom entry then.
    return m_counter >= 0 && m_counter < kSlots ? m_counter : 0;
}

int MidiNote::LastNote() const
{
    return static_cast<int>(m_slotKey[static_cast<size_t>(topIndex())]);
}

int MidiNote::LastVelocity() const
{
    return static_cast<int>(m_slotVelocity[static_cast<size_t>(topIndex())]);
}

int MidiNote::LastNoteSustain() const
{
    const int64_t last = lastInUse();
    for (int64_t i = 0; i <= last; ++i)
        if (m_releasedUnderSustain[static_cast<size_t>(i)])
            return static_cast<int>(m_slotKey[static_cast<size_t>(i)]);
    return -1;
}

int MidiNote::CheckNoteStillOn(long key) const
{
    const int64_t last = lastInUse();
    for (int64_t i = 0; i <= last; ++i)
        if (m_slotKey[static_cast<size_t>(i)] == key)
            return 1;
    return 0;
}
