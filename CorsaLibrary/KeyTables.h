#pragma once

class FilterOneP;
class Random;

/**
 * The engine's precomputed sound tables: the two key clicks, the breath noise and the
 * level of every key. Built once at set-up, in the order recorded click, key level,
 * synthesized click, breath noise (the last two share the noise filter's state and the
 * generator's sequence, so the order matters); the render only reads them.
 */

constexpr int kClickTableSize = 3463; // both click tables; the last entries are 0
constexpr int kBreathNoiseSize = 16384;
constexpr int kKeyLevelSize = 128; // one level per MIDI key

/** The recorded click (generated source data): peak 1.0, silent from entry 3459. */
extern const float kRecordedClick[kClickTableSize];

/** Copies the recorded click into out (kClickTableSize floats). */
void createRecordedClick(float* out);

/** Output level per MIDI key into out (kKeyLevelSize floats): 1.0 at key 0, 0.998 at
 * keys 47-48, 0.689 at key 83, 0.2 at key 127, straight lines between. */
void createKeyLevel(float* out);

/**
 * The synthesized click into out (kClickTableSize floats): a 440 Hz tone (at 44.1 kHz)
 * plus noise through noiseFilter (the 930 Hz high-pass, type 1), then through
 * shapeFilter, a low-pass (type 0) swept from 195 Hz up to 1170 Hz and back, with a
 * 200-sample fade-in and a fade-out that ends at entry 510. Entries from 510 on are 0.
 * sampleRate is the engine's rate at set-up (the tone's frequency scales with it).
 * Both filters run all kClickTableSize steps and are left in their final state.
 */
void createSynthClick(float* out, FilterOneP& noiseFilter, FilterOneP& shapeFilter, Random& random,
                      double sampleRate);

/**
 * The breath noise into out (kBreathNoiseSize floats): uniform noise through
 * noiseFilter (930 Hz high-pass, continuing from its state after the click) and
 * lowPass (set here to 1820 Hz; a type 0 one-pole), scaled by 1.8.
 */
void createBreathNoise(float* out, FilterOneP& noiseFilter, FilterOneP& lowPass, Random& random);
