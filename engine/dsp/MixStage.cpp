#include "engine/dsp/MixStage.h"

MixStage::MixStage()
    : wetBuffer (1, 4096)
{
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::linear);
    mixer.setWetLatency (0.0);
}

void MixStage::prepare (const juce::dsp::ProcessSpec& spec)
{
    wetBuffer.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize);
    wetBuffer.clear();
    mixer.prepare (spec);
    mixer.reset();
    snapToPendingWet();
}

void MixStage::snapToPendingWet() noexcept
{
    appliedWet = pendingWet.load();
    mixer.setWetMixProportion (appliedWet);
    mixer.reset();   // the mixer's own smoothing starts at the proportion just set
}

void MixStage::process (juce::AudioBuffer<double>& dry) noexcept
{
    if (const auto wet = pendingWet.load(); wet != appliedWet)
    {
        appliedWet = wet;
        mixer.setWetMixProportion (wet);
    }

    const auto channels = (size_t) juce::jmin (dry.getNumChannels(), wetBuffer.getNumChannels());
    const auto samples = (size_t) juce::jmin (dry.getNumSamples(), wetBuffer.getNumSamples());

    juce::dsp::AudioBlock<double> dryBlock (dry.getArrayOfWritePointers(), channels, samples);
    juce::dsp::AudioBlock<double> wetBlock (wetBuffer.getArrayOfWritePointers(), channels, samples);

    mixer.pushDrySamples (dryBlock);
    mixer.mixWetSamples (wetBlock);
    dryBlock.copyFrom (wetBlock);
}
