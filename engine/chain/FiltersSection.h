#pragma once

// The chain's fixed filters: the stepped high-pass and low-pass, the subsonic filter that always
// follows the high-pass, and the anti-alias low-pass above 48 kHz. Their tolerances come from the
// tolerance drift through the drift setters.
//
// Threads: the switch and step setters record targets on any thread (the filters take them up at
// the next block); prepare on the prepare thread; the rest on the thread that runs the chain.

#include "engine/dsp/DualBiquad.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>

class FiltersSection
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec, bool isMain);
    void reset() noexcept;

    // Any thread. A switch or step change retunes the filter at its nominal Q until the next drift.
    void setHighPassActive (bool on) noexcept   { highPassOn = on; pending.fetch_or (pendingHighPass); }
    void setHighPassStep (float step) noexcept  { highPassStepValue = step; pending.fetch_or (pendingHighPass); }
    void setLowPassActive (bool on) noexcept    { lowPassOn = on; pending.fetch_or (pendingLowPass); }
    void setLowPassStep (float step) noexcept   { lowPassStepValue = step; pending.fetch_or (pendingLowPass); }
    int highPassStep() const noexcept;
    int lowPassStep() const noexcept;

    // Chain thread ----------------------------------------------------------------------------------
    /** Retunes what the setters changed; settling, the biquads jump to their settings. */
    void applyPendingSettings (bool settle) noexcept;
    /** After the first block of a settle: the biquads glide again. */
    void endSettling() noexcept;

    /** The drift's draws: the Q deviations of the stepped filters, the subsonic frequency's. */
    void setHighPassTolerance (double tolerance) noexcept;
    void setLowPassTolerance (double tolerance) noexcept;
    void setSubsonicTolerance (double tolerance) noexcept;

    /** The low-pass while switched on at a step other than "OFF", and `enabled`. */
    void processLowPass (juce::AudioBuffer<double>& block, bool enabled) noexcept;
    /** The high-pass while switched on at a step other than "OFF", and `enabled`; then the subsonic filter. */
    void processHighPass (juce::AudioBuffer<double>& block, bool enabled) noexcept;
    /** The anti-alias filter, above 48 kHz only. */
    void processAntiAlias (juce::AudioBuffer<double>& block) noexcept;

    /** After a block of NaN or infinity: the JUCE filters start clean. */
    void clearNonFiniteState() noexcept;

    // For tests that follow the filters' working settings.
    const juce::dsp::StateVariableTPTFilter<double>& highPass() const noexcept   { return highPassFilter; }
    const DualBiquad& subsonic() const noexcept                                  { return subsonicFilter; }

private:
    void updateHighPass (double tolerance) noexcept;
    void updateLowPass (double tolerance) noexcept;

    juce::dsp::StateVariableTPTFilter<double> highPassFilter, lowPassFilter;
    DualBiquad antiAliasFilter { DualBiquad::lowPass };
    DualBiquad subsonicFilter { DualBiquad::highPass };

    static constexpr double subsonicFrequency = (double) 4.92f, subsonicQ = (double) 0.707f;
    double sampleRate = 44100.0;

    std::atomic<bool> highPassOn { true }, lowPassOn { false };
    std::atomic<float> highPassStepValue { 0.0f }, lowPassStepValue { 8.0f };

    enum Pending : unsigned { pendingHighPass = 1u << 0, pendingLowPass = 1u << 1 };
    std::atomic<unsigned> pending { 0 };
};
