#include "engine/ResponseMeasurement.h"

void ResponseMeasurement::prepare (double sampleRate, int blockSize, SubProcessor& measuringChain)
{
    const juce::ScopedLock scoped (lock);
    irProcessor.prepare ({ sampleRate, (juce::uint32) blockSize, 1 });

    // The measuring chain always runs over one whole measuring buffer, so it is prepared for that
    // length even when the host's blocks are shorter.
    const auto measuringBlock = juce::jmax (blockSize, IRProcessor::fftSize);
    measuringChain.prepare ({ sampleRate, (juce::uint32) measuringBlock, 1 });

    // Each measurement starts from silence with every setting in place, so the same settings
    // always draw the same curve, however often and however soon after a prepare they are measured.
    irProcessor.setProcessingFunction ([&measuringChain] (juce::AudioBuffer<double>& buffer)
    {
        measuringChain.reset();
        measuringChain.process (buffer);
    });
}

void ResponseMeasurement::reset (SubProcessor& measuringChain) noexcept
{
    const juce::ScopedTryLock measuring (lock);
    if (measuring.isLocked())
        measuringChain.reset();
}

void ResponseMeasurement::markDirty() noexcept
{
    if (irProcessor.isReady())
        dirty.exchange (true);
}

bool ResponseMeasurement::onLatencyTimer()
{
    if (dirty.exchange (false))
    {
        if (irProcessor.isReady())
        {
            const juce::ScopedLock scoped (lock);
            irProcessor.measure();
        }
        else
        {
            // Not measurable yet (no prepareToPlay): keep the request for a later tick.
            dirty.exchange (true);
        }
    }

    return repeatRequested.exchange (false);
}

bool ResponseMeasurement::onRepeatTimer()
{
    if (irProcessor.isReady())
    {
        const juce::ScopedLock scoped (lock);
        irProcessor.measure();
    }

    return countdown.fetch_sub (1) <= 1;
}
