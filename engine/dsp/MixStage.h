#pragma once

// The dry/wet mixer at the end of the "main" chain. The chain fills the wet buffer with the processed
// signal, then hands over the (latency-matched) dry signal; the mix is left in the dry buffer.

#include <juce_dsp/juce_dsp.h>

#include <atomic>

class MixStage
{
public:
    MixStage();

    /** Sizes the wet buffer and prepares the mixer (allocates). */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Any thread: 0 is fully dry, 1 fully processed; applied at the next block. */
    void setWetProportion (float wet) noexcept  { pendingWet.exchange (juce::jlimit (0.0f, 1.0f, wet)); }

    /** Chain thread: the wet mix proportion takes its pending value at once (no glide). */
    void snapToPendingWet() noexcept;

    /** The processed signal goes here first; the chain copies it in (no allocation within the size). */
    juce::AudioBuffer<double>& getWetBuffer() noexcept  { return wetBuffer; }

    /** Chain thread: mixes `dry` with the wet buffer and leaves the mix in `dry`. */
    void process (juce::AudioBuffer<double>& dry) noexcept;

    /** Chain thread: the mix is the wet signal alone, with no glide in progress or pending, so the
        dry signal contributes exactly nothing to the next block. */
    bool isFullyWet() const noexcept;

    /** Chain thread: the proportion takes its pending value with no glide; nothing else to clear. */
    void reset() noexcept  { snapToPendingWet(); }

private:
    juce::AudioBuffer<double> wetBuffer;
    juce::dsp::DryWetMixer<double> mixer;
    std::atomic<float> pendingWet { 1.0f };
    float appliedWet = -1.0f;
    int glideSamples = 0;           // the mixer's own glide: 50 ms
    int samplesFullyWet = 0;        // since the proportion last became 1
};
