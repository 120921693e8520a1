#pragma once

// An independent rendering of what the chain's oversamplers do to a signal when nothing runs inside
// them: fresh JUCE half-band IIR oversamplers (maximum quality, no integer latency), up and straight
// back down. And the lag at which the cross-correlation of an output with its input peaks.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

namespace testing_support
{
    /** The exponent the chain oversamples by with "OS" on: 4x below 88.2 kHz, 2x up to 96 kHz. */
    inline int oversamplingExponent (double rate)
    {
        return rate < 88200.0 ? 2 : (rate <= 96000.0 ? 1 : 0);
    }

    /** The buffer in place through `pairs` up/down pairs of 2^exponent, in blocks of blockSize. */
    inline void throughOversamplerPairs (juce::AudioBuffer<double>& buffer, int exponent, int pairs, int blockSize = 512)
    {
        std::vector<std::unique_ptr<juce::dsp::Oversampling<double>>> chain;
        for (int p = 0; p < pairs; ++p)
        {
            chain.push_back (std::make_unique<juce::dsp::Oversampling<double>> (
                (size_t) buffer.getNumChannels(), (size_t) exponent,
                juce::dsp::Oversampling<double>::filterHalfBandPolyphaseIIR, true, false));
            chain.back()->initProcessing ((size_t) blockSize);
        }

        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const auto n = juce::jmin (blockSize, buffer.getNumSamples() - start);
            juce::dsp::AudioBlock<double> block (buffer.getArrayOfWritePointers(), (size_t) buffer.getNumChannels(),
                                                 (size_t) start, (size_t) n);
            for (auto& os : chain)
            {
                os->processSamplesUp (block);
                os->processSamplesDown (block);
            }
        }
    }

    /** The lag 0 .. maxLag at which sum (output[i + lag] x input[i]) is largest. */
    template <typename Sample>
    int crossCorrelationPeak (const Sample* input, const Sample* output, int numSamples, int maxLag)
    {
        int best = 0;
        double bestSum = -1.0e300;

        for (int lag = 0; lag <= maxLag; ++lag)
        {
            double sum = 0.0;
            for (int i = 0; i + lag < numSamples; ++i)
                sum += (double) output[i + lag] * (double) input[i];

            if (sum > bestSum)
            {
                bestSum = sum;
                best = lag;
            }
        }

        return best;
    }
}
