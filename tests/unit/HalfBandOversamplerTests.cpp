// HalfBandOversampler must give the samples JUCE's half-band IIR oversampler (maximum quality, no
// integer latency) gives, bit for bit: the chain's latency, the dry copy's response and the sound
// were all measured with that one.

#include "engine/dsp/HalfBandOversampler.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
    struct Case { int exponent, channels; };

    /** Noise that ends in a long tail a million times quieter (the filter states then fall below the
        level that both flush to zero after a block). */
    juce::AudioBuffer<double> testSignal (int channels, int length)
    {
        juce::AudioBuffer<double> b (channels, length);
        juce::Random random (7);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < length; ++i)
                b.setSample (ch, i, (random.nextDouble() - 0.5) * (i < length / 2 ? 1.0 : 1.0e-6 * std::exp (-0.01 * (i - length / 2))));
        return b;
    }

    /** Runs the signal through up, a non-linear step at the high rate, down, in blocks of varying sizes. */
    template <typename Oversampler>
    void render (Oversampler& os, juce::AudioBuffer<double>& signal, int maxBlock)
    {
        const int sizes[] = { 1, 37, maxBlock, 100, 3, maxBlock - 1 };
        for (int start = 0, k = 0; start < signal.getNumSamples(); ++k)
        {
            const auto n = juce::jmin (sizes[k % 6], signal.getNumSamples() - start);
            juce::dsp::AudioBlock<double> block (signal.getArrayOfWritePointers(), (size_t) signal.getNumChannels(),
                                                 (size_t) start, (size_t) n);
            auto up = os.processSamplesUp (block);
            for (size_t ch = 0; ch < (size_t) signal.getNumChannels(); ++ch)
                for (size_t i = 0; i < up.getNumSamples(); ++i)
                    up.setSample ((int) ch, (int) i, std::tanh (2.0 * up.getSample ((int) ch, (int) i)));
            os.processSamplesDown (block);
            start += n;
        }
    }
}

TEST (HalfBandOversampler, GivesJuceOversamplersSamplesBitForBit)
{
    constexpr int maxBlock = 256, length = 6000;

    for (const auto c : { Case { 0, 2 }, Case { 1, 2 }, Case { 2, 2 }, Case { 3, 2 }, Case { 1, 1 }, Case { 2, 1 } })
    {
        SCOPED_TRACE (testing::Message() << "exponent " << c.exponent << ", channels " << c.channels);

        juce::dsp::Oversampling<double> reference ((size_t) c.channels, (size_t) c.exponent,
                                                   juce::dsp::Oversampling<double>::filterHalfBandPolyphaseIIR, true, false);
        reference.initProcessing (maxBlock);
        HalfBandOversampler ours (c.exponent);
        ours.initProcessing (maxBlock);

        auto expected = testSignal (c.channels, length);
        auto actual = expected;

        // Twice, with a reset between: the second pass must start from silence as a fresh one does.
        for (int pass = 0; pass < 2; ++pass)
        {
            render (reference, expected, maxBlock);
            render (ours, actual, maxBlock);
            reference.reset();
            ours.reset();

            int mismatches = 0;
            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < length; ++i)
                    mismatches += expected.getSample (ch, i) != actual.getSample (ch, i) ? 1 : 0;
            EXPECT_EQ (mismatches, 0) << "pass " << pass;
        }
    }
}
