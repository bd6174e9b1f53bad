/*
 * Reads a standard MIDI file held in memory into timed channel messages. readStandardMidiFile
 * checks the header, walks the chunks and gives each track chunk to readTrack through a ByteReader
 * bounded to that chunk. readTrack collects channel events with their ticks, and tempo changes
 * from all tracks go into one shared list. Only after every track has been read are the events
 * merged and stably sorted by tick. A TempoMap built from the collected tempos then turns each
 * tick into seconds, so the caller's vector is appended to only when the whole file was read
 * without error.
 */
#include "StandardMidiFile.h"

#include <algorithm>
#include <cstring>

namespace vsthost
{

namespace
{
// Holds from tick 0 until the first tempo change; a file with no tempo event plays at this rate
// throughout.
constexpr uint32_t kDefaultTempo = 500000; // microseconds per quarter note: 120 bpm

// Ticks count from the start of their own track, so events of different tracks can be merged by
// tick alone.
struct TrackEvent
{
    uint64_t tick;
    MidiMessage message; // seconds filled in once the tempo map is known
};

// A tempo meta event: from `tick` on, a quarter note lasts microsecondsPerQuarter microseconds.
struct TempoChange
{
    uint64_t tick;
    uint32_t microsecondsPerQuarter;
};

/** Reads a file's bytes from `pos` up to `end`; every read checks what remains. */
class ByteReader
{
  public:
    // `pos` and `end` are offsets into the whole file's bytes, so error messages report file
    // positions, not positions within the chunk.
    ByteReader(const uint8_t* data, size_t pos, size_t end) : m_data(data), m_pos(pos), m_end(end) {}

    size_t pos() const { return m_pos; }
    size_t remaining() const { return m_end - m_pos; }
    bool atEnd() const { return m_pos >= m_end; }
    // peek, next and skip do no checks of their own; the callers here test atEnd or remaining
    // before each use.
    uint8_t peek() const { return m_data[m_pos]; }
    uint8_t next() { return m_data[m_pos++]; }
    const uint8_t* here() const { return m_data + m_pos; }
    void skip(size_t count) { m_pos += count; }

    /** A variable-length quantity of at most four bytes (at most 0x0FFFFFFF). */
    bool readQuantity(uint32_t& value, std::string& error)
    {
        // Seven bits per byte, most significant first, and a clear top bit ends the number: 0x81
        // 0x00 gives (1 << 7) | 0 = 128. Four bytes give at most 28 bits, so the value fits in
        // uint32_t.
        const size_t start = m_pos;
        value = 0;
        for (int i = 0; i < 4; ++i)
        {
            if (atEnd())
                return fail(error, "variable-length quantity at byte " + std::to_string(start) +
                                       " runs past the end of its chunk");
            const uint8_t byte = next();
            value = (value << 7) | (byte & 0x7f);
            if ((byte & 0x80) == 0)
                return true;
        }
        return fail(error, "variable-length quantity at byte " + std::to_string(start) +
                               " is longer than four bytes");
    }

    static bool fail(std::string& error, const std::string& message)
    {
        error = message;
        return false;
    }

  private:
    const uint8_t* m_data;
    size_t m_pos;
    size_t m_end;
};

// Reads `count` bytes as an unsigned big-endian number, the way header fields and chunk lengths
// are stored; the caller makes sure the bytes exist.
uint32_t bigEndian(const uint8_t* bytes, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

std::string hexByte(uint8_t byte)
{
    static const char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 15];
}

/** Data bytes of a message with this status byte, -1 for none that a file may hold. */
int dataBytes(uint8_t status)
{
    // Channel messages are told apart by the upper nibble: program change and channel pressure
    // take one data byte, the other channel kinds take two, so 0x93 gives 2 and 0xC5 gives 1.
    switch (status & 0xf0)
    {
    case 0xc0:
    case 0xd0:
        return 1;
    case 0xf0:
        break;
    default:
        return 2;
    }
    // System messages are told apart by the whole byte; unlisted ones such as 0xF4, 0xF5 and 0xFD
    // give -1, and readTrack then fails.
    switch (status)
    {
    case 0xf2: // song position
        return 2;
    case 0xf1: // time code quarter frame
    case 0xf3: // song select
        return 1;
    case 0xf6: // tune request
    case 0xf8: // real-time messages
    case 0xf9:
    case 0xfa:
    case 0xfb:
    case 0xfc:
    case 0xfe:
        return 0;
    default:
        return -1;
    }
}

/** Reads one track chunk's events; channel messages go to `events`, tempo changes to `tempos`. */
bool readTrack(ByteReader& track, std::vector<TrackEvent>& events, std::vector<TempoChange>& tempos,
               std::string& error)
{
    // Delta times add up to an absolute tick within this track; 64 bits keep many large deltas
    // from wrapping.
    uint64_t tick = 0;
    uint8_t runningStatus = 0; // 0: none
    while (!track.atEnd())
    {
        uint32_t delta;
        if (!track.readQuantity(delta, error))
            return false;
        tick += delta;
        // A delta time must be followed by at least one byte of event.
        if (track.atEnd())
            return ByteReader::fail(error, "event time at byte " + std::to_string(track.pos()) +
                                               " is not followed by an event");
        const size_t eventStart = track.pos();
        // A byte without its top bit is the first data byte of a message that repeats the previous
        // status, so it is left unread. After 0x90 0x3C 0x64, the bytes 0x3E 0x64 are read as
        // another 0x90 note-on.
        uint8_t status = track.peek();
        if (status & 0x80)
            track.skip(1);
        else if (runningStatus != 0)
            status = runningStatus;
        else
            return ByteReader::fail(error, "data byte " + hexByte(status) + " at byte " +
                                               std::to_string(eventStart) + " without a running status");

        if (status == 0xff || status == 0xf0 || status == 0xf7)
        {
            // Meta and system-exclusive events: a length, then that many bytes.
            runningStatus = 0;
            uint8_t type = 0;
            if (status == 0xff)
            {
                if (track.atEnd())
                    return ByteReader::fail(error, "meta event at byte " + std::to_string(eventStart) +
                                                       " runs past the end of its chunk");
                type = track.next();
            }
            uint32_t length;
            if (!track.readQuantity(length, error))
                return false;
            // The whole body must lie inside the chunk before any of it is looked at, which also
            // covers the three tempo bytes read below.
            if (length > track.remaining())
                return ByteReader::fail(error, "event at byte " + std::to_string(eventStart) + " claims " +
                                                   std::to_string(length) + " bytes but its chunk has " +
                                                   std::to_string(track.remaining()) + " left");
            if (status == 0xff && type == 0x2f)
                return true; // end of track: anything after it in the chunk is ignored
            // Three big-endian bytes of microseconds per quarter note; a zero tempo is dropped, as
            // every later tick would then map to the same second.
            if (status == 0xff && type == 0x51 && length >= 3)
            {
                const uint32_t tempo = bigEndian(track.here(), 3);
                if (tempo > 0)
                    tempos.push_back({tick, tempo});
            }
            track.skip(length);
            continue;
        }

        const int count = dataBytes(status);
        if (count < 0)
            return ByteReader::fail(error, "unknown status byte " + hexByte(status) + " at byte " +
                                               std::to_string(eventStart));
        // Checked once for all data bytes, so the loop below may call next without a test of its
        // own.
        if (static_cast<size_t>(count) > track.remaining())
            return ByteReader::fail(error, "event at byte " + std::to_string(eventStart) +
                                               " runs past the end of its chunk");
        TrackEvent event{tick, {}};
        event.message.bytes[0] = status;
        event.message.size = static_cast<uint8_t>(1 + count);
        for (int i = 1; i <= count; ++i)
        {
            const uint8_t byte = track.next();
            // A status byte inside a message means the message was cut short.
            if (byte & 0x80)
                return ByteReader::fail(error, "status byte " + hexByte(byte) + " at byte " +
                                                   std::to_string(track.pos() - 1) +
                                                   " where a data byte was expected");
            event.message.bytes[i] = byte;
        }
        // Only channel messages set running status and are kept.
        if (status < 0xf0)
        {
            runningStatus = status;
            events.push_back(event);
        }
        else
        {
            runningStatus = 0; // system messages are read past, not played
        }
    }
    // A chunk must end with an end-of-track meta event; running out of bytes first is an error.
    return ByteReader::fail(error, "no end-of-track event before the end of the chunk");
}

/** Turns ticks into seconds through the tempo map, as a sequencer plays them. */
class TempoMap
{
  public:
    // Each segment stores the seconds at which it starts, so converting a tick needs only the
    // segment it falls in, not a sum over all earlier changes.
    TempoMap(std::vector<TempoChange> changes, uint16_t ticksPerQuarter) : m_ticksPerQuarter(ticksPerQuarter)
    {
        // At one tick the change read last (in track order, then file order) holds.
        std::stable_sort(changes.begin(), changes.end(),
                         [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
        m_segments.push_back({0, kDefaultTempo, 0.0});
        for (const TempoChange& change : changes)
        {
            // Changes at one tick collapse into one segment, the last one read winning; a change
            // at tick 0 replaces the default tempo. seconds(change.tick) runs before the new
            // segment is pushed, so it is measured at the tempo in force until then.
            if (change.tick == m_segments.back().tick)
                m_segments.back().microsecondsPerQuarter = change.microsecondsPerQuarter;
            else
                m_segments.push_back({change.tick, change.microsecondsPerQuarter, seconds(change.tick)});
        }
    }

    // Start seconds of the segment plus ticks since its start × microseconds per quarter / (ticks
    // per quarter × 1,000,000). With 480 ticks per quarter and 500000 µs, tick 960 gives 960 ×
    // 500000 / 480000000 = 1.0 s.
    double seconds(uint64_t tick) const
    {
        // The last segment that starts before the tick (the first one for tick 0).
        auto after = std::lower_bound(m_segments.begin(), m_segments.end(), tick,
                                      [](const Segment& s, uint64_t t) { return s.tick < t; });
        // lower_bound finds the first segment starting at or after the tick, so the one before it
        // holds. A tick equal to a segment's start uses the previous segment, which gives that
        // segment's stored seconds anyway.
        const Segment& s = after == m_segments.begin() ? *after : *(after - 1);
        return s.seconds +
               static_cast<double>(tick - s.tick) *
                   (s.microsecondsPerQuarter / (static_cast<double>(m_ticksPerQuarter) * 1000000.0));
    }

  private:
    struct Segment
    {
        uint64_t tick;
        uint32_t microsecondsPerQuarter;
        double seconds;
    };
    uint16_t m_ticksPerQuarter;
    std::vector<Segment> m_segments;
};
} // namespace

bool readStandardMidiFile(const uint8_t* data, size_t size, std::vector<MidiMessage>& messages,
                          std::string& error)
{
    if (size > kMaxMidiFileSize)
        return ByteReader::fail(error, "larger than " + std::to_string(kMaxMidiFileSize >> 20) +
                                           " MiB, more than any MIDI file holds");
    // A header chunk is the four letters, a four-byte length, then at least six bytes of format,
    // track count and division.
    if (size < 8 || std::memcmp(data, "MThd", 4) != 0)
        return ByteReader::fail(error, "no MIDI file header (\"MThd\") at its start");
    const uint32_t headerLength = bigEndian(data + 4, 4);
    if (headerLength < 6)
        return ByteReader::fail(error,
                                "header chunk of " + std::to_string(headerLength) + " bytes, shorter than 6");
    // With headerLength at least 6 and within the file, bytes 8 to 13 read below exist; any extra
    // header bytes are skipped.
    if (headerLength > size - 8)
        return ByteReader::fail(error, "header chunk claims " + std::to_string(headerLength) +
                                           " bytes but the file has " + std::to_string(size - 8) + " left");
    const uint16_t format = static_cast<uint16_t>(bigEndian(data + 8, 2));
    const uint16_t trackCount = static_cast<uint16_t>(bigEndian(data + 10, 2));
    const uint16_t division = static_cast<uint16_t>(bigEndian(data + 12, 2));
    if (format > 1)
        return ByteReader::fail(error,
                                "format " + std::to_string(format) + " (only formats 0 and 1 are read)");
    if (trackCount == 0)
        return ByteReader::fail(error, "the header announces no tracks");
    // With the top bit set the division counts SMPTE frames, which the tempo map cannot use.
    if (division & 0x8000)
        return ByteReader::fail(error, "time in SMPTE frames (only ticks per quarter note are read)");
    // Zero ticks per quarter would divide by zero in TempoMap::seconds.
    if (division == 0)
        return ByteReader::fail(error, "0 ticks per quarter note");

    std::vector<std::vector<TrackEvent>> tracks;
    std::vector<TempoChange> tempos;
    size_t pos = 8 + size_t(headerLength);
    // Reading stops once the announced number of track chunks is found; bytes after them are not
    // looked at.
    while (tracks.size() < trackCount && pos < size)
    {
        if (size - pos < 8)
            return ByteReader::fail(error, "chunk header at byte " + std::to_string(pos) +
                                               " runs past the end of the file");
        const uint32_t length = bigEndian(data + pos + 4, 4);
        // The length is compared against what remains after the chunk header rather than added to
        // pos.
        if (length > size - pos - 8)
            return ByteReader::fail(error, "chunk at byte " + std::to_string(pos) + " claims " +
                                               std::to_string(length) + " bytes but the file has " +
                                               std::to_string(size - pos - 8) + " left");
        const size_t body = pos + 8;
        pos = body + length;
        // Chunks of other kinds are passed over by their length and do not count as tracks.
        if (std::memcmp(data + body - 8, "MTrk", 4) != 0)
            continue; // chunks of other kinds are skipped
        ByteReader track(data, body, pos);
        tracks.emplace_back();
        // Tracks are numbered from 1 in the error, counting only MTrk chunks.
        if (!readTrack(track, tracks.back(), tempos, error))
        {
            error = "track " + std::to_string(tracks.size()) + ": " + error;
            return false;
        }
    }
    if (tracks.size() < trackCount)
        return ByteReader::fail(error, "the header announces " + std::to_string(trackCount) +
                                           " tracks but the file holds " + std::to_string(tracks.size()));

    // One list in time order; at one tick, track order, then file order.
    std::vector<TrackEvent> all;
    for (const std::vector<TrackEvent>& track : tracks)
        all.insert(all.end(), track.begin(), track.end());
    // stable_sort keeps events with equal ticks in insertion order: earlier track first, file
    // order within a track.
    std::stable_sort(all.begin(), all.end(),
                     [](const TrackEvent& a, const TrackEvent& b) { return a.tick < b.tick; });
    const TempoMap tempoMap(std::move(tempos), division);
    // `messages` is appended to, not replaced, and only here, after every check has passed.
    messages.reserve(messages.size() + all.size());
    for (TrackEvent& event : all)
    {
        event.message.seconds = tempoMap.seconds(event.tick);
        messages.push_back(event.message);
    }
    return true;
}

} // namespace vsthost
