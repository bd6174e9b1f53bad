// Random old banks and programs through the conversion into user presets, in a throw-away user
// whose folders lie in a scratch folder. The first input byte picks the file's ending (fxp, fxb,
// bnk with or without the parameter block) and whether the rest of the input is the file as it
// stands or the records of a file of that layout's exact size, behind a valid host header; a bank
// that the input does not fill is filled with copies of its first record under one other name, so
// an input costs at most one preset file more than it holds records. Every preset that the
// conversion saved must load back.
//
// One plug-in serves many inputs (starting one costs far more than converting a program): the
// user folder is emptied before every input, and the plug-in, whose library keeps what it
// converted, is replaced every kInputsPerPlugin inputs. What the library keeps is no leak, so the
// fuzzer's check after each input is off (-detect_leaks=0); the sanitizer's check at exit, after
// the last plug-in is gone, still finds every leak.
#include "FuzzSupport.h"

#include "MacKit.h"
#include "Platform.h"
#include "PluginCore.h"
#include "Program.h"
#include "ProgramFactory.h"
#include "Vst2Plugin.h"
#include "createEffectInstance.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
intptr_t VSTCALLBACK fakeHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

struct Layout
{
    const char* ending;
    size_t size;
    size_t headerSize; // 0: no host header
    const char* kind;
    size_t records; // how many 152-byte records end the file
};

constexpr size_t kRecordSize = 152;
constexpr size_t kBankRecords = 128;
constexpr size_t kParameterBlock = 32 * 36;
const Layout kLayouts[4] = {
    {"fxp", 60 + kRecordSize, 60, "FPCh", 1},
    {"fxb", 160 + kParameterBlock + kBankRecords* kRecordSize, 160, "FBCh", kBankRecords},
    {"bnk", kParameterBlock + kBankRecords* kRecordSize, 0, nullptr, kBankRecords},
    {"bnk", kBankRecords* kRecordSize, 0, nullptr, kBankRecords}};
constexpr int kInputsPerPlugin = 1024;

void putBigEndian32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

/** The old file of an input (see the file comment); `ending` receives its ending. */
std::vector<uint8_t> oldFile(const uint8_t* data, size_t size, const char*& ending)
{
    const uint8_t selector = data[0];
    const Layout& layout = kLayouts[selector & 3];
    ending = layout.ending;
    const uint8_t* rest = data + 1;
    const size_t restSize = size - 1;
    if (selector & 4)
        return std::vector<uint8_t>(rest, rest + restSize);
    std::vector<uint8_t> file(layout.size, 0);
    if (layout.headerSize > 0)
    {
        std::copy_n("CcnK", 4, file.begin());
        std::copy_n(layout.kind, 4, file.begin() + 8);
        putBigEndian32(file, layout.headerSize - 4, static_cast<uint32_t>(layout.size - layout.headerSize));
    }
    const size_t recordsStart = layout.size - layout.records * kRecordSize;
    const size_t given = std::min(restSize, layout.records * kRecordSize);
    std::copy_n(rest, given, file.begin() + recordsStart);
    const size_t givenRecords = (given + kRecordSize - 1) / kRecordSize;
    static const char kFillerName[] = "Filler record";
    for (size_t k = std::max<size_t>(givenRecords, 1); k < layout.records; ++k)
    {
        auto record = file.begin() + recordsStart + k * kRecordSize;
        std::copy_n(file.begin() + recordsStart, kRecordSize, record);
        std::fill_n(record, 24, 0);
        std::copy_n(kFillerName, sizeof kFillerName, record);
    }
    return file;
}

/** A user of its own: home, data and configuration folders in a scratch folder; no factory
    presets; no alerts, opened files or system log. */
struct ThrowAwayUser
{
    ThrowAwayUser()
    {
        ::setenv("HOME", (scratch.path() + "/home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (scratch.path() + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (scratch.path() + "/config").c_str(), 1);
        MacKit::setBundleResourcePathOverride(scratch.path() + "/bundle/Resources");
        MacKit::setOpener([](MacKit::OpenKind, const std::string&) { return false; });
        MacKit::setAlertPresenter([](const MacKit::Alert&) { return 0; });
        MacKit::setSystemLogSink([](const std::string&) {});
        std::filesystem::create_directories(scratch.path() + "/old");
    }
    /** Removes the preset files that the last input left (the folder stays: the plug-in keeps
        the folders it found). */
    void clearPresets()
    {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(userPresets(), ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }
    std::string userPresets() const { return scratch.path() + "/data/Audio/Presets/TavoLX"; }

    fuzzsupport::ScratchFolder scratch;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ThrowAwayUser user;
    static std::unique_ptr<Vst2Plugin> plugin;
    static int inputs = 0;
    if (size == 0)
        return 0;
    if (!plugin || ++inputs % kInputsPerPlugin == 0)
    {
        plugin.reset(); // shuts the old core down with everything it owns
        plugin.reset(createEffectInstance(fakeHost));
    }
    user.clearPresets();
    const char* ending = nullptr;
    const std::vector<uint8_t> file = oldFile(data, size, ending);
    const std::string path = user.scratch.path() + "/old/input." + ending;
    fuzzsupport::writeFile(path, file.data(), file.size());

    PluginCore& core = plugin->getCore();
    Platform::Logger log;
    core.requestPresetsFileConversion(path, log);
    if (log.size() < 3)
        std::abort(); // the file, then at least one line on what became of it

    // Every saved preset loads back.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(user.userPresets(), ignored))
    {
        std::unique_ptr<Program> program(core.getProgramFactory().loadYamlPreset(entry.path().string()));
        if (!program)
            std::abort();
    }
    return 0;
}
