#pragma once

// The chain's output: Main Out before the Hammer section, and at the end the dry/wet mix, Trim Out
// and polarity; with them the dry copy (through the same oversampler pairs as the wet path, so that
// a blend cannot comb) and the delay that keeps the chain's own bypass in time with the latency.
//
// Threads: the setters record targets on any thread; setLatency under the chain's oversampling
// lock; prepare on the prepare thread; the rest on the thread that runs the chain.

#include "engine/dsp/CompensationDelayLine.h"
#include "engine/dsp/DryOversamplingTwin.h"
#include "engine/dsp/MixStage.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>

class OutputSection
{
public:
    OutputSection();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    // Any thread.
    void setMix (float percentDry) noexcept         { mixStage->setWetProportion (1.0f - percentDry / 100.0f); }
    void setMainOut (float decibels) noexcept       { mainOutDb = decibels; }
    void setTrimOut (float decibels) noexcept       { trimOutDb = decibels; }
    void setPolarity (bool inverted) noexcept       { polarityInverted = inverted; }

    /** The whole-sample delay of `pairs` oversampler pairs at the exponent (see DryOversamplingTwin). */
    int delayOf (int exponent, int pairs) const noexcept   { return dryTwin.delayOf (exponent, pairs); }
    /** The latency the chain's own bypass is delayed by. */
    void setLatency (int samples);

    // Chain thread ----------------------------------------------------------------------------------
    void applyPendingSettings (bool settle) noexcept;

    /** Whether the mix lets a dry copy be heard (with the mix control enabled). */
    bool isDryHeard() const noexcept   { return ! mixStage->isFullyWet(); }

    /** The dry copy of the chain's input, through `pairs` pairs at the exponent; or none this block. */
    void takeDry (const juce::AudioBuffer<double>& input, int exponent, int pairs) noexcept;
    void restDry() noexcept   { dryTwin.rest(); }

    /** The chain's own bypass: the block delayed by the latency, the dry copy resting. */
    void processBypass (juce::AudioBuffer<double>& block) noexcept;
    /** The host's bypass: the block delayed by the latency. */
    void delayByLatency (juce::AudioBuffer<double>& block) noexcept   { bypassDelay->process (block); }

    void applyMainOut (juce::AudioBuffer<double>& block) noexcept;

    /** The processed block into `destination` through the mix (`mixing`: with the dry copy when
        `mixEnabled`, else as the mix alone would shape it), then Trim Out and polarity. */
    void finish (juce::AudioBuffer<double>& processed, juce::AudioBuffer<double>& destination, bool mixing,
                 bool mixEnabled) noexcept;

private:
    std::unique_ptr<MixStage> mixStage;
    DryOversamplingTwin dryTwin;
    std::unique_ptr<CompensationDelayLine> dryDelay, bypassDelay;
    juce::AudioBuffer<double> bypassBuffer, dryBuffer;

    std::atomic<float> mainOutDb { 0.0f }, trimOutDb { 0.0f };
    std::atomic<bool> polarityInverted { false };
};
