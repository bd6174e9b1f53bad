/*
 * Declares the types, opcodes and flags that cross the VST 2.4 boundary between host and plug-in:
 * the AEffect record, the six function pointer types stored in it or passed to it, the event
 * records, pin properties, editor rectangle, key code and time info. The host calls in through the
 * function pointers in AEffect, and the plug-in calls out through audioMasterCallback. The opcode
 * enums give meaning to the index, value, ptr and opt arguments of those calls. Packing and the
 * static_asserts at the end fix sizes and offsets for both 64-bit and 32-bit pointers, so a layout
 * change fails the build.
 */
#pragma once
/*
 * The VST 2.4 binary interface between a host and a plug-in, as hosts see it: the effect
 * record, the dispatcher and host-callback opcodes, events, pin properties, editor rectangle
 * and time info. Written by us from the published behaviour of the interface; the layout is
 * checked below for 64-bit and 32-bit builds so a plug-in or host built on it talks to any
 * real VST 2.4 peer.
 */
#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
// Only 32-bit Windows has more than one calling convention in common use, so only there is the
// convention spelled out. Elsewhere the macro expands to nothing.
#define VSTCALLBACK __cdecl
#else
#define VSTCALLBACK
#endif

// Declared ahead so that the callback types below can take an AEffect pointer.
struct AEffect;

// Takes AudioMasterOpcodes. The intptr_t result is wide enough to carry a pointer back, as
// getTimeInfo needs.
typedef intptr_t(VSTCALLBACK* audioMasterCallback)(AEffect* effect, int32_t opcode, int32_t index,
                                                   intptr_t value, void* ptr, float opt);
// Has the same shape as the host callback, but the opcode comes from AEffectOpcodes.
typedef intptr_t(VSTCALLBACK* AEffectDispatcherProc)(AEffect* effect, int32_t opcode, int32_t index,
                                                     intptr_t value, void* ptr, float opt);
// Both arrays hold one channel pointer per input or output, and each channel has sampleFrames
// samples.
typedef void(VSTCALLBACK* AEffectProcessProc)(AEffect* effect, float** inputs, float** outputs,
                                              int32_t sampleFrames);
typedef void(VSTCALLBACK* AEffectProcessDoubleProc)(AEffect* effect, double** inputs, double** outputs,
                                                    int32_t sampleFrames);
typedef void(VSTCALLBACK* AEffectSetParameterProc)(AEffect* effect, int32_t index, float parameter);
typedef float(VSTCALLBACK* AEffectGetParameterProc)(AEffect* effect, int32_t index);

/** Builds a four-character code, first character in the most significant byte. */
constexpr int32_t vstFourCC(char a, char b, char c, char d)
{
    // Each char goes through uint8_t first so that a negative char cannot spread sign bits into
    // the higher bytes. For example, ('A','B','C','D') gives 0x41424344.
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) |
                                static_cast<uint32_t>(static_cast<uint8_t>(d)));
}

constexpr int32_t kEffectMagic = vstFourCC('V', 's', 't', 'P');
constexpr int32_t kVstVersion = 2400;

#if defined(_WIN32) || defined(__APPLE__)
#pragma pack(push, 8)
#endif

// Hosts read this record by offset, so field order and widths must not change. Because resvd1,
// resvd2, object, user and the function pointers follow pointer width, the offsets differ between
// 64-bit and 32-bit builds, as the checks below record.
struct AEffect
{
    // On a 64-bit build, four bytes of padding follow this field, so dispatcher starts at offset
    // 8.
    int32_t magic; // kEffectMagic
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process; // accumulating process, deprecated in 2.4
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    int32_t numPrograms;
    int32_t numParams;
    int32_t numInputs;
    int32_t numOutputs;
    // Holds a bitwise OR of VstAEffectFlags values.
    int32_t flags; // VstAEffectFlags
    // On a 64-bit build, flags ends at 60 and padding brings this field to 64.
    intptr_t resvd1;
    intptr_t resvd2;
    int32_t initialDelay; // samples
    int32_t realQualities;
    int32_t offQualities;
    float ioRatio;
    // AudioEffect stores itself here, which is how its static entry points find the instance.
    void* object; // the plug-in's own object
    void* user;   // free for the host
    int32_t uniqueID;
    int32_t version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    // Pads the record to 192 bytes (136 + 56) on 64-bit and to 144 bytes (88 + 56) on 32-bit.
    char future[56];
};

// These are single bits, so they combine with OR. effFlagsIsSynth is the bit that getPlugCategory
// reads.
enum VstAEffectFlags
{
    effFlagsHasEditor = 1 << 0,
    effFlagsHasClip = 1 << 1,
    effFlagsHasVu = 1 << 2,
    effFlagsCanMono = 1 << 3,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsExtIsAsync = 1 << 10,
    effFlagsExtHasBuffer = 1 << 11,
    effFlagsCanDoubleReplacing = 1 << 12,
};

/** Dispatcher opcodes, host to plug-in. */
enum AEffectOpcodes
{
    // Every later value is the previous one plus 1, so inserting or moving an entry shifts every
    // opcode after it. The trailing numbers mark the values as a check, for example
    // effProcessEvents is 25.
    effOpen = 0,
    effClose,
    effSetProgram,
    effGetProgram,
    effSetProgramName,
    effGetProgramName,
    effGetParamLabel,
    effGetParamDisplay,
    effGetParamName,
    effGetVu,
    effSetSampleRate, // 10
    effSetBlockSize,
    effMainsChanged,
    effEditGetRect,
    effEditOpen,
    effEditClose,
    effEditDraw,
    effEditMouse,
    effEditKey,
    effEditIdle,
    effEditTop, // 20
    effEditSleep,
    effIdentify,
    effGetChunk,
    effSetChunk,
    effProcessEvents, // 25
    effCanBeAutomated,
    effString2Parameter,
    effGetNumProgramCategories,
    effGetProgramNameIndexed,
    effCopyProgram, // 30
    effConnectInput,
    effConnectOutput,
    effGetInputProperties,
    effGetOutputProperties,
    effGetPlugCategory, // 35
    effGetCurrentPosition,
    effGetDestinationBuffer,
    effOfflineNotify,
    effOfflinePrepare,
    effOfflineRun, // 40
    effProcessVarIo,
    effSetSpeakerArrangement,
    effSetBlockSizeAndSampleRate,
    effSetBypass,
    effGetEffectName, // 45
    effGetErrorText,
    effGetVendorString,
    effGetProductString,
    effGetVendorVersion,
    effVendorSpecific, // 50
    effCanDo,
    effGetTailSize,
    effIdle,
    effGetIcon,
    effSetViewPosition, // 55
    effGetParameterProperties,
    effKeysRequired,
    effGetVstVersion,
    effEditKeyDown,
    effEditKeyUp, // 60
    effSetEditKnobMode,
    effGetMidiProgramName,
    effGetCurrentMidiProgram,
    effGetMidiProgramCategory,
    effHasMidiProgramsChanged, // 65
    effGetMidiKeyName,
    effBeginSetProgram,
    effEndSetProgram,
    effGetSpeakerArrangement,
    effShellGetNextPlugin, // 70
    effStartProcess,
    effStopProcess,
    effSetTotalSampleToProcess,
    effSetPanLaw,
    effBeginLoadBank, // 75
    effBeginLoadProgram,
    effSetProcessPrecision,
    effGetNumMidiInputChannels,
    effGetNumMidiOutputChannels, // 79
};

/** Host-callback opcodes, plug-in to host. */
enum AudioMasterOpcodes
{
    // The count runs from 0 to audioMasterPinConnected (4). audioMasterWantMidi is then set to 6,
    // so no name has value 5, and the remaining entries count on from 6.
    audioMasterAutomate = 0,
    audioMasterVersion,
    audioMasterCurrentId,
    audioMasterIdle,
    audioMasterPinConnected,
    audioMasterWantMidi = 6,
    audioMasterGetTime,
    audioMasterProcessEvents,
    audioMasterSetTime,
    audioMasterTempoAt, // 10
    audioMasterGetNumAutomatableParameters,
    audioMasterGetParameterQuantization,
    audioMasterIOChanged,
    audioMasterNeedIdle,
    audioMasterSizeWindow, // 15
    audioMasterGetSampleRate,
    audioMasterGetBlockSize,
    audioMasterGetInputLatency,
    audioMasterGetOutputLatency,
    audioMasterGetPreviousPlug, // 20
    audioMasterGetNextPlug,
    audioMasterWillReplaceOrAccumulate,
    audioMasterGetCurrentProcessLevel,
    audioMasterGetAutomationState,
    audioMasterOfflineStart, // 25
    audioMasterOfflineRead,
    audioMasterOfflineWrite,
    audioMasterOfflineGetCurrentPass,
    audioMasterOfflineGetCurrentMetaPass,
    audioMasterSetOutputSampleRate, // 30
    audioMasterGetOutputSpeakerArrangement,
    audioMasterGetVendorString,
    audioMasterGetProductString,
    audioMasterGetVendorVersion,
    audioMasterVendorSpecific, // 35
    audioMasterSetIcon,
    audioMasterCanDo,
    audioMasterGetLanguage,
    audioMasterOpenWindow,
    audioMasterCloseWindow, // 40
    audioMasterGetDirectory,
    audioMasterUpdateDisplay,
    audioMasterBeginEdit,
    audioMasterEndEdit,
    audioMasterOpenFileSelector, // 45
    audioMasterCloseFileSelector,
    audioMasterEditFile,
    audioMasterGetChunkFile,
    audioMasterGetInputSpeakerArrangement, // 49
};

/** Fixed text field sizes, terminator included where a host reads a C string. */
enum VstStringConstants
{
    // These are the byte sizes of the text fields the host hands over. vstCopyText cuts text to
    // fit such a size and always terminates it.
    kVstMaxProgNameLen = 24,
    kVstMaxParamStrLen = 8,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32,
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8,
};

// Counts from 0, so kPlugCategSynth is 2. kPlugCategMaxCount (12) is the number of categories, not
// a category itself.
enum VstPlugCategory
{
    kPlugCategUnknown = 0,
    kPlugCategEffect,
    kPlugCategSynth,
    kPlugCategAnalysis,
    kPlugCategMastering,
    kPlugCategSpacializer,
    kPlugCategRoomFx,
    kPlugSurroundFx,
    kPlugCategRestoration,
    kPlugCategOfflineProcess,
    kPlugCategShell,
    kPlugCategGenerator,
    kPlugCategMaxCount
};

// The type field of each event says which of the event records it really is.
enum VstEventTypes
{
    kVstMidiType = 1,
    kVstSysExType = 6,
};

// This is the common header that events are read through: four int32 fields and 16 data bytes, 32
// bytes in all. For a 32-byte event, byteSize is 24.
struct VstEvent
{
    int32_t type;
    int32_t byteSize;    // size of the event minus the first two fields
    int32_t deltaFrames; // sample offset inside the block
    int32_t flags;
    char data[16];
};

struct VstEvents
{
    int32_t numEvents;
    intptr_t reserved;
    // Only two slots are declared, but the host's block holds numEvents pointers. On 64-bit,
    // padding after numEvents puts reserved at 8 and this array at 16.
    VstEvent* events[2]; // variable length, numEvents entries
};

enum VstMidiEventFlags
{
    kVstMidiEventIsRealtime = 1 << 0,
};

// Begins with the same four fields as VstEvent, so a VstEvent pointer whose type is kVstMidiType
// can be read as this record. midiData lands at offset 24, after six int32 fields.
struct VstMidiEvent
{
    int32_t type; // kVstMidiType
    int32_t byteSize;
    int32_t deltaFrames;
    int32_t flags;
    int32_t noteLength;
    int32_t noteOffset;
    char midiData[4]; // status and up to two data bytes, the fourth is 0
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// sysexDump points to dumpBytes bytes. On 64-bit, five int32 fields end at 20 and padding puts
// resvd1 at 24, giving 48 bytes in all. On 32-bit the size is 20 + 4 + 4 + 4 = 32.
struct VstMidiSysexEvent
{
    int32_t type; // kVstSysExType
    int32_t byteSize;
    int32_t deltaFrames;
    int32_t flags;
    int32_t dumpBytes;
    intptr_t resvd1;
    char* sysexDump;
    intptr_t resvd2;
};

enum VstPinPropertiesFlags
{
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2,
};

// The fields add up to 64 + 4 + 4 + 8 + 48 = 128 bytes, with no padding.
struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    int32_t flags;
    int32_t arrangementType;
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

// Holds edges, not position and size: width is right − left and height is bottom − top.
struct ERect
{
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

/** A key event as the host passes it with effEditKeyDown / effEditKeyUp (index, value, opt);
 *  the GUI kit uses the same record for its key events. */
struct VstKeyCode
{
    // Filled from the dispatcher's index argument.
    int32_t character; // character code, 0 when the key has none
    uint8_t virt;      // virtual key code (VKEY_ in the GUI kit), 0 when the key is a character
    uint8_t modifier;  // modifier bits (MODIFIER_ in the GUI kit)
};

// The ...Valid bits say which VstTimeInfo fields the host filled in; a field without its bit set
// should not be read.
enum VstTimeInfoFlags
{
    kVstTransportChanged = 1,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15,
};

// Eight doubles (64 bytes) plus six int32 fields (24 bytes) give 88 bytes.
struct VstTimeInfo
{
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    int32_t timeSigNumerator;
    int32_t timeSigDenominator;
    int32_t smpteOffset;
    int32_t smpteFrameRate;
    int32_t samplesToNextClock;
    int32_t flags;
};

#if defined(_WIN32) || defined(__APPLE__)
#pragma pack(pop)
#endif

// --- layout checks: what real hosts and plug-ins expect ---
static_assert(sizeof(VstEvent) == 32, "VstEvent size");
// Six int32 fields come before midiData, which puts it at 24.
static_assert(sizeof(VstMidiEvent) == 32, "VstMidiEvent size");
static_assert(offsetof(VstMidiEvent, midiData) == 24, "VstMidiEvent midiData");
static_assert(sizeof(ERect) == 8, "ERect size");
static_assert(sizeof(VstPinProperties) == 128, "VstPinProperties size");
static_assert(sizeof(VstTimeInfo) == 88, "VstTimeInfo size");

#if UINTPTR_MAX == 0xffffffffffffffffull
// The pointer width picks which table of checks applies.
static_assert(sizeof(AEffect) == 192, "AEffect size (64-bit)");
static_assert(offsetof(AEffect, dispatcher) == 8, "AEffect dispatcher");
static_assert(offsetof(AEffect, setParameter) == 24, "AEffect setParameter");
static_assert(offsetof(AEffect, getParameter) == 32, "AEffect getParameter");
static_assert(offsetof(AEffect, numPrograms) == 40, "AEffect numPrograms");
static_assert(offsetof(AEffect, flags) == 56, "AEffect flags");
static_assert(offsetof(AEffect, resvd1) == 64, "AEffect resvd1");
static_assert(offsetof(AEffect, initialDelay) == 80, "AEffect initialDelay");
// initialDelay, realQualities and offQualities take 80 to 92, so ioRatio follows with no gap.
static_assert(offsetof(AEffect, ioRatio) == 92, "AEffect ioRatio");
static_assert(offsetof(AEffect, object) == 96, "AEffect object");
static_assert(offsetof(AEffect, user) == 104, "AEffect user");
static_assert(offsetof(AEffect, uniqueID) == 112, "AEffect uniqueID");
static_assert(offsetof(AEffect, version) == 116, "AEffect version");
static_assert(offsetof(AEffect, processReplacing) == 120, "AEffect processReplacing");
static_assert(offsetof(AEffect, processDoubleReplacing) == 128, "AEffect processDoubleReplacing");
static_assert(offsetof(AEffect, future) == 136, "AEffect future");
// 4 bytes of numEvents, 4 of padding, 8 of reserved and two 8-byte pointers make 32.
static_assert(sizeof(VstEvents) == 32, "VstEvents size (64-bit)");
static_assert(offsetof(VstEvents, events) == 16, "VstEvents events (64-bit)");
static_assert(sizeof(VstMidiSysexEvent) == 48, "VstMidiSysexEvent size (64-bit)");
#elif UINTPTR_MAX == 0xffffffffu
// On 32-bit, pointers and intptr_t are 4 bytes, so no padding appears and the offsets run densely.
static_assert(sizeof(AEffect) == 144, "AEffect size (32-bit)");
static_assert(offsetof(AEffect, dispatcher) == 4, "AEffect dispatcher");
static_assert(offsetof(AEffect, setParameter) == 12, "AEffect setParameter");
static_assert(offsetof(AEffect, getParameter) == 16, "AEffect getParameter");
static_assert(offsetof(AEffect, numPrograms) == 20, "AEffect numPrograms");
static_assert(offsetof(AEffect, flags) == 36, "AEffect flags");
static_assert(offsetof(AEffect, resvd1) == 40, "AEffect resvd1");
static_assert(offsetof(AEffect, initialDelay) == 48, "AEffect initialDelay");
static_assert(offsetof(AEffect, ioRatio) == 60, "AEffect ioRatio");
static_assert(offsetof(AEffect, object) == 64, "AEffect object");
static_assert(offsetof(AEffect, user) == 68, "AEffect user");
static_assert(offsetof(AEffect, uniqueID) == 72, "AEffect uniqueID");
static_assert(offsetof(AEffect, version) == 76, "AEffect version");
static_assert(offsetof(AEffect, processReplacing) == 80, "AEffect processReplacing");
static_assert(offsetof(AEffect, processDoubleReplacing) == 84, "AEffect processDoubleReplacing");
static_assert(offsetof(AEffect, future) == 88, "AEffect future");
// 4 bytes of numEvents, 4 of reserved and two 4-byte pointers make 16.
static_assert(sizeof(VstEvents) == 16, "VstEvents size (32-bit)");
static_assert(offsetof(VstEvents, events) == 8, "VstEvents events (32-bit)");
static_assert(sizeof(VstMidiSysexEvent) == 32, "VstMidiSysexEvent size (32-bit)");
#endif
