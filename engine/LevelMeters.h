#pragma once

// The input and output level meters: RMS and absolute peak with a common hold per channel, and a
// fast RMS, for input and output, left and right, all in decibels. The audio thread measures every
// block and writes the values; processor timer 4 on the message thread advances the fall-back ramps
// and timers 5 and 6 end the holds; the editor reads the getters. Nothing here takes a lock: every
// shared field is an atomic, so the audio thread never waits for the message thread.

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

/** A value that jumps up at once and falls along a linear ramp that only moves when skip() is called.
    The audio thread sets it and timer 4 skips it, so its current value and remaining step count
    share one atomic word changed by compare-and-swap; the target and the ramp length sit beside it. */
class MeterValue
{
public:
    explicit MeterValue (float initial = 0.0f) noexcept;

    /** Sets the ramp length in steps; an unfinished ramp ends at its target. */
    void reset (int rampLengthInSteps) noexcept;

    void setCurrentAndTargetValue (float newValue) noexcept;

    /** Starts a ramp from the current value over the ramp length; nothing when the target is unchanged. */
    void setTargetValue (float newTarget) noexcept;

    /** Moves the ramp on by this many steps, ending it at the target when fewer remain. */
    void skip (int numSteps) noexcept;

    float getCurrentValue() const noexcept;
    float getTargetValue() const noexcept     { return target.load(); }
    bool isSmoothing() const noexcept;

private:
    static std::uint64_t pack (float value, std::uint32_t remaining) noexcept;
    static float currentOf (std::uint64_t word) noexcept;
    static std::uint32_t remainingOf (std::uint64_t word) noexcept;

    std::atomic<std::uint64_t> currentAndRemaining;
    std::atomic<float> target;
    std::atomic<int> rampLength { 0 };

    static_assert (std::atomic<std::uint64_t>::is_always_lock_free);
    static_assert (std::atomic<float>::is_always_lock_free);
};

class LevelMeters
{
public:
    static constexpr int numMeters = 12;

    /** Meter indices: RMS with hold, peak with hold, fast RMS; each input L/R then output L/R. */
    enum Index
    {
        rmsInL = 0, rmsInR, rmsOutL, rmsOutR,
        peakInL, peakInR, peakOutL, peakOutR,
        fastInL, fastInR, fastOutL, fastOutR
    };

    LevelMeters() noexcept;

    /** Prepare or construction thread: ramp lengths for this rate, unfinished ramps ended. */
    void reset (double sampleRate) noexcept;

    // Audio thread. `numChannels` is the channel count of the main bus, limited to the block's.
    void updateInputMetersLeft (const juce::AudioBuffer<double>& block, int numChannels) noexcept;
    void updateInputMetersRight (const juce::AudioBuffer<double>& block, int numChannels) noexcept;
    void updateOutputMeters (const juce::AudioBuffer<double>& block, int numChannels) noexcept;

    /** Audio thread: an empty block drops every meter to the floor at once; the holds stay as they are. */
    void setAllToFloor() noexcept;

    // Message thread (processor timers 4, 5 and 6).
    void skipAll (int numSteps) noexcept;
    bool consumeHoldStarted (int channel) noexcept;
    void expireHold (int channel) noexcept;

    /** 0 = input, 1 = output: the fast RMS, averaged over both channels in stereo; -100 otherwise. */
    float getRmsLevel (int which, int numChannels) const noexcept;

    /** 0 = input, 1 = output: the held peak, averaged over both channels in stereo; the floor otherwise. */
    float getPeakLevel (int which, int numChannels) const noexcept;

    float getMeter (int index) const noexcept  { return meters[(size_t) index].getCurrentValue(); }
    float getMeterTarget (int index) const noexcept  { return meters[(size_t) index].getTargetValue(); }

    /** Level of one channel in dB, at least -100 (and -100 for silence). */
    static float rmsLevelDb (const juce::AudioBuffer<double>& block, int channel) noexcept;
    static float peakLevelDb (const juce::AudioBuffer<double>& block, int channel) noexcept;

    static constexpr float silenceDb = -100.0f;

    std::atomic<int> holdExpiredLeft { 0 }, holdExpiredRight { 0 };
    std::atomic<bool> holdStartedLeft { false }, holdStartedRight { false };
    const float meterFloorDb = -60.0f;

private:
    void applyHoldRule (int meter, float value, int channel) noexcept;
    void updateRmsMeter (int meter, const juce::AudioBuffer<double>& block, int channel, int numChannels) noexcept;
    void updatePeakMeter (int meter, const juce::AudioBuffer<double>& block, int channel, int numChannels) noexcept;

    std::atomic<int>& holdExpired (int channel) noexcept    { return channel == 0 ? holdExpiredLeft : holdExpiredRight; }
    std::atomic<bool>& holdStarted (int channel) noexcept   { return channel == 0 ? holdStartedLeft : holdStartedRight; }

    // Every meter starts at the floor, so the hold works from the first block on.
    std::array<MeterValue, numMeters> meters {
        MeterValue (-60.0f), MeterValue (-60.0f), MeterValue (-60.0f), MeterValue (-60.0f),
        MeterValue (-60.0f), MeterValue (-60.0f), MeterValue (-60.0f), MeterValue (-60.0f),
        MeterValue (-60.0f), MeterValue (-60.0f), MeterValue (-60.0f), MeterValue (-60.0f)
    };
};
