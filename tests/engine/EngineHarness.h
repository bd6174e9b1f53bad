#pragma once
// A VstSynth driven the way the plug-in core drives it (links to the core and the editor, the
// program's values, blocks of events), with recording stand-ins for the links, and small signal
// measurements for the tests.
#include "DspToEditorInterface.h"
#include "DspToPluginCoreInterface.h"
#include "Parameters.h"
#include "VstSynth.h"

#include <array>
#include <cstdint>
#include <vector>

/** Stand-ins for the core and the editor: count what the engine reports (no allocation). */
struct RecordingLinks : DspToPluginCoreInterface, DspToEditorInterface
{
    VstSynth* engine = nullptr;
    int programChanges = 0;
    unsigned long lastProgram = 0;
    int reloads = 0;
    std::array<int, 128> pressed{};
    std::array<int, 128> released{};

    void setProgram(unsigned long program) override
    {
        ++programChanges;
        lastProgram = program;
    }
    void reloadCurrentProgram() override
    {
        ++reloads;
        for (int id = 0; id < kNumParameters; ++id)
            engine->setParameter(id, engine->DmVal(id));
    }
    void postDisplayParameterInt(int id, int value) override
    {
        if (value < 0 || value > 127)
            return;
        if (id == 63)
            ++pressed[static_cast<size_t>(value)];
        if (id == 64)
            ++released[static_cast<size_t>(value)];
    }
};

/** The host's event list with room for many events (same layout as VstEvents). */
struct EventList
{
    int32_t numEvents = 0;
    intptr_t reserved = 0;
    VstEvent* events[512] = {};
    VstEvents* get() { return reinterpret_cast<VstEvents*>(this); }
};

struct Stereo
{
    std::vector<float> left, right;
    size_t size() const { return left.size(); }
};

class EngineHarness
{
  public:
    explicit EngineHarness(uint64_t seed = Random::kDefaultSeed, float sampleRate = 44100.0f);

    /** Sets a value the way the core does (any thread). */
    void set(int id, float value) { synth.setParameter(id, value); }
    /** Sets every parameter of `values` (id, value) pairs. */
    void set(std::initializer_list<std::pair<int, float>> values);
    /** Settings for pure tones: no brightness, no modulation, no chorus, bank 2 in unison. */
    void pureTone();

    /** Queues a MIDI message `frame` samples from now (the next render plays it). */
    void midi(int64_t frame, uint8_t status, uint8_t data1, uint8_t data2);
    void noteOn(int64_t frame, int key, int velocity = 100)
    {
        midi(frame, 0x90, uint8_t(key), uint8_t(velocity));
    }
    void noteOff(int64_t frame, int key) { midi(frame, 0x80, uint8_t(key), 0); }

    /** Renders `frames` samples in blocks of `block`, playing the queued messages. */
    Stereo render(int64_t frames, int block = 64);
    Stereo renderSeconds(double seconds, int block = 64)
    {
        return render(int64_t(seconds * rate + 0.5), block);
    }

    VstSynth synth;
    Parameters parameters;
    RecordingLinks links;
    double rate;

  private:
    struct Timed
    {
        int64_t frame;
        VstMidiEvent event;
    };
    std::vector<Timed> m_queue;
    int64_t m_now = 0;
};

/** The sample rates at which the engine must keep its times and sound. */
inline constexpr double kEngineTestRates[] = {44100.0, 48000.0, 88200.0, 96000.0, 192000.0};

// --- measurements ---
/** Narrows [from, to) to the samples that x holds. */
void clampRange(const std::vector<float>& x, size_t& from, size_t& to);
/** The engine's frequency of a MIDI key in Hz. */
double keyFrequency(double key);
double rms(const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX);
float peak(const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX);
double mean(const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX);
/** Frequency of a nearly pure tone from its interpolated rising zero crossings, in Hz. */
double zeroCrossingFrequency(const std::vector<float>& x, double rate, size_t from, size_t to);
/** Amplitude of the component at hz (Goertzel with a Hann window), relative to a full-scale sine. */
double toneLevel(const std::vector<float>& x, double rate, double hz, size_t from, size_t to);
/** Largest jump between two neighbouring samples. */
float largestStep(const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX);
/** Index after the last sample whose magnitude exceeds `threshold` (0 when none does). */
size_t endOfSound(const std::vector<float>& x, float threshold);
