/*
 * Builds the list of timed MIDI messages the host plays, either from typed comma lists (notes,
 * controllers, pitch bends, program changes and channel pressure) or from a standard MIDI file.
 * Each typed list is parsed item by item into a scratch sequence and appended only when every item
 * parses, so a bad list leaves earlier messages in place. Times are seconds from 0 to
 * kMaxRenderSeconds, data values 0..127, and keys may be numbers or note names. sort() orders by
 * time and, at one time, note-offs first and note-ons last.
 */
#include "MidiSequence.h"

#include "HostFiles.h"
#include "StandardMidiFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace vsthost
{

namespace
{
// Empty parts are kept: "a,,b" gives "a", "", "b", and an empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true)
    {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// Only spaces and tabs are removed; text of nothing else becomes empty.
std::string trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool parseRange(const std::string& text, double low, double high, double& value)
{
    return parseNumber(text, value) && value >= low && value <= high;
}

bool parseTime(const std::string& text, double& seconds)
{
    return parseRange(text, 0.0, kMaxRenderSeconds, seconds);
}

// Whole numbers only, in any form parseNumber takes: "64" and "64.0" give 64, while "64.5" and
// "128" are refused.
bool parseByte(const std::string& text, uint8_t& byte)
{
    double value;
    if (!parseRange(text, 0.0, 127.0, value) || value != std::floor(value))
        return false;
    byte = static_cast<uint8_t>(value);
    return true;
}

// Walks a comma list whose items have `minFields`..`maxFields` fields; `parseItem` adds one item
// to a scratch sequence so that a bad item leaves the real one untouched.
template <typename ParseItem>
bool parseList(const std::string& list, size_t minFields, size_t maxFields, const char* shape,
               std::vector<MidiMessage>& target, std::string& error, ParseItem parseItem)
{
    MidiSequence scratch;
    for (const std::string& rawItem : split(list, ','))
    {
        // Blank items are skipped, so a trailing comma or ", ," is allowed.
        std::string item = trim(rawItem);
        if (item.empty())
            continue;
        std::vector<std::string> fields = split(item, ':');
        for (std::string& f : fields)
            f = trim(f);
        // Field counts are checked first, so parseItem may index every field up to minFields - 1
        // without checking.
        if (fields.size() < minFields || fields.size() > maxFields || !parseItem(fields, scratch))
        {
            error = "bad item \"" + item + "\" (expected " + shape + ")";
            return false;
        }
    }
    // Only reached when every item parsed, so a bad list adds nothing.
    target.insert(target.end(), scratch.messages().begin(), scratch.messages().end());
    return true;
}

// Rank at equal times: note-off 0 (a note-on of velocity 0 included), other messages 1, note-on 2;
// a key ending where it starts again is released before it is struck, and a controller at a note's
// start is sent before its note-on.
int orderRank(const MidiMessage& m)
{
    uint8_t kind = m.bytes[0] & 0xf0;
    bool noteOff = kind == 0x80 || (kind == 0x90 && m.bytes[2] == 0);
    if (noteOff)
        return 0;
    return kind == 0x90 ? 2 : 1;
}
} // namespace

bool parseNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars accepts a leading minus but not a plus, so one plus is skipped here.
    if (*first == '+')
        ++first;
    auto result = std::from_chars(first, last, value);
    // The whole text must be consumed, and "inf" or "nan", which from_chars reads, are refused by
    // isfinite.
    return result.ec == std::errc() && result.ptr == last && std::isfinite(value);
}

bool parseKey(const std::string& text, uint8_t& key)
{
    // A plain number 0..127 is taken first; otherwise a name: letter, optional '#' or 'b', then
    // the octave.
    if (parseByte(text, key))
        return true;
    if (text.empty())
        return false;
    // Semitones above C for A to G, so octave -1 starts at 0: "C4" gives (4 + 1) * 12 + 0 = 60,
    // "A4" 69, "Bb3" 58.
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G')
        return false;
    int semitone = kSemitones[letter - 'A'];
    size_t pos = 1;
    if (pos < text.size() && (text[pos] == '#' || text[pos] == 'b'))
        semitone += text[pos++] == '#' ? 1 : -1;
    int octave = 0;
    const char* first = text.data() + pos;
    const char* last = text.data() + text.size();
    auto result = std::from_chars(first, last, octave);
    // An octave is required: "C" alone is refused, as is trailing text such as "C4x".
    if (pos == text.size() || result.ec != std::errc() || result.ptr != last)
        return false;
    int number = (octave + 1) * 12 + semitone;
    // Names outside 0..127 are refused: "Cb-1" is -1 and "G#9" is 128.
    if (number < 0 || number > 127)
        return false;
    key = static_cast<uint8_t>(number);
    return true;
}

void MidiSequence::add(double seconds, uint8_t status, uint8_t channel, uint8_t data1, uint8_t data2,
                       uint8_t size)
{
    MidiMessage m;
    m.seconds = seconds;
    // The channel takes the low four bits; data bytes past `size` are set to 0.
    m.bytes[0] = static_cast<uint8_t>(status | (channel & 0x0f));
    m.bytes[1] = size > 1 ? data1 : 0;
    m.bytes[2] = size > 2 ? data2 : 0;
    m.size = size;
    m_messages.push_back(m);
}

bool MidiSequence::addNotes(const std::string& list, uint8_t channel, std::string& error)
{
    return parseList(list, 3, 4, "KEY:START:END[:VELOCITY]", m_messages, error,
                     [channel](const std::vector<std::string>& f, MidiSequence& out)
                     {
                         // Velocity defaults to 100; 0 is refused because a note-on of velocity 0
                         // reads as a note-off.
                         uint8_t key, velocity = 100;
                         double start, end;
                         if (!parseKey(f[0], key) || !parseTime(f[1], start) || !parseTime(f[2], end) ||
                             end <= start || (f.size() == 4 && (!parseByte(f[3], velocity) || velocity == 0)))
                             return false;
                         // Each note becomes a note-on at START and a note-off of velocity 0 at
                         // END, which must be later.
                         out.add(start, 0x90, channel, key, velocity);
                         out.add(end, 0x80, channel, key, 0);
                         return true;
                     });
}

bool MidiSequence::addControllers(const std::string& list, uint8_t channel, std::string& error)
{
    return parseList(list, 3, 3, "CONTROLLER:TIME:VALUE", m_messages, error,
                     [channel](const std::vector<std::string>& f, MidiSequence& out)
                     {
                         uint8_t number, value;
                         double time;
                         if (!parseByte(f[0], number) || !parseTime(f[1], time) || !parseByte(f[2], value))
                             return false;
                         out.add(time, 0xb0, channel, number, value);
                         return true;
                     });
}

bool MidiSequence::addPitchBends(const std::string& list, uint8_t channel, std::string& error)
{
    return parseList(list, 2, 2, "TIME:AMOUNT with AMOUNT -1..1", m_messages, error,
                     [channel](const std::vector<std::string>& f, MidiSequence& out)
                     {
                         double time, amount;
                         if (!parseTime(f[0], time) || !parseRange(f[1], -1.0, 1.0, amount))
                             return false;
                         // 14 bits, centre 8192; full down is 0, full up 16383.
                         long bend = std::lround(8192.0 + amount * (amount < 0 ? 8192.0 : 8191.0));
                         // Down scales by 8192 and up by 8191 so both ends reach the limits; 0.5
                         // gives 8192 + 4095.5, rounded to 12288. The low seven bits go first,
                         // then the high seven: 16383 gives 0x7f, 0x7f.
                         out.add(time, 0xe0, channel, static_cast<uint8_t>(bend & 0x7f),
                                 static_cast<uint8_t>((bend >> 7) & 0x7f));
                         return true;
                     });
}

namespace
{
// Program change and channel pressure: "TIME:VALUE" with VALUE 0..127, one data byte.
bool addOneByteList(const std::string& list, uint8_t status, uint8_t channel, const char* shape,
                    std::vector<MidiMessage>& target, std::string& error)
{
    return parseList(list, 2, 2, shape, target, error,
                     [status, channel](const std::vector<std::string>& f, MidiSequence& out)
                     {
                         double time;
                         uint8_t value;
                         if (!parseTime(f[0], time) || !parseByte(f[1], value))
                             return false;
                         // Size 2 sends one data byte, as these messages have.
                         out.add(time, status, channel, value, 0, 2);
                         return true;
                     });
}
} // namespace

bool MidiSequence::addProgramChanges(const std::string& list, uint8_t channel, std::string& error)
{
    return addOneByteList(list, 0xc0, channel, "TIME:PROGRAM", m_messages, error);
}

bool MidiSequence::addChannelPressures(const std::string& list, uint8_t channel, std::string& error)
{
    return addOneByteList(list, 0xd0, channel, "TIME:PRESSURE", m_messages, error);
}

bool MidiSequence::loadMidiFile(const std::string& path, std::string& error)
{
    std::vector<uint8_t> data;
    std::string reason;
    // readFile caps the size, so a huge file or a device is refused before parsing.
    const ReadResult read = readFile(path, kMaxMidiFileSize, data, reason);
    if (read == ReadResult::TooLarge)
        reason += ", more than any MIDI file holds";
    // readStandardMidiFile appends to m_messages directly, not through a scratch sequence; its
    // reason, or readFile's, follows the path in the error.
    if (read != ReadResult::Read || !readStandardMidiFile(data.data(), data.size(), m_messages, reason))
    {
        error = path + ": not a readable standard MIDI file: " + reason;
        return false;
    }
    return true;
}

void MidiSequence::sort()
{
    // stable_sort keeps messages of equal time and rank in the order they were added.
    std::stable_sort(m_messages.begin(), m_messages.end(),
                     [](const MidiMessage& a, const MidiMessage& b)
                     {
                         if (a.seconds != b.seconds)
                             return a.seconds < b.seconds;
                         return orderRank(a) < orderRank(b);
                     });
}

double MidiSequence::endSeconds() const
{
    // Scans every message, so the result holds for an unsorted sequence too; an empty one gives 0.
    double end = 0.0;
    for (const MidiMessage& m : m_messages)
        end = std::max(end, m.seconds);
    return end;
}

} // namespace vsthost
