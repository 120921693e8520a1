#pragma once

// The output-transformer section "Hammer": the transformer's bell and high-pass, the drive that
// Voicing sets (gliding over two seconds, in before the saturators and out after them), the
// saturators, and the oversamplers they run in. The measuring chain runs it at the base rate and
// band-limits as an oversampler would.
//
// Threads: the setters record targets on any thread; prepare on the prepare thread; the rest on the
// thread that runs the chain.

#include "engine/dsp/DSPContext.h"
#include "engine/dsp/HalfBandOversampler.h"
#include "engine/dsp/K_714.h"
#include "engine/dsp/ModelledSvf.h"
#include "engine/dsp/RampedGain.h"
#include "engine/dsp/Saturators.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

class HammerSection
{
public:
    static constexpr int numOversamplingExponents = 4;

    /** How the saturators run in this block. */
    enum class Rate { base, oversampled, baseBandLimited };

    explicit HammerSection (stk::DSPContext& context);

    void prepare (const juce::dsp::ProcessSpec& spec, bool isMain);
    void reset() noexcept;

    /** Voicing's share of the section: the drive it glides to and the K_714 amount. Any thread. */
    void setVoicing (float voicing) noexcept;

    /** The transformer emulation by index; tunes the transformer filters and redraws their drift. */
    void setTransformerEmulation (float index);

    /** Key of a transformer type: round (k^1.58496 x 25 + 25) / 100 (0.25 for k = 0). */
    static float transformerTypeKey (int k) noexcept;

    // Chain thread ----------------------------------------------------------------------------------
    /** Takes up a new drive target (or, settling, jumps to it and clears the saturators). */
    void applyPendingSettings (bool settle) noexcept;

    /** The drive glides on by one block; its gains follow. Every block, bypassed or not. */
    void advanceDrive (int numSamples) noexcept;

    /** The block through the section in place. `driveOn`: Voicing is enabled, so the drive gains apply. */
    void process (juce::AudioBuffer<double>& block, bool driveOn, Rate rate, int exponent) noexcept;

    /** After a block of NaN or infinity: the JUCE filters and this exponent's oversampler start clean. */
    void clearNonFiniteState (int exponent) noexcept;

    /** The exponent's oversampler starts from silence (the oversampling choice changed). */
    void resetOversampler (int exponent) noexcept   { oversamplers[(size_t) exponent]->reset(); }

private:
    void runSaturators (juce::AudioBuffer<double>& block) noexcept;
    void snapDrive() noexcept;
    void tuneTransformer (int emulationIndex);

    ModelledSvf<double> transformerBell { "TXTR" }, transformerHighPass { "TXHP" };
    std::unique_ptr<RampedGain> driveInGain, driveOutGain;
    juce::LinearSmoothedValue<double> driveRamp { 0.0 };
    TrimmedSaturatorPair hammerSaturators;
    DifferenceSaturator hammerDifference;
    std::unique_ptr<K_714> hammerDrive;
    std::array<std::unique_ptr<HalfBandOversampler>, numOversamplingExponents> oversamplers;
    std::array<std::unique_ptr<juce::dsp::StateVariableTPTFilter<double>>, 2> bandLimitFilters;

    std::atomic<double> driveTarget { 0.0 };
    std::atomic<bool> drivePending { false };
    std::atomic<float> transformerEmulation { 0.0f };
    double sampleRate = 44100.0;
};
