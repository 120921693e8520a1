/*
 * Measures blocks in decibels and drives meters that rise at once and fall along ramps. The audio
 * thread's update functions set values and ramp targets, but a falling meter moves only when
 * skipAll() is called. RMS and peak meters with hold stay at their highest value until
 * expireHold() lets them fall to the floor, while the fast meters start falling as soon as the
 * level drops. One pair of hold flags per channel is shared by that channel's input and output
 * meters.
 */
#include "engine/LevelMeters.h"

#include <cmath>
#include <cstring>

//==============================================================================
MeterValue::MeterValue (float initial) noexcept
    : currentAndRemaining (pack (initial, 0)), target (initial)
{
}

// The remaining steps take the upper 32 bits and the float's unchanged bit pattern the lower 32.
// Keeping both in one word means a reader never pairs a value with the step count of another ramp.
// A count of 0 means no ramp is running.
std::uint64_t MeterValue::pack (float value, std::uint32_t remaining) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return ((std::uint64_t) remaining << 32) | bits;
}

float MeterValue::currentOf (std::uint64_t word) noexcept
{
    const auto bits = (std::uint32_t) (word & 0xffffffffu);
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

std::uint32_t MeterValue::remainingOf (std::uint64_t word) noexcept
{
    return (std::uint32_t) (word >> 32);
}

void MeterValue::reset (int rampLengthInSteps) noexcept
{
    rampLength = juce::jmax (0, rampLengthInSteps);
    setCurrentAndTargetValue (target.load());
}

void MeterValue::setCurrentAndTargetValue (float newValue) noexcept
{
    target = newValue;
    currentAndRemaining = pack (newValue, 0);
}

void MeterValue::setTargetValue (float newTarget) noexcept
{
    // The audio thread may ask for the same target on every block. Without this return each block
    // would restart the ramp at its full length, and the fall would slow down instead of ending on
    // time.
    if (newTarget == target.load())
        return;

    const auto steps = rampLength.load();

    if (steps <= 0)
    {
        setCurrentAndTargetValue (newTarget);
        return;
    }

    target = newTarget;

    // Keep whatever current value a concurrent skip left; only the ramp restarts.
    auto word = currentAndRemaining.load();
    // A failed exchange reloads word, so the retry packs the value the other thread has just
    // written.
    while (! currentAndRemaining.compare_exchange_weak (word, pack (currentOf (word), (std::uint32_t) steps)))
    {
    }
}

void MeterValue::skip (int numSteps) noexcept
{
    if (numSteps <= 0)
        return;

    auto word = currentAndRemaining.load();

    for (;;)
    {
        // Everything is worked out again on each pass, because a failed exchange means the value,
        // the step count or the target may have changed.
        const auto remaining = remainingOf (word);
        if (remaining == 0)
            return;

        const auto goal = (double) target.load();
        const auto current = (double) currentOf (word);
        // Each skip covers its share of the distance still left, which keeps the slope constant.
        // From -20 towards -60 with 400 steps left, skipping 100 gives -30 with 300 left, and the
        // next 100 gives -40 with 200 left. The last skip stores the target itself, so no rounding
        // error remains.
        const auto next = remaining > (std::uint32_t) numSteps
                              ? pack ((float) (current + (double) numSteps * (goal - current) / (double) remaining),
                                      remaining - (std::uint32_t) numSteps)
                              : pack ((float) goal, 0);

        if (currentAndRemaining.compare_exchange_weak (word, next))
            return;
    }
}

float MeterValue::getCurrentValue() const noexcept
{
    return currentOf (currentAndRemaining.load());
}

bool MeterValue::isSmoothing() const noexcept
{
    return remainingOf (currentAndRemaining.load()) > 0;
}

//==============================================================================
LevelMeters::LevelMeters() noexcept = default;

void LevelMeters::reset (double sampleRate) noexcept
{
    // Steps are samples: at 48000 Hz the ramps last 96000, 192000 and 19200 steps. The loop below
    // picks the length by comparing indices, so it relies on the enum keeping the held RMS, held
    // peak and fast RMS meters in consecutive groups of four.
    const auto holdRms = (int) std::floor (sampleRate * 2.0);
    const auto holdPeak = (int) std::floor (sampleRate * 4.0);
    const auto fast = (int) std::floor (sampleRate * 0.4f);

    for (int i = 0; i < numMeters; ++i)
        meters[(size_t) i].reset (i < peakInL ? holdRms : (i < fastInL ? holdPeak : fast));
}

static float toDecibels (double level) noexcept
{
    // Written as a negated comparison so that NaN also ends up as silence; zero must not reach the
    // logarithm.
    if (! (level > 0.0))
        return LevelMeters::silenceDb;

    return (float) juce::jmax ((double) LevelMeters::silenceDb, 20.0 * std::log10 (level));
}

float LevelMeters::rmsLevelDb (const juce::AudioBuffer<double>& block, int channel) noexcept
{
    if (block.hasBeenCleared())
        return silenceDb;

    return toDecibels (block.getRMSLevel (channel, 0, block.getNumSamples()));
}

float LevelMeters::peakLevelDb (const juce::AudioBuffer<double>& block, int channel) noexcept
{
    if (block.hasBeenCleared())
        return silenceDb;

    // The largest sample may be negative, so both ends count: a range of -0.8 to 0.5 gives a peak
    // of 0.8, about -1.9 dB.
    const auto range = block.findMinMax (channel, 0, block.getNumSamples());
    return toDecibels (juce::jmax (std::abs (range.getStart()), std::abs (range.getEnd())));
}

// Only a strictly louder value lifts the meter and starts a new hold; an equal one leaves a
// running hold alone. Because the meters start at the floor and fall no further than it, a level
// below -60 dB never starts a hold.
void LevelMeters::applyHoldRule (int meter, float value, int channel) noexcept
{
    auto& m = meters[(size_t) meter];

    if (m.getCurrentValue() < value)
    {
        m.setCurrentAndTargetValue (value);
        // The old expiry is withdrawn before the start is announced. Both flags belong to the
        // channel, so a rise on one of its meters also renews the hold for its others.
        holdExpired (channel).exchange (0);
        holdStarted (channel).exchange (true);
    }
    else if (holdExpired (channel).load() != 0)
    {
        // Repeated on every quieter block after the expiry; setTargetValue() ignores the repeats,
        // so the ramp runs on undisturbed.
        m.setTargetValue (meterFloorDb);
    }
}

void LevelMeters::updateRmsMeter (int meter, const juce::AudioBuffer<double>& block, int channel, int numChannels) noexcept
{
    // A channel that does not exist counts as silence at -100 dB, so a fast meter can sink below
    // the -60 dB floor of the held ones.
    const auto value = channel < numChannels ? rmsLevelDb (block, channel) : silenceDb;
    auto& m = meters[(size_t) meter];

    if (m.getCurrentValue() > value)
        m.setTargetValue (value);
    else
        m.setCurrentAndTargetValue (value);
}

void LevelMeters::updatePeakMeter (int meter, const juce::AudioBuffer<double>& block, int channel, int numChannels) noexcept
{
    // For an absent channel the floor value cannot start a hold, yet it still lets an expired one
    // fall.
    applyHoldRule (meter, channel < numChannels ? peakLevelDb (block, channel) : meterFloorDb, channel);
}

void LevelMeters::updateInputMetersLeft (const juce::AudioBuffer<double>& block, int numChannels) noexcept
{
    applyHoldRule (rmsInL, numChannels > 0 ? rmsLevelDb (block, 0) : meterFloorDb, 0);
    updatePeakMeter (peakInL, block, 0, numChannels);
    updateRmsMeter (fastInL, block, 0, numChannels);
}

void LevelMeters::updateInputMetersRight (const juce::AudioBuffer<double>& block, int numChannels) noexcept
{
    // In mono the right meters are not written here; the level getters read them only when there
    // is more than one channel.
    if (numChannels > 1)
    {
        applyHoldRule (rmsInR, rmsLevelDb (block, 1), 1);
        applyHoldRule (peakInR, peakLevelDb (block, 1), 1);
    }

    if (numChannels == 2)
        updateRmsMeter (fastInR, block, 1, numChannels);
}

void LevelMeters::updateOutputMeters (const juce::AudioBuffer<double>& block, int numChannels) noexcept
{
    updateRmsMeter (fastOutL, block, 0, numChannels);

    if (numChannels == 2)
        updateRmsMeter (fastOutR, block, 1, numChannels);

    applyHoldRule (rmsOutL, numChannels > 0 ? rmsLevelDb (block, 0) : meterFloorDb, 0);

    if (numChannels > 1)
        applyHoldRule (rmsOutR, rmsLevelDb (block, 1), 1);

    updatePeakMeter (peakOutL, block, 0, numChannels);

    if (numChannels > 1)
        applyHoldRule (peakOutR, peakLevelDb (block, 1), 1);
}

void LevelMeters::setAllToFloor() noexcept
{
    for (auto& m : meters)
        m.setCurrentAndTargetValue (meterFloorDb);
}

//==============================================================================
void LevelMeters::skipAll (int numSteps) noexcept
{
    for (auto& m : meters)
        m.skip (numSteps);
}

bool LevelMeters::consumeHoldStarted (int channel) noexcept
{
    // Reading and clearing in one step loses no start raised in between. Several starts since the
    // last call are reported as one.
    return holdStarted (channel).exchange (false);
}

void LevelMeters::expireHold (int channel) noexcept
{
    // Nothing moves yet: the fall begins with the next block that is not louder than the meter,
    // when applyHoldRule() sees the flag.
    holdExpired (channel).exchange (1);
}

float LevelMeters::getRmsLevel (int which, int numChannels) const noexcept
{
    // This is the mean of the decibel values, not of the signal power: -10 and -20 give -15.
    if (which == 0)
        return numChannels > 1 ? (getMeter (fastInL) + getMeter (fastInR)) * 0.5f : getMeter (fastInL);

    if (which == 1)
        return numChannels > 1 ? (getMeter (fastOutL) + getMeter (fastOutR)) * 0.5f : getMeter (fastOutL);

    return silenceDb;
}

float LevelMeters::getPeakLevel (int which, int numChannels) const noexcept
{
    if (which == 0)
        return numChannels > 1 ? (getMeter (peakInL) + getMeter (peakInR)) * 0.5f : getMeter (peakInL);

    if (which == 1)
        return numChannels > 1 ? (getMeter (peakOutL) + getMeter (peakOutR)) * 0.5f : getMeter (peakOutL);

    return meterFloorDb;
}
