/*
 * Builds byte strings for tests: record writes a program record, bank joins records behind an
 * optional parameter block, and fxb and fxp wrap a chunk in a host header through hostFile. Header
 * integers are big-endian and record values are little-endian floats.
 */
#include "OldFileWriter.h"

#include <cstring>

namespace OldFiles
{
namespace
{
void putBigEndian(std::string& out, uint32_t value)
{
    // Writes the four bytes most significant first, so 1 becomes 00 00 00 01.
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void putLittleEndian(std::string& out, float value)
{
    uint32_t bits;
    // Copies the float's bit pattern into an integer, then writes its bytes lowest first.
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift <= 24; shift += 8)
        out += static_cast<char>((bits >> shift) & 0xFF);
}

/** Host header of headerSize bytes: magic, byte size, kind, version 1, id, plug-in version 1,
    count, zeros, chunk size. */
std::string hostFile(const std::string& chunk, const HostHeader& header, size_t headerSize)
{
    std::string out = header.magic.substr(0, 4);
    // The size counts everything after the first 8 bytes: a 152-byte chunk behind the 60-byte
    // header gives 60 + 152 - 8 = 204.
    putBigEndian(out, static_cast<uint32_t>(headerSize + chunk.size() - 8));
    out += header.kind.substr(0, 4);
    putBigEndian(out, 1);
    out += "Tavo";
    putBigEndian(out, 1);
    putBigEndian(out, header.count);
    // Zero-fills up to four bytes before the header's end, so the chunk size always takes the last
    // four header bytes.
    out.resize(headerSize - 4, '\0');
    // A negative chunkSize writes the real chunk length; any other value is written as given, even
    // if it differs from the chunk.
    putBigEndian(out, static_cast<uint32_t>(header.chunkSize < 0 ? chunk.size() : header.chunkSize));
    return out + chunk;
}
} // namespace

std::string record(const std::string& nameBytes, const OldValues& values)
{
    // Names longer than 24 bytes are cut and shorter ones are zero-padded.
    std::string out = nameBytes.substr(0, kNameSize);
    out.resize(kNameSize, '\0');
    for (float value : values)
        putLittleEndian(out, value);
    return out;
}

std::string bank(const std::vector<std::string>& records, bool withParameterBlock)
{
    std::string out;
    if (withParameterBlock)
    {
        OldValues garbage;
        garbage.fill(0.25f);
        // 1,152 / 152 is about 7.6, so 8 records (1,216 bytes) are built and then cut back to
        // 1,152.
        while (out.size() < kParameterBlockSize)
            out += record("PARAMETER BLOCK", garbage);
        out.resize(kParameterBlockSize);
    }
    for (const std::string& r : records)
        out += r;
    return out;
}

std::string fxb(const std::string& chunk, HostHeader header)
{
    return hostFile(chunk, header, 160);
}

std::string fxp(const std::string& chunk, HostHeader header)
{
    return hostFile(chunk, header, 60);
}

} // namespace OldFiles
