/*
 * Finishes the chain's signal: it applies the main gain, blends the processed block with a dry
 * copy, then applies trim and polarity. In a block whose mix is enabled, takeDry must fill
 * dryBuffer before finish blends into that same buffer. processBypass goes round all of this with
 * a delay line of its own. The level and polarity settings arrive through atomics, read once per
 * call.
 */
#include "engine/chain/OutputSection.h"

#include "engine/chain/BufferTools.h"

OutputSection::OutputSection()
{
    mixStage = std::make_unique<MixStage>();
    // The 500 samples hold only until prepare, which resizes both lines to one second.
    dryDelay = std::make_unique<CompensationDelayLine> (500);
    bypassDelay = std::make_unique<CompensationDelayLine> (500);
}

void OutputSection::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto channels = (int) spec.numChannels;
    const auto blockSize = (int) spec.maximumBlockSize;
    bypassBuffer.setSize (channels, blockSize);
    dryBuffer.setSize (channels, blockSize);

    dryDelay->prepare (spec);
    bypassDelay->prepare (spec);
    dryTwin.prepare (blockSize);
    mixStage->prepare (spec);
}

void OutputSection::reset() noexcept
{
    dryDelay->reset();
    bypassDelay->reset();
    dryTwin.reset();
    mixStage->reset();
}

void OutputSection::setLatency (int samples)
{
    // The dry copy passes the same oversampler pairs as the wet path, which delay it as much.
    dryDelay->setDelay (0, -1);
    bypassDelay->setDelay (samples, -1);
}

void OutputSection::applyPendingSettings (bool settle) noexcept
{
    if (settle)
        mixStage->snapToPendingWet();
}

void OutputSection::takeDry (const juce::AudioBuffer<double>& input, int exponent, int pairs) noexcept
{
    chain::copyInto (dryBuffer, input);
    dryTwin.process (dryBuffer, exponent, pairs);
    // At a delay of 0 on both channels the line would give back its input, so the pass is skipped.
    if (dryDelay->getDelay (0) != 0 || dryDelay->getDelay (1) != 0)
        dryDelay->process (dryBuffer);
}

void OutputSection::processBypass (juce::AudioBuffer<double>& block) noexcept
{
    // The pairs miss this block, so resting makes the next takeDry start from silence instead of
    // joining onto old history.
    dryTwin.rest();
    chain::copyInto (bypassBuffer, block);
    bypassDelay->process (bypassBuffer);
    for (int ch = 0; ch < block.getNumChannels(); ++ch)
        block.copyFrom (ch, 0, bypassBuffer, ch, 0, block.getNumSamples());
}

void OutputSection::applyMainOut (juce::AudioBuffer<double>& block) noexcept
{
    chain::multiply (block, (double) chain::decibelsToGain (mainOutDb.load()));
}

void OutputSection::finish (juce::AudioBuffer<double>& processed, juce::AudioBuffer<double>& destination,
                            bool mixing, bool mixEnabled) noexcept
{
    auto* output = &processed;
    if (mixing)
    {
        chain::copyInto (mixStage->getWetBuffer(), processed);
        if (mixEnabled)
        {
            mixStage->process (dryBuffer);
        }
        else
        {
            // The processed signal stands on both sides of the mix here, so the stage's shaping is
            // kept without the dry copy; the result moves to dryBuffer because output points
            // there.
            mixStage->process (processed);
            chain::copyInto (dryBuffer, processed);
        }
        output = &dryBuffer;
    }
    // Otherwise the mix is the processed signal alone (wet x 1 + dry x 0), so it is left as it is.

    for (int ch = 0; ch < destination.getNumChannels(); ++ch)
        destination.copyFrom (ch, 0, *output, ch, 0, destination.getNumSamples());

    chain::multiply (destination, (double) chain::decibelsToGain (trimOutDb.load()));

    if (polarityInverted.load())
        chain::multiply (destination, -1.0);
}
