// Conversion of the previous generation's banks and programs into user presets.
//
// Old files (all untrusted): a program record is a 24-byte name and 32 little-endian floats. A
// bank ("bnk") is 128 records, optionally preceded by the 32 x 36-byte parameter block; an FXB or
// FXP file wraps the same data in the host's chunk-bank or chunk-program header (big-endian
// fields). Files are recognised by their ending and exact size; the header's magic numbers and
// chunk size are checked, everything else in headers and parameter blocks is skipped unread.
#include "PluginCore.h"

#include "ParameterIdMap.h"
#include "Parameters.h"
#include "PluginProperties.h"
#include "Program.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
const char* const kUnreadable = "Could not read anything from the selected file.";
const char* const kUnrecognised = "Could not recognise the format of the data in the file.";

// Host file headers: 'CcnK', byte size, kind, version, id, plug-in version, count, then
// 128 reserved bytes (bank) or a 28-byte program name (program), then the chunk size.
constexpr size_t kBankHeaderSize = 160;
constexpr size_t kProgramHeaderSize = 60;
constexpr size_t kKindOffset = 8;

/** Where a file's old program records lie. */
struct OldRecords
{
    size_t offset = 0;
    size_t size = 0; // 0: not a file of the previous generation
};

/** Sizes of the old formats, from the plug-in's properties (0 when they describe no records). */
struct OldShape
{
    explicit OldShape(const PluginProperties& p)
    {
        if (p.oldBankPrograms <= 0 || p.oldProgramParameters <= 0)
            return;
        record = p.oldProgramNameSize + 4 * static_cast<size_t>(p.oldProgramParameters);
        parameterBlock = static_cast<size_t>(p.oldProgramParameters) * p.oldParameterInfoSize;
        bank = static_cast<size_t>(p.oldBankPrograms) * record;
    }
    size_t record = 0;
    size_t parameterBlock = 0;
    size_t bank = 0;
    /** The largest file of any old layout: nothing beyond it is ever read. */
    size_t largestFile() const { return kBankHeaderSize + parameterBlock + bank; }
};

uint32_t bigEndian32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

/** The host header before a chunk: "CcnK", the chunk kind and a chunk size equal to what follows. */
bool validHostHeader(const std::vector<unsigned char>& data, size_t headerSize, const char* kind)
{
    return data.size() >= headerSize && std::equal(data.begin(), data.begin() + 4, "CcnK") &&
           std::equal(data.begin() + kKindOffset, data.begin() + kKindOffset + 4, kind) &&
           bigEndian32(&data[headerSize - 4]) == data.size() - headerSize;
}

OldRecords locateRecords(const std::string& path, const std::vector<unsigned char>& data,
                         const OldShape& shape)
{
    OldRecords records;
    if (path.size() < 3 || shape.record == 0)
        return records;
    const std::string ending = path.substr(path.size() - 3);
    const size_t size = data.size();
    if (ending == "fxb" && size == kBankHeaderSize + shape.parameterBlock + shape.bank &&
        validHostHeader(data, kBankHeaderSize, "FBCh"))
        records = {kBankHeaderSize + shape.parameterBlock, shape.bank};
    else if (ending == "fxp" && size == kProgramHeaderSize + shape.record &&
             validHostHeader(data, kProgramHeaderSize, "FPCh"))
        records = {kProgramHeaderSize, shape.record};
    else if (ending == "bnk" && size == shape.parameterBlock + shape.bank)
        records = {shape.parameterBlock, shape.bank};
    else if (ending == "bnk" && size == shape.bank)
        records = {0, shape.bank};
    return records;
}

/** Reads at most limit bytes of the file; empty when it cannot be opened or read, with the
    system's reason in reason (which stays empty for a file that is just empty). */
std::vector<unsigned char> readFileStart(const std::string& path, size_t limit, std::string& reason)
{
    std::vector<unsigned char> data;
    std::unique_ptr<FILE, int (*)(FILE*)> file(Platform::openFile(path, "rb"), &std::fclose);
    if (!file)
    {
        reason = std::strerror(errno);
        return data;
    }
    data.resize(limit);
    size_t total = 0;
    while (total < limit)
    {
        const size_t got = std::fread(data.data() + total, 1, limit - total, file.get());
        if (got == 0)
            break;
        total += got;
    }
    if (std::ferror(file.get()))
    {
        reason = std::strerror(errno);
        total = 0;
    }
    data.resize(total);
    return data;
}

bool isBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}
} // namespace

void PluginCore::requestPresetsFileConversion(const std::string& path, Platform::Logger& log)
{
    Platform::LogLine(log) << "Converting presets from the selected file:";
    Platform::LogLine(log) << "    " << path;
    const OldShape shape(m_properties);
    // One byte more than the largest layout tells a larger file from one of that size.
    std::string reason;
    const std::vector<unsigned char> data = readFileStart(path, shape.largestFile() + 1, reason);
    if (data.empty() && !reason.empty())
    {
        Platform::LogLine(log) << "Could not read the selected file " << path << ": " << reason;
        return;
    }
    if (data.empty())
    {
        Platform::LogLine(log) << kUnreadable;
        return;
    }
    const OldRecords records = locateRecords(path, data, shape);
    if (records.size == 0)
    {
        Platform::LogLine(log) << kUnrecognised;
        return;
    }
    convertPresets(reinterpret_cast<const char*>(data.data() + records.offset),
                   static_cast<unsigned long>(records.size), true, log);
}

void PluginCore::convertPresets(const char* bytes, unsigned long count, bool saveAsUser,
                                Platform::Logger& log)
{
    const std::string folder = Platform::getPresetsDirectory(true);
    const unsigned long recordSize = ProgramFactory::oldStyleRecordSize(m_parameterIdMap);
    unsigned long converted = 0;
    unsigned long skipped = 0;
    unsigned long unsaved = 0;
    unsigned long number = 0; // of the record, from 1
    // Without the old-id map (a product that defines none) records cannot be read at all.
    const bool readable = bytes != nullptr && m_parameterIdMap.size() > 0;
    for (unsigned long offset = 0; readable && offset < count;)
    {
        const unsigned long remaining = count - offset;
        if (remaining < recordSize)
        {
            Platform::LogLine(log) << "Ignoring the last " << remaining
                                   << " bytes, which hold no whole preset.";
            break;
        }
        ++number;
        // Per program, so host threads wait at most for one file; the audio thread never waits.
        LibraryLock lock(*this);
        std::vector<unsigned long> refusedIds;
        m_programFactory.startNewProgram();
        const unsigned long used = m_programFactory.loadOldStyleProgramChunk(bytes + offset, remaining,
                                                                             m_parameterIdMap, &refusedIds);
        Program* program = m_programFactory.getProgram();
        if (used == 0 || program == nullptr)
        {
            m_programFactory.abandonProgram();
            break;
        }
        // A preset file needs a name to load back.
        if (isBlank(program->getName()))
            program->setName("Converted preset " + std::to_string(number));
        const std::string name = program->getName();
        if (saveAsUser && m_presetManager.userPresetNameExists(name.c_str()))
        {
            Platform::LogLine(log) << "Skipping preset with existing user preset name: " << name;
            m_programFactory.abandonProgram();
            ++skipped;
        }
        else
        {
            Platform::LogLine(log) << "Converting preset named: " << name;
            for (unsigned long id : refusedIds)
                Platform::LogLine(log) << "Value of " << m_parameters.getFullName(id) << " in preset " << name
                                       << " is not a finite number; the default is kept.";
            remapPresetParameters(program);
            if (saveAsUser)
                program->convertToUserPreset();
            if (saveAsUser && !m_presetManager.saveNew(program, folder))
            {
                // Listed without a file it would look saved and vanish at the next start.
                Platform::LogLine(log) << "Could not save preset named: " << name;
                m_programFactory.abandonProgram();
                ++unsaved;
            }
            else
            {
                m_presetManager.addConvertedProgram(m_programFactory.takeProgram(), saveAsUser);
                ++converted;
            }
        }
        if (used >= remaining)
            break;
        offset += used;
    }
    if (skipped > 0)
        Platform::LogLine(log) << skipped << " presets were skipped.";
    if (unsaved > 0)
        Platform::LogLine(log) << unsaved << (unsaved == 1 ? " preset" : " presets")
                               << " could not be saved to the user presets directory: " << folder;
    if (converted == 0)
    {
        Platform::LogLine(log) << "No presets were converted.";
        return;
    }
    if (saveAsUser)
        Platform::LogLine(log) << "Presets saved to the user presets directory: " << folder;
    const char* ending = ".";
    if (saveAsUser)
        ending = converted == 1 ? " and saved as a user preset." : " and saved as user presets.";
    Platform::LogLine(log) << converted << (converted == 1 ? " preset was" : " presets were") << " converted"
                           << ending;
}
