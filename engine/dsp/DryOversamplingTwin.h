#pragma once

// The dry copy's half of the oversampling: the dry copy passes what the wet path's oversamplers do
// to a signal when nothing runs inside them, one up/down pair for each oversampler the wet path
// passes. The half-band IIR oversamplers are not linear phase, so an integer delay cannot line the
// dry copy up with the wet path near the top of the band, and a blend of the two would comb.
//
// A pair with nothing inside is a fixed all-pass filter: its impulse response is taken from real
// pairs once, at construction, and applied as a convolution, up to where the response has decayed
// below 1e-10 (about -200 dB; 240 to 400 samples). That costs a third of running the pairs.
//
// Also the one place that knows the whole-sample delay of the pairs, which the chain reports to
// the host. Construction and prepare on the prepare thread (they allocate); the rest on the thread
// that runs the chain, allocation-free.

#include "engine/dsp/HalfBandOversampler.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>
#include <vector>

class DryOversamplingTwin
{
public:
    static constexpr int numExponents = 4;
    static constexpr int maxPairs = 2;

    DryOversamplingTwin();

    /** Prepare thread: room for blocks of up to blockSize samples, cleared. */
    void prepare (int blockSize);

    /** Clears the history; the next block starts from silence. */
    void reset() noexcept;

    /** Chain thread: the first two channels of the block through `pairs` (0 to 2) up/down pairs of
        2^exponent oversampling, in place. After a change of exponent or pairs, or a block that rested,
        it starts from silence. */
    void process (juce::AudioBuffer<double>& block, int exponent, int pairs) noexcept;

    /** Chain thread: the dry copy is not heard in this block; the next one starts from silence. */
    void rest() noexcept   { running = false; }

    /** The integer delay that best lines a white-spectrum input up with its passage through `pairs`
        pairs: the largest sample of their impulse response, which is also where the cross-correlation
        of output and input peaks. 0 for exponent 0 or no pairs. */
    int delayOf (int exponent, int pairs) const noexcept;

    /** The pairs' oversampler design, shared with the wet path's oversamplers. */
    static std::unique_ptr<HalfBandOversampler> makeOversampler (int exponent);

    /** out[i] = sum of reversedKernel[j] x history[i + j] over j < taps, for i < n. */
    static void convolve (const double* history, const double* reversedKernel, int taps, double* out, int n) noexcept;

private:
    static constexpr int maxChannels = 2;

    std::array<std::array<std::vector<double>, maxPairs + 1>, numExponents> reversedResponses;
    std::array<std::array<int, maxPairs + 1>, numExponents> delays {};
    int longestResponse = 1;
    std::array<std::vector<double>, maxChannels> history;
    bool running = false;
    int runningExponent = -1, runningPairs = 0;
};
