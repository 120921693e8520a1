#pragma once

// The input transformer (a Voicing-driven saturator pair and a drive pair, run 18 dB down) and the
// colour layer (a faint saturated copy added to the signal). The chain owns one of each; their
// setters are reached through the public members from any thread, process runs on the thread that
// runs the chain.

#include "engine/dsp/Saturators.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

class InputTransformerStage
{
public:
    explicit InputTransformerStage (stk::DSPContext& context);

    /** Prepare thread: voicing saturator prepared with the range minimum and set to mode 1, drive
        pair prepared with the amount 0.0005, both corners 25 Hz. */
    void prepare (const juce::dsp::ProcessSpec& spec, float voicingRangeMinimum);

    /** Chain thread: both saturator groups reset (amounts where they glide to, trackers at rest). */
    void reset() noexcept;

    /** Audio thread: x 10^(-18/20), the voicing saturator, the drive pair, x 10^(18/20). The block
        form serves the oversampled path. */
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    void process (const juce::dsp::AudioBlock<double>& block) noexcept;

    VoicingSaturator voicingSaturator;
    DriveSaturatorPair drivePair;

};

class TransformerColourStage
{
public:
    explicit TransformerColourStage (stk::DSPContext& context);

    /** Prepare thread: voicing saturator prepared with the range minimum in mode 0, difference
        saturator prepared, colour buffer sized to the process spec, all corners 25 Hz. */
    void prepare (const juce::dsp::ProcessSpec& spec, float voicingRangeMinimum);

    /** Chain thread: both saturator groups reset (the colour buffer holds nothing between blocks). */
    void reset() noexcept;

    /** Audio thread: adds S(x 10^-1.15) x 10^1.15 x 10^-3.25 to x, S being the voicing saturator and
        then the difference saturator. Allocation-free for blocks up to the prepared size (longer ones
        run in pieces). */
    void process (juce::AudioBuffer<double>& buffer) noexcept;

    VoicingSaturator voicingSaturator;
    DifferenceSaturator differenceSaturator;

private:
    juce::AudioBuffer<double> colourBuffer;
};
