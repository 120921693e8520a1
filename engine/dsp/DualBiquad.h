#pragma once

// A stereo second-order filter with separate settings for the left (A) and the right (B) channel,
// gliding every change of frequency, Q or gain over a short ramp. The bands, the tremor peak, the
// anti-alias low-pass and the subsonic high-pass of the chain are built from it.
//
// Threads: the setters may be called from any thread (the router, the drift); they only store the
// new settings and mark the filter dirty. The thread that runs the chain picks them up at the start
// of its next process() and computes the coefficients itself, without allocating.

#include "engine/dsp/MultiTopologyBiquad.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

class DualBiquad
{
public:
    enum Kind : int { lowPass = 0, highPass = 1, peak = 2, nyquistPeak = 3 };

    /** Highest frequency any kind runs at, as a fraction of the sample rate. */
    static constexpr double maxFrequencyRatio = 0.476;

    explicit DualBiquad (int kind);

    /** Prepare thread: stores the process spec, clears the state, resets the ramps to the working settings
        and computes the coefficients. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears the filter state (settings and ramps are kept). */
    void reset() noexcept;

    /** Any thread. a at or below 0 becomes 5 Hz; b at or below 0 becomes a. */
    void setFrequency (float a, float b) noexcept;
    /** Any thread. b at or below 0 becomes a. */
    void setQ (float a, float b) noexcept;
    /** Any thread. Linear gain factors; b at or below 0 becomes a. */
    void setGain (float a, float b) noexcept;

    /** Any thread. Kind nyquistPeak only: two identical sections in series per channel. */
    void setCascade (bool shouldCascade) noexcept;

    /** Any thread. Off: every setting applies at once, and the working settings snap to their
        targets (the measuring chain runs without ramps). */
    void setRampsEnabled (bool shouldRamp) noexcept;

    /** Prepare thread: every ramp's length becomes floor(rate x 1 ms) samples, its current value and
        target the working setting. */
    void resetRamps() noexcept;

    /** Audio thread: filters channel 0 and 1 the buffer has in place (further channels pass). Ramps
        advance by (rate x 0.1 ms) samples per block, at least one; a change of setting completes in
        about ten blocks whatever the block size. */
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    void process (const juce::dsp::AudioBlock<double>& block) noexcept;

    //==============================================================================
    int getKind() const noexcept                            { return kind; }
    bool isCascaded() const noexcept                        { return cascade.load(); }
    bool areRampsEnabled() const noexcept                   { return rampsEnabled.load(); }
    const juce::dsp::ProcessSpec& getSpec() const noexcept  { return spec; }

    /** The settings the coefficients were last computed from (channel 0 = A, 1 = B), after the
        processing thread picked up the latest setters. Processing thread / tests. */
    float getWorkingFrequency (int channel) const noexcept  { return working.frequency[index (channel)]; }
    float getWorkingQ (int channel) const noexcept          { return working.q[index (channel)]; }
    float getWorkingGain (int channel) const noexcept       { return working.gain[index (channel)]; }

    /** The frequency the coefficients use, after the limit below Nyquist (channel 0 or 1). */
    double getEffectiveFrequency (int channel) const noexcept;

private:
    struct FloatPair { float a, b; };
    static_assert (std::atomic<FloatPair>::is_always_lock_free);

    struct Settings
    {
        std::array<float, 2> frequency { 100.0f, 100.0f };
        std::array<float, 2> q { 0.707f, 0.707f };
        std::array<float, 2> gain { 1.0f, 1.0f };
    };

    struct Section
    {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        double s1 = 0, s2 = 0;
        double processSample (double x) noexcept;
    };

    static size_t index (int channel) noexcept   { return channel == 1 ? 1u : 0u; }

    void applyPendingSettings() noexcept;
    void advanceRamps() noexcept;
    bool workingDiffersFromTargets() const noexcept;
    void updateCoefficients() noexcept;
    void designSection (int channel) noexcept;
    void flushState() noexcept;
    void filterChannel (double* samples, int numSamples, int channel) noexcept;
    void filterStereo (double* left, double* right, int numSamples) noexcept;

    std::atomic<bool> cascade { false };
    juce::dsp::ProcessSpec spec { 44100.0, 512, 1 };
    Settings working;
    std::atomic<bool> rampsEnabled { true };
    const int kind;

    std::array<Section, 2> sections;                        // kinds 0 to 2: channel 0 and channel 1
    std::array<MultiTopologyBiquad, 4> nyquistSections;     // kind 3: ch0 first, ch1 first, ch0 second, ch1 second

    // Frequency A, B, Q A, B, gain A, B.
    std::array<juce::LinearSmoothedValue<float>, 6> ramps;
    const double rampStep   = (double) 0.0001f;
    const double rampLength = (double) 0.001f;

    std::atomic<FloatPair> pendingFrequency { FloatPair { 100.0f, 100.0f } };
    std::atomic<FloatPair> pendingQ { FloatPair { 0.707f, 0.707f } };
    std::atomic<FloatPair> pendingGain { FloatPair { 1.0f, 1.0f } };
    std::atomic<bool> settingsPending { false };
    bool appliedCascade = false;
};
