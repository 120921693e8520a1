#pragma once

// Small helpers for tests that drive the processor's audio path directly.

#include "engine/PluginProcessor.h"
#include "support/AudioChecks.h"
#include "engine/dsp/Tolerance.h"

#include <cmath>

namespace testing_support
{
    inline void setParameter (PluginProcessor& p, const char* id, float plain)
    {
        auto* param = p.getValueTreeState().getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
    }

    /** Every tolerance draw 0 and a clock that stands still: the "main" chain repeats exactly. */
    struct DeterministicDrift
    {
        DeterministicDrift()
        {
            DriftSource::setRandomSource ([] (int) noexcept { return 0; });
            DriftSource::setClock ([]() noexcept { return (juce::uint32) 1000000; });
        }

        ~DeterministicDrift()
        {
            DriftSource::setRandomSource (nullptr);
            DriftSource::setClock (nullptr);
        }
    };

    inline juce::AudioBuffer<double> noise (int channels, int samples, juce::int64 seed = 1)
    {
        juce::Random r (seed);
        juce::AudioBuffer<double> b (channels, samples);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < samples; ++i)
                b.setSample (ch, i, (r.nextDouble() * 2.0 - 1.0) * 0.5);
        return b;
    }

    /** Runs the buffer through the processor in blocks of `blockSize` (double precision). */
    inline void processInBlocks (PluginProcessor& p, juce::AudioBuffer<double>& buffer, int blockSize)
    {
        juce::MidiBuffer midi;
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const auto n = juce::jmin (blockSize, buffer.getNumSamples() - start);
            juce::AudioBuffer<double> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
            p.processBlock (block, midi);
        }
    }
}
