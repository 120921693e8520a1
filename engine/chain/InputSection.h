#pragma once

// The chain's input: the tremor peak, then the input transformer, which runs inside the input
// oversampler while oversampling is on (and tremor or Voicing is enabled). The tremor's settings
// come from the tolerance drift.
//
// Threads: setVoicing records targets on any thread; prepare on the prepare thread; the rest on the
// thread that runs the chain.

#include "engine/dsp/DSPContext.h"
#include "engine/dsp/HalfBandOversampler.h"
#include "engine/dsp/DualBiquad.h"
#include "engine/dsp/TransformerStages.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>

class InputSection
{
public:
    static constexpr int numOversamplingExponents = 4;

    explicit InputSection (stk::DSPContext& context);

    void prepare (const juce::dsp::ProcessSpec& spec, float voicingMinimum, bool isMain);
    void reset() noexcept;

    /** Voicing's share of the input transformer. Any thread. */
    void setVoicing (float voicing, float voicingMaximum) noexcept;

    // Chain thread ----------------------------------------------------------------------------------
    /** The tremor peak's frequency, gain and Q, as the drift draws them. */
    void setTremor (float frequency, float gain, float q) noexcept;

    /** Settling: the tremor jumps to its setting and the transformer's saturators start at rest. */
    void applyPendingSettings (bool settle) noexcept;
    void endSettling() noexcept   { tremorFilter.setRampsEnabled (true); }

    /** The block through the tremor (when `tremorOn`) and the input transformer (when `voicingOn`),
        the transformer inside the exponent's oversampler when `oversampled`. */
    void process (juce::AudioBuffer<double>& block, bool tremorOn, bool voicingOn, bool oversampled,
                  int exponent) noexcept;

    void resetOversampler (int exponent) noexcept   { oversamplers[(size_t) exponent]->reset(); }

    /** For tests that follow the tremor's working settings. */
    const DualBiquad& tremor() const noexcept   { return tremorFilter; }

private:
    DualBiquad tremorFilter { DualBiquad::peak };
    InputTransformerStage inputStage;
    std::array<std::unique_ptr<HalfBandOversampler>, numOversamplingExponents> oversamplers;
};
