#pragma once
/*
 * A timed list of MIDI channel messages for a render: read from a standard MIDI file or
 * built from short command-line lists. Times are in seconds from the start of the render.
 */
#include <cstdint>
#include <string>
#include <vector>

namespace vsthost
{

/** The longest render in seconds, a day; no event may come later either, as it could never sound. */
constexpr double kMaxRenderSeconds = 24.0 * 3600.0;

struct MidiMessage
{
    double seconds = 0.0;
    uint8_t bytes[3] = {0, 0, 0};
    uint8_t size = 0; // 1..3 bytes used
};

class MidiSequence
{
  public:
    /** Adds one message; `channel` 0..15 is or'ed into `status`. */
    void add(double seconds, uint8_t status, uint8_t channel, uint8_t data1, uint8_t data2, uint8_t size = 3);

    // Command-line lists: items separated by ',', fields by ':'; `channel` 0..15.
    // On a malformed list nothing is added and `error` says which item is wrong.
    /** "KEY:START:END[:VELOCITY]", KEY 0..127 or a name such as C4 (= 60), F#3, Bb2; velocity default 100. */
    bool addNotes(const std::string& list, uint8_t channel, std::string& error);
    /** "CONTROLLER:TIME:VALUE", controller and value 0..127. */
    bool addControllers(const std::string& list, uint8_t channel, std::string& error);
    /** "TIME:AMOUNT", amount -1..1 of the bend range, 0 centred. */
    bool addPitchBends(const std::string& list, uint8_t channel, std::string& error);
    /** "TIME:PROGRAM", program 0..127. */
    bool addProgramChanges(const std::string& list, uint8_t channel, std::string& error);
    /** "TIME:PRESSURE", channel aftertouch 0..127. */
    bool addChannelPressures(const std::string& list, uint8_t channel, std::string& error);

    /** Adds the channel messages of a standard MIDI file (meta and system messages are skipped); on a
        malformed file nothing is added and `error` names the file and what is wrong. */
    bool loadMidiFile(const std::string& path, std::string& error);

    /**
     * Orders the messages by time; at the same time note-offs come first, then controllers,
     * programs and bends, then note-ons, so a repeated key is not cut and settings apply first.
     */
    void sort();

    const std::vector<MidiMessage>& messages() const { return m_messages; }
    bool empty() const { return m_messages.empty(); }
    /** Time of the last message in seconds, 0 when empty. */
    double endSeconds() const;

  private:
    std::vector<MidiMessage> m_messages;
};

/** Parses a key number 0..127 or a note name ("C4" = 60, "A4" = 69, "F#3", "Bb2", "C-1" = 0). */
bool parseKey(const std::string& text, uint8_t& key);
/** Parses a number with the "C" conventions, whatever the locale; the whole text must be used. */
bool parseNumber(const std::string& text, double& value);

} // namespace vsthost
