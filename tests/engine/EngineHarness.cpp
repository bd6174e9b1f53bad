/*
 * Drives a VstSynth from tests. The constructor wires the synth to the recording links, applies
 * every parameter's default and sets the rate. MIDI messages are queued at absolute frame times.
 * Each block of render hands the messages due in it to processEvents, then processReplacing fills
 * that slice of the output. The free functions measure a float channel over a [from, to) range
 * narrowed by clampRange: level, mean, peak, key pitch, zero-crossing pitch, Goertzel tone level,
 * largest step and end of sound.
 */
#include "EngineHarness.h"

#include "HostEvents.h"

#include <algorithm>
#include <cmath>
#include <cstring>

EngineHarness::EngineHarness(uint64_t seed, float sampleRate) : synth(seed), rate(sampleRate)
{
    // This must be set before anything can reach reloadCurrentProgram on the links, which calls
    // setParameter through this pointer.
    links.engine = &synth;
    synth.defineParameters(parameters);
    synth.connectToCore(links, links);
    synth.globalInit();
    synth.initProcess();
    for (size_t id = 0; id < parameters.size(); ++id)
        synth.setParameter(static_cast<int>(id), parameters.getDefaultValue(id));
    // The rate is set after the defaults are in place. A changed rate reloads the current program
    // through the links, which write the engine's own values back.
    synth.setSampleRate(sampleRate);
    // This gives room for 4096 queued messages before the vector reallocates.
    m_queue.reserve(4096);
}

void EngineHarness::set(std::initializer_list<std::pair<int, float>> values)
{
    for (const auto& [id, value] : values)
        set(id, value);
}

void EngineHarness::pureTone()
{
    set({{kBrighter1, 0.0f},
         {kBrighter2, 0.0f},
         {kModulation1, 0.0f},
         {kModulation2, 0.0f},
         {kChorus, 0.0f},
         {kRatio, 0.5f},
         {kBreath, 0.0f},
         {kBellowsMode, 0.0f},
         {kBellowsRate, 0.27386f}});
}

void EngineHarness::midi(int64_t frame, uint8_t status, uint8_t data1, uint8_t data2)
{
    // m_now is the first frame of the next render block, so the stored time is absolute. For
    // example, frame 10 after 128 rendered frames is stored as 138.
    const Timed timed{m_now + frame, testmidi::midiEvent(0, status, data1, data2)};
    // Keep the queue in time order; equal times keep their order.
    auto at = std::upper_bound(m_queue.begin(), m_queue.end(), timed.frame,
                               [](int64_t f, const Timed& t) { return f < t.frame; });
    m_queue.insert(at, timed);
}

Stereo EngineHarness::render(int64_t frames, int block)
{
    Stereo out;
    out.left.resize(static_cast<size_t>(frames));
    out.right.resize(static_cast<size_t>(frames));
    EventList list;
    int64_t done = 0;
    while (done < frames)
    {
        // The last block may be short. For example, 100 frames at block 64 render as 64 and then
        // 36.
        const int n = static_cast<int>(std::min<int64_t>(block, frames - done));
        list.numEvents = 0;
        size_t used = 0;
        // This takes only messages due before this block ends, and at most the 512 that EventList
        // holds. The rest stay queued for later blocks.
        while (used < m_queue.size() && m_queue[used].frame < m_now + n && list.numEvents < 512)
        {
            Timed& timed = m_queue[used++];
            // The offset is relative to the block's start. A message left over from an earlier
            // block by the 512 limit has a past time, and it is clamped to offset 0.
            timed.event.deltaFrames = static_cast<int32_t>(std::max<int64_t>(0, timed.frame - m_now));
            // These pointers point into m_queue. They stay valid through processReplacing because
            // the consumed entries are erased only afterwards.
            list.events[list.numEvents++] = reinterpret_cast<VstEvent*>(&timed.event);
        }
        synth.processEvents(list.get());
        float* outputs[2] = {out.left.data() + done, out.right.data() + done};
        synth.processReplacing(nullptr, outputs, n);
        m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<long>(used));
        m_now += n;
        done += n;
    }
    return out;
}

void clampRange(const std::vector<float>& x, size_t& from, size_t& to)
{
    // A range past the end is cut at x.size(). A from beyond to yields an empty range. For
    // example, from 10 and to 5 both become 5.
    to = std::min(to, x.size());
    from = std::min(from, to);
}

namespace
{
/** Mean of x (or of its squares) over the range. */
double average(const std::vector<float>& x, size_t from, size_t to, bool squares)
{
    clampRange(x, from, to);
    // An empty range returns 0 instead of dividing by zero.
    if (to == from)
        return 0.0;
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += squares ? double(x[i]) * x[i] : double(x[i]);
    return sum / double(to - from);
}
} // namespace

double rms(const std::vector<float>& x, size_t from, size_t to)
{
    return std::sqrt(average(x, from, to, true));
}

double mean(const std::vector<float>& x, size_t from, size_t to)
{
    return average(x, from, to, false);
}

float peak(const std::vector<float>& x, size_t from, size_t to)
{
    clampRange(x, from, to);
    float p = 0.0f;
    for (size_t i = from; i < to; ++i)
        p = std::max(p, std::fabs(x[i]));
    return p;
}

double keyFrequency(double key)
{
    // Each key multiplies the frequency by the same ratio. Key 69 gives about 440 Hz, as the host
    // test expects for A4.
    return 8.175798915636872 * std::pow(1.059463094359, key);
}

double zeroCrossingFrequency(const std::vector<float>& x, double rate, size_t from, size_t to)
{
    clampRange(x, from, to);
    // The mean is subtracted so that a DC offset does not move the crossings.
    const double offset = mean(x, from, to);
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
    {
        const double a = x[i - 1] - offset, b = x[i] - offset;
        if (a < 0.0 && b >= 0.0)
        {
            // Linear interpolation between the two samples gives the crossing point. For example,
            // with a = -0.2 and b = 0.6 the crossing lies 0.25 of a sample after i - 1.
            const double at = double(i - 1) + a / (a - b);
            if (first < 0.0)
                first = at;
            else
                ++crossings;
            last = at;
        }
    }
    // The first crossing only starts the timing, and each later crossing adds one period. For
    // example, three periods over 300 samples at 44100 Hz give 441 Hz. With fewer than two
    // crossings the result is 0.
    return crossings > 0 ? crossings * rate / (last - first) : 0.0;
}

double toneLevel(const std::vector<float>& x, double rate, double hz, size_t from, size_t to)
{
    clampRange(x, from, to);
    const size_t n = to - from;
    if (n < 2)
        return 0.0;
    const double w = 2.0 * M_PI * hz / rate;
    double re = 0.0, im = 0.0, windowSum = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        // The Hann window spans all n samples symmetrically, using n - 1 in the denominator.
        const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(n - 1));
        re += hann * x[from + i] * std::cos(w * double(i));
        im -= hann * x[from + i] * std::sin(w * double(i));
        windowSum += hann;
    }
    // Dividing by the window's sum removes its gain. The factor 2 restores the half of a real
    // sine's amplitude that lies at the negative frequency, so a full-scale sine at hz gives 1.
    return 2.0 * std::sqrt(re * re + im * im) / windowSum;
}

float largestStep(const std::vector<float>& x, size_t from, size_t to)
{
    clampRange(x, from, to);
    float step = 0.0f;
    for (size_t i = from + 1; i < to; ++i)
        step = std::max(step, std::fabs(x[i] - x[i - 1]));
    return step;
}

size_t endOfSound(const std::vector<float>& x, float threshold)
{
    // The scan runs backwards, so the first loud sample found is the last one in time. An empty or
    // entirely quiet signal gives 0.
    for (size_t i = x.size(); i > 0; --i)
        if (std::fabs(x[i - 1]) > threshold)
            return i;
    return 0;
}
