#pragma once

// 2^exponent times oversampling of up to two channels by cascaded half-band stages, each a
// polyphase pair of first-order all-pass chains (the design of juce::dsp::Oversampling with
// filterHalfBandPolyphaseIIR at maximum quality, without the integer-latency delay). It gives the
// same samples as that class: every stage does the same operations in the same order, including
// the flush of tiny filter states to zero after each block. What differs is only how: both channels
// run in step, each one lane of an SSE2 vector, with the filter states in registers for the block
// rather than in a buffer per channel.
//
// Construction and initProcessing on the prepare thread (they allocate); the rest on the thread
// that runs the chain, allocation-free for blocks up to the prepared size.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <vector>

class HalfBandOversampler
{
public:
    /** Exponent 0 to 3; 0 is the rate itself (the block passes through a copy). */
    explicit HalfBandOversampler (int exponent);

    /** Prepare thread: room for blocks of up to maximumBlockSize samples at the base rate. */
    void initProcessing (size_t maximumBlockSize);

    /** Silence in every filter and buffer. */
    void reset() noexcept;

    /** The block (1 or 2 channels) up to the oversampled rate; the result is this object's buffer of
        the last stage, to be processed in place and handed back through processSamplesDown. */
    juce::dsp::AudioBlock<double> processSamplesUp (const juce::dsp::AudioBlock<const double>& input) noexcept;

    /** The oversampled buffer back down to the base rate, into the block. */
    void processSamplesDown (juce::dsp::AudioBlock<double>& output) noexcept;

    /** The largest number of all-pass sections in one path of one direction of a stage. */
    static constexpr int maxSections = 12;

private:
    struct Path
    {
        int numSections = 0;                        // the direct path's (the longer half) first, then the delayed path's
        double coefficients[maxSections] {};
        alignas (16) double states[maxSections][2] {};
    };

    struct Stage
    {
        Path up, down;
        alignas (16) double delayedDown[2] {};
        juce::AudioBuffer<double> buffer;           // this stage's output going up, 2 channels
    };

    static void upsample (Path& path, const double* left, const double* right, double* outLeft, double* outRight, int n) noexcept;
    static void downsample (Path& path, double* delayed, const double* left, const double* right, double* outLeft, double* outRight, int n) noexcept;
    static void flushTinyStates (Path& path) noexcept;

    std::vector<Stage> stages;
    juce::AudioBuffer<double> unchanged;            // exponent 0: the block's copy, handed back as it is
    int numPreparedSamples = 0;
};
