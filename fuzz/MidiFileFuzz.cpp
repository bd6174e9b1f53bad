// Random bytes as a standard MIDI file, read by tavo-host's reader. A file either reads, giving
// channel messages whole and in time order, or is refused with a reason; it never reads outside
// the bytes given.
#include "StandardMidiFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact copy, so that a read past the input's end is caught by the sanitizer.
    std::vector<uint8_t> bytes(data, data + size);
    std::vector<vsthost::MidiMessage> messages;
    std::string error;
    if (!vsthost::readStandardMidiFile(bytes.data(), bytes.size(), messages, error))
    {
        if (error.empty() || !messages.empty())
            std::abort();
        return 0;
    }
    double last = 0.0;
    for (const vsthost::MidiMessage& m : messages)
    {
        const uint8_t kind = m.bytes[0] & 0xf0;
        const uint8_t expectedSize = kind == 0xc0 || kind == 0xd0 ? 2 : 3;
        if (m.bytes[0] < 0x80 || m.bytes[0] >= 0xf0 || m.size != expectedSize || m.bytes[1] >= 0x80 ||
            m.bytes[2] >= 0x80 || !std::isfinite(m.seconds) || m.seconds < last)
            std::abort();
        last = m.seconds;
    }
    return 0;
}
