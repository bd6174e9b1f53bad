#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class ADSR;
class fastADSR;

/**
 * The note list: which key sounds in which voice slot and with what velocity.
 *
 * Poly (more than one voice): a new key reuses the slot already holding it, else takes the
 * first slot whose amplitude envelope is idle, else steals a released-but-sounding slot or
 * the oldest note. Mono (one voice): a stack of held keys for legato playing, at most
 * kSlots entries; a key already on it moves to the top, so one note-off always releases it.
 *
 * Key 0 is stored as 0, the mark of a free slot, so it is not told apart from one.
 * Fixed arrays only; every operation is safe on the audio thread.
 */
class MidiNote
{
  public:
    static constexpr int kSlots = 128; // poly slots, and entries of the mono stack

    MidiNote() { init(); }

    /** Everything cleared, one voice. */
    void init();
    /** Everything cleared, the voice count kept (all-notes-off, change to one voice). */
    void reset();
    /** Number of voices, 1..kSlots; a change clears the list, the same count keeps it. */
    void setVoices(int n);

    /**
     * A key goes down. envelopes: the amplitude envelopes of the slots (at least the voice
     * count of them; null counts as none idle). Gives the slot whose envelopes are to be
     * started, or -1 (mono legato: start nothing, just retune).
     */
    int NoteOn(int key, int velocity, ADSR** envelopes);
    /** A key goes up. Gives the slot whose envelopes are to be released, or -1. */
    int NoteOff(int key);
    /** Velocity of a slot (0 outside 0..kSlots - 1). */
    int NoteV(int slot) const;
    /** Mono: the key on top of the stack; when empty, the key released last. */
    int LastNote() const;

    // --- offered by the library, not used by the instrument ---
    /** NoteOn for slots driven by the exponential envelope; same logic. */
    int NoteOn(int key, int velocity, fastADSR** envelopes);
    /** The velocity beside LastNote. */
    int LastVelocity() const;
    bool isNoteOn() const { return m_noteOn; }
    bool noNotes() const { return m_counter == -1; }
    /** Sustain pedal: while down, note-offs only mark their entries. */
    void SetSustain(bool on) { m_sustainOn = on; }
    bool getIsSustainOn() const { return m_sustainOn; }
    /** Key of the first entry released under sustain, or -1. */
    int LastNoteSustain() const;
    /** 1 when the key is in a slot in use (poly) or on the stack (mono), else 0. */
    int CheckNoteStillOn(long key) const;
    /** Key held in slot key & 127. */
    int64_t GetNote(int key) const { return m_slotKey[static_cast<size_t>(key & 127)]; }
    /** Start stamp of slot key & 127. */
    int64_t GetIndex(int key) const { return m_startStamp[static_cast<size_t>(key & 127)]; }
    /** Poly: the next start stamp; mono: the index of the top of the stack (-1 when empty). */
    int64_t GetKeys() const { return m_counter; }
    /** Poly: the number of held keys. */
    int64_t GetVoices() const { return m_heldCount; }
    int getVoiceCount() const { return m_voiceCount; }

  private:
    using SlotFlags = std::array<bool, kSlots>;

    /** Poly note-on, given which slots' envelopes are idle. */
    int notePoly(int key, int velocity, const SlotFlags& idle);
    /** Mono note-on: push, with the key moved to the top if already held. */
    int noteMono(int key, int velocity);
    /** Takes stack entry i out, moving the ones above it down; the bottom entry's key is kept when it was the
     * last. */
    void removeFromStack(int64_t i);
    /** Index of the last slot to search: voiceCount - 1 (poly) or the top of the stack (mono). */
    int64_t lastInUse() const;
    int64_t topIndex() const;

    std::array<int64_t, kSlots> m_startStamp;   // poly: start order of each slot's note
    std::array<int64_t, kSlots> m_slotKey;      // poly: key per slot, 0 = free; mono: the stack
    std::array<int64_t, kSlots> m_slotVelocity; // velocity per slot or stack entry
    std::array<bool, kSlots> m_releasedUnderSustain;
    int64_t m_counter = -1;  // poly: next start stamp; mono: top of the stack, -1 = empty
    int64_t m_heldCount = 0; // poly: held keys, at most voiceCount
    int32_t m_voiceCount = 1;
    bool m_noteOn = false; // mono: a key is held
    bool m_sustainOn = false;
};
