// Builds files of the previous product generation in memory: program records, banks with and
// without their parameter block, and the host's chunk-bank (FXB) and chunk-program (FXP) files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace OldFiles
{

constexpr size_t kParameters = 32;
constexpr size_t kNameSize = 24;
constexpr size_t kRecordSize = kNameSize + 4 * kParameters; // 152
constexpr size_t kPrograms = 128;
constexpr size_t kParameterBlockSize = 36 * kParameters; // 1,152

using OldValues = std::array<float, kParameters>;

/** One record: the name bytes as given, cut or zero-padded to 24 (24 bytes have no terminator),
    then the values as little-endian floats. */
std::string record(const std::string& nameBytes, const OldValues& values);

/** A bank of the records given (normally 128), with or without the parameter block before them
    (filled with bytes that would read as a record named "PARAMETER BLOCK"). */
std::string bank(const std::vector<std::string>& records, bool withParameterBlock);

/** Fields of a host header; the defaults make a valid one. */
struct HostHeader
{
    std::string magic = "CcnK";
    std::string kind;       // "FBCh" bank, "FPCh" program
    uint32_t count = 0;     // programs of a bank, parameters of a program: not checked by readers
    int64_t chunkSize = -1; // -1: the length of the chunk that follows
};

/** A chunk-bank file: 160-byte header then the chunk (parameter block and records). */
std::string fxb(const std::string& chunk, HostHeader header = {"CcnK", "FBCh", 128, -1});
/** A chunk-program file: 60-byte header then the chunk (one record). */
std::string fxp(const std::string& chunk, HostHeader header = {"CcnK", "FPCh", 32, -1});

} // namespace OldFiles
