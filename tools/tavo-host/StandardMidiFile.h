#pragma once
/*
 * A small reader of standard MIDI files (format 0 and 1), bounded by the bytes it is given:
 * every chunk length, variable-length quantity and event is checked against what remains, so a
 * malformed file gives an error, never a read outside it. Tempo changes of any track make one
 * tempo map (120 bpm until the first); system-exclusive and meta events other than tempo and
 * end of track are skipped; running status is followed (meta and system-exclusive events end it).
 */
#include "MidiSequence.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vsthost
{

/** Files larger than this are refused unread. */
constexpr size_t kMaxMidiFileSize = 16u << 20;

/**
 * Appends the channel messages of the file held in `data` to `messages`, in time order (at one
 * time in track order, then file order), times in seconds from the start. On a malformed file
 * nothing is appended and `error` says what is wrong and at which byte.
 */
bool readStandardMidiFile(const uint8_t* data, size_t size, std::vector<MidiMessage>& messages,
                          std::string& error);

} // namespace vsthost
