// The dry/wet blend while the oversamplers run: the dry copy must agree with the wet path in phase,
// or a blend combs the top of the band, and moving the blend must not click.

#include "support/ChainTestHelpers.h"
#include "support/DspTestTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace testing_support;

namespace
{
    constexpr int blockSize = 512;

    /** The chain's response to a small impulse, taken after the settings have settled. */
    std::vector<double> impulseResponse (double rate, bool hammer, float mix, bool oversampling = true)
    {
        PluginProcessor p;
        setParameter (p, ControlIds::oversampling, oversampling ? 1.0f : 0.0f);
        setParameter (p, ControlIds::hammerActive, hammer ? 1.0f : 0.0f);
        setParameter (p, ControlIds::mix, mix);
        p.prepareToPlay (rate, blockSize);

        juce::AudioBuffer<double> settle (2, 8192);
        settle.clear();
        processInBlocks (p, settle, blockSize);

        constexpr int length = 32768;
        juce::AudioBuffer<double> h (2, length);
        h.clear();
        h.setSample (0, 0, 0.25);
        h.setSample (1, 0, 0.25);
        processInBlocks (p, h, blockSize);

        std::vector<double> out ((size_t) length);
        for (int i = 0; i < length; ++i)
            out[(size_t) i] = h.getSample (0, i) / 0.25;
        return out;
    }

    double largestStep (const juce::AudioBuffer<double>& b, int from, int to)
    {
        double largest = 0.0;
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = juce::jmax (1, from); i < to; ++i)
                largest = juce::jmax (largest, std::abs (b.getSample (ch, i) - b.getSample (ch, i - 1)));
        return largest;
    }
}

TEST (OversampledMix, BlendsStayWithinOneDecibelOfTheProcessedSignal)
{
    DeterministicDrift drift;

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const bool hammer : { false, true })
        {
            const auto wet = impulseResponse (rate, hammer, 0.0f);

            for (const float mix : { 25.0f, 50.0f, 75.0f })
            {
                SCOPED_TRACE (juce::String (rate) + (hammer ? " OS + Hammer, mix " : " OS, mix ") + juce::String (mix));
                const auto blend = impulseResponse (rate, hammer, mix);

                // The Hammer section's transformer filters (a high-pass at 23 Hz, a bell at 18 Hz) turn
                // the wet phase at the very bottom, so there any blend with the dry signal dips a few
                // dB, with or without oversampling; there the oversampling must not add to it.
                const auto lowest = hammer ? 40.0 : 20.0;
                const auto plainBlend = hammer ? impulseResponse (rate, hammer, mix, false) : std::vector<double>();

                for (double f = 20.0; f <= 20000.0; f *= 1.1)
                {
                    if (f >= lowest)
                    {
                        const auto difference = dsptest::gainDbAt (blend, f, rate) - dsptest::gainDbAt (wet, f, rate);
                        ASSERT_LT (std::abs (difference), 1.0) << f << " Hz";
                    }
                    else
                    {
                        const auto difference = dsptest::gainDbAt (blend, f, rate) - dsptest::gainDbAt (plainBlend, f, rate);
                        ASSERT_LT (std::abs (difference), 0.5) << f << " Hz, against the blend without oversampling";
                    }
                }
            }
        }
}

TEST (OversampledMix, SweepingTheMixWhileAudioRunsDoesNotClick)
{
    DeterministicDrift drift;

    for (const bool hammer : { false, true })
    {
        SCOPED_TRACE (hammer ? "OS + Hammer" : "OS");
        constexpr double rate = 44100.0;
        constexpr int block = 64, sweepBlocks = 101, settleBlocks = 100;
        PluginProcessor p;
        setParameter (p, ControlIds::oversampling, 1.0f);
        setParameter (p, ControlIds::hammerActive, hammer ? 1.0f : 0.0f);
        p.prepareToPlay (rate, block);

        // A high sine, where dry and wet used to disagree most, with a low one under it.
        constexpr int total = (2 * settleBlocks + sweepBlocks) * block;
        juce::AudioBuffer<double> signal (2, total);
        for (int i = 0; i < total; ++i)
            for (int ch = 0; ch < 2; ++ch)
                signal.setSample (ch, i, 0.4 * std::sin (juce::MathConstants<double>::twoPi * 12000.0 * i / rate)
                                           + 0.2 * std::sin (juce::MathConstants<double>::twoPi * 300.0 * i / rate));

        juce::MidiBuffer midi;
        for (int b = 0; b < total / block; ++b)
        {
            const auto sweepStep = b - settleBlocks;
            if (sweepStep >= 0 && sweepStep < sweepBlocks)
                setParameter (p, ControlIds::mix, (float) sweepStep);

            juce::AudioBuffer<double> chunk (signal.getArrayOfWritePointers(), 2, b * block, block);
            p.processBlock (chunk, midi);
        }

        const auto settledWet = largestStep (signal, settleBlocks * block / 2, settleBlocks * block);
        const auto sweep = largestStep (signal, settleBlocks * block, (settleBlocks + sweepBlocks) * block);
        const auto settledDry = largestStep (signal, (settleBlocks + sweepBlocks) * block + 4096, total);
        EXPECT_LE (sweep, 1.01 * juce::jmax (settledWet, settledDry));
    }
}
