/*
 * Blends a processed signal held in an internal buffer with the dry signal passed to process,
 * which also receives the result. A new proportion waits in an atomic until the next process call
 * glides to it, or a snap takes it at once. A sample count since the proportion became 1 tells
 * isFullyWet when the glide has ended.
 */
#include "engine/dsp/MixStage.h"

#include <cmath>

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
    // Whole samples in 50 ms: 2400 at 48 kHz.
    glideSamples = (int) std::floor (spec.sampleRate * 0.05);
    snapToPendingWet();
}

void MixStage::snapToPendingWet() noexcept
{
    appliedWet = pendingWet.load();
    mixer.setWetMixProportion (appliedWet);
    mixer.reset();   // the mixer's own smoothing starts at the proportion just set
    // A snap leaves no glide to wait out, so the count starts full.
    samplesFullyWet = glideSamples;
}

bool MixStage::isFullyWet() const noexcept
{
    return appliedWet == 1.0f && pendingWet.load() == 1.0f && samplesFullyWet >= glideSamples;
}

void MixStage::process (juce::AudioBuffer<double>& dry) noexcept
{
    if (const auto wet = pendingWet.load(); wet != appliedWet)
    {
        appliedWet = wet;
        mixer.setWetMixProportion (wet);
        samplesFullyWet = 0;
    }

    const auto channels = (size_t) juce::jmin (dry.getNumChannels(), wetBuffer.getNumChannels());
    const auto samples = (size_t) juce::jmin (dry.getNumSamples(), wetBuffer.getNumSamples());

    juce::dsp::AudioBlock<double> dryBlock (dry.getArrayOfWritePointers(), channels, samples);
    juce::dsp::AudioBlock<double> wetBlock (wetBuffer.getArrayOfWritePointers(), channels, samples);

    mixer.pushDrySamples (dryBlock);
    mixer.mixWetSamples (wetBlock);
    dryBlock.copyFrom (wetBlock);

    // Capped at the glide length, so the count cannot overflow.
    if (appliedWet == 1.0f)
        samplesFullyWet = juce::jmin (glideSamples, samplesFullyWet + (int) samples);
}
