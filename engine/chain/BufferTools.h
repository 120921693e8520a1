#pragma once

// Small buffer operations the chain's sections share. Allocation-free; the thread that runs the chain.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace chain
{
    inline float decibelsToGain (float dB) noexcept
    {
        return dB <= -100.0f ? 0.0f : std::pow (10.0f, 0.05f * dB);
    }

    inline void multiply (juce::AudioBuffer<double>& buffer, double gain) noexcept
    {
        if (buffer.hasBeenCleared())
            return;

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            juce::FloatVectorOperations::multiply (buffer.getWritePointer (ch), gain, buffer.getNumSamples());
    }

    /** `destination` takes the source's shape and samples, keeping its allocation (prepared size). */
    inline void copyInto (juce::AudioBuffer<double>& destination, const juce::AudioBuffer<double>& source) noexcept
    {
        destination.setSize (source.getNumChannels(), source.getNumSamples(), false, false, true);
        for (int ch = 0; ch < source.getNumChannels(); ++ch)
            destination.copyFrom (ch, 0, source, ch, 0, source.getNumSamples());
    }

    /** A plain buffer view of (part of) an oversampled block, for stages that take buffers. */
    inline juce::AudioBuffer<double> viewOf (juce::dsp::AudioBlock<double>& block, int numChannels) noexcept
    {
        double* channels[2] = { block.getChannelPointer (0),
                                numChannels > 1 ? block.getChannelPointer (1) : nullptr };
        return { channels, numChannels, (int) block.getNumSamples() };
    }

    /** A JUCE filter over a whole buffer, in place. */
    template <typename Filter>
    void runInPlace (Filter& filter, juce::AudioBuffer<double>& buffer) noexcept
    {
        juce::dsp::AudioBlock<double> block (buffer);
        filter.process (juce::dsp::ProcessContextReplacing<double> (block));
    }
}
