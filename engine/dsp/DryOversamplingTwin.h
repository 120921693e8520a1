#pragma once

// The dry copy's half of the oversampling: for each oversampler the wet path passes, the dry copy
// passes an identical up/down pair with nothing in between. The half-band IIR oversamplers are not
// linear phase, so an integer delay cannot line the dry copy up with the wet path near the top of
// the band, and a blend of the two would comb; through the same filters it has the same phase.
//
// Also the one place that knows the whole-sample delay of the pairs, which the chain reports to
// the host. Construction and prepare on the prepare thread (they allocate); the rest on the thread
// that runs the chain, allocation-free.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>

class DryOversamplingTwin
{
public:
    static constexpr int numExponents = 4;
    static constexpr int maxPairs = 2;

    DryOversamplingTwin();

    /** Prepare thread: the pairs for blocks of up to blockSize samples, cleared. */
    void prepare (int blockSize);

    /** Clears every pair; the next block starts from silence. */
    void reset() noexcept;

    /** Chain thread: the block through `pairs` (0 to 2) up/down pairs of 2^exponent oversampling,
        in place. A pair that did not run in the block before starts from silence. */
    void process (juce::AudioBuffer<double>& block, int exponent, int pairs) noexcept;

    /** Chain thread: the dry copy is not heard in this block; the pairs rest (and restart cleared). */
    void rest() noexcept   { running = false; }

    /** The integer delay that best lines a white-spectrum input up with its passage through `pairs`
        pairs: the largest sample of their impulse response, which is also where the cross-correlation
        of output and input peaks. 0 for exponent 0 or no pairs. */
    int delayOf (int exponent, int pairs) const noexcept;

    /** The pairs' oversampler design, shared with the wet path's oversamplers. */
    static std::unique_ptr<juce::dsp::Oversampling<double>> makeOversampler (int exponent);

private:
    std::array<std::array<std::unique_ptr<juce::dsp::Oversampling<double>>, maxPairs>, numExponents> pairs;
    std::array<std::array<int, maxPairs + 1>, numExponents> delays {};
    bool running = false;
    int runningExponent = -1, runningPairs = 0;
};
