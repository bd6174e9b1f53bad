#pragma once

#include "Tavo.h"

#include <array>

/**
 * Renders up to four reed voices side by side, one voice per lane of a four-float vector (SSE2
 * on x86; elsewhere the lanes run one after the other through Tavo::tickpoly). Each lane's
 * output and the voice it leaves behind are those of the same number of Tavo::tickpoly calls
 * with the four depth setters applied after each one, as the engine's render does.
 *
 * Use per run: setLane for the lanes wanted, setDepths for every sample of each lane (the lane
 * renders as many samples as it got depths), then render, which empties the lanes again.
 * Every call is for the audio thread; nothing allocates. Between setLane and render the voices
 * must not be changed from elsewhere.
 */
class TavoQuad
{
  public:
    static constexpr int kLanes = 4;
    static constexpr int kMaxFrames = 64; // samples per run

    TavoQuad();

    /** Lane (0..3) renders `voice` into `output` (room for kMaxFrames samples) at the next render. */
    void setLane(int lane, Tavo* voice, float* output);

    /**
     * The depths the lane's voice takes after its sample n (0..kMaxFrames - 1), given like
     * setToneA, setToneB, setToneX and setToneY: scaled by the key's brightness, tiny modulator
     * depths gated to 0. The lane renders samples 0..n.
     */
    void setDepths(int lane, int n, float a, float b, float x, float y)
    {
        const auto l = static_cast<size_t>(lane);
        const float scale = m_scale[l];
        Row& row = m_rows[static_cast<size_t>(n) + 1];
        row.a[l] = a * scale;
        row.b[l] = b * scale;
        row.x[l] = Tavo::gatedDepth(x * scale);
        row.y[l] = Tavo::gatedDepth(y * scale);
        m_frames[l] = n + 1;
    }

    /** Renders every lane, advances its voice and empties the lanes. */
    void render();

  private:
    /** The four depths of the four lanes for one sample. */
    struct Row
    {
        alignas(16) float a[kLanes];
        alignas(16) float b[kLanes];
        alignas(16) float x[kLanes];
        alignas(16) float y[kLanes];
    };

    void renderLanes();
    void renderVector();
    /** The comb of each voice over the summed carriers in m_sums. */
    void runCombs();

    std::array<Tavo*, kLanes> m_voices{};
    std::array<TavoRenderState*, kLanes> m_states{}; // the lanes' voices' render state
    std::array<float*, kLanes> m_outputs{};
    std::array<int, kLanes> m_frames{};     // samples to render per lane
    std::array<float, kLanes> m_scale{};    // brightness factor of each lane's key
    std::array<Row, kMaxFrames + 1> m_rows; // row n + 1: depths after sample n; row 0: the voices' own
    alignas(16) std::array<float, kMaxFrames * kLanes> m_sums{}; // carriers 1 + 4 per sample and lane
};
