/*
 * Passes a block through a peak filter and then a saturating input stage, which runs directly or
 * between the up and down steps of one of four oversamplers. Voicing sets the stage's amounts;
 * setTremor sets the peak for both channels alike.
 */
#include "engine/chain/InputSection.h"

#include "engine/chain/BufferTools.h"
#include "engine/dsp/DryOversamplingTwin.h"

InputSection::InputSection (stk::DSPContext& context)
    : inputStage (context)
{
    for (int e = 0; e < numOversamplingExponents; ++e)
    {
        oversamplers[(size_t) e] = DryOversamplingTwin::makeOversampler (e);
        oversamplers[(size_t) e]->reset();
    }
}

void InputSection::prepare (const juce::dsp::ProcessSpec& spec, float voicingMinimum, bool isMain)
{
    tremorFilter.prepare (spec);
    inputStage.prepare (spec, voicingMinimum);

    for (auto& os : oversamplers)
    {
        os->initProcessing ((size_t) spec.maximumBlockSize);
        os->reset();
    }

    if (! isMain)
        tremorFilter.setRampsEnabled (false);   // the measuring chain shows every setting at once
}

void InputSection::reset() noexcept
{
    tremorFilter.reset();
    inputStage.reset();
    for (auto& os : oversamplers)
        os->reset();
}

void InputSection::setVoicing (float v, float voicingMaximum) noexcept
{
    inputStage.voicingSaturator.setVoicing (v);
    // Rises linearly from 0.0005 to 0.05 at the maximum: half the maximum gives 0.02525. Zero or
    // negative voicing holds the floor and skips the division.
    inputStage.drivePair.setAmount (v > 0.0f ? v * 0.0495f / voicingMaximum + 0.0005f : 0.0005f);
}

void InputSection::setTremor (float frequency, float gain, float q) noexcept
{
    tremorFilter.setFrequency (frequency, frequency);
    tremorFilter.setGain (gain, gain);
    tremorFilter.setQ (q, q);
}

void InputSection::applyPendingSettings (bool settle) noexcept
{
    if (settle)
    {
        // The ramps stay off until endSettling, so that call must follow the settled block.
        tremorFilter.setRampsEnabled (false);
        inputStage.reset();
    }
}

void InputSection::process (juce::AudioBuffer<double>& block, bool tremorOn, bool voicingOn, bool oversampled,
                            int exponent) noexcept
{
    if (tremorOn)
        tremorFilter.process (block);

    if (! oversampled)
    {
        if (voicingOn)
            inputStage.process (block);
        return;
    }

    auto& os = *oversamplers[(size_t) exponent];
    juce::dsp::AudioBlock<double> base (block);
    auto up = os.processSamplesUp (base);

    // With voicing off the block still goes up and down, so the oversampler's filtering and delay
    // remain in the path.
    if (voicingOn)
    {
        auto view = chain::viewOf (up, block.getNumChannels());
        inputStage.process (view);
    }

    os.processSamplesDown (base);
}
