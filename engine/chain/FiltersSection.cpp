/*
 * Runs a stepped high-pass and low-pass on JUCE filters, and a subsonic and an anti-alias filter
 * on biquads, in place on the chain's blocks. A setter stores its value and raises a pending bit;
 * applyPendingSettings takes the bits and retunes through the same two update methods that prepare
 * and the drift setters use. prepare comes first, since cutoff limits and the anti-alias choice
 * depend on the sample rate.
 */
#include "engine/chain/FiltersSection.h"

#include "engine/ControlIds.h"
#include "engine/chain/BufferTools.h"

namespace
{
    constexpr double maxCutoffRatio = 0.476;   // the same limit below Nyquist as the biquads
}

void FiltersSection::prepare (const juce::dsp::ProcessSpec& spec, bool isMain)
{
    sampleRate = spec.sampleRate;

    antiAliasFilter.prepare (spec);
    antiAliasFilter.setQ (0.728f, 0.728f);
    {
        // Whole hertz, so exact rates compare as integers, ahead of the open ranges: 96000 gets
        // 44874.35 Hz, 192000 falls to the third branch and gets 47251.367 Hz, and at 48000 the
        // cutoff stays 0 and is never set.
        const auto r = (int) spec.sampleRate;
        float cutoff = 0.0f;
        if (r == 88200)       cutoff = 41751.66f;
        else if (r == 96000)  cutoff = 44874.35f;
        else if (r > 96000)   cutoff = 47251.367f;
        else if (r > 48000)   cutoff = 41751.66f;

        if (cutoff > 0.0f)
            antiAliasFilter.setFrequency (cutoff, cutoff);
    }

    subsonicFilter.prepare (spec);
    subsonicFilter.setQ ((float) subsonicQ, (float) subsonicQ);
    subsonicFilter.setFrequency ((float) subsonicFrequency, (float) subsonicFrequency);

    lowPassFilter.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
    lowPassFilter.prepare (spec);
    updateLowPass (0.0);
    highPassFilter.setType (juce::dsp::StateVariableTPTFilterType::highpass);
    highPassFilter.prepare (spec);
    updateHighPass (0.0);

    if (! isMain)
    {
        // The measuring chain shows every setting at once.
        antiAliasFilter.setRampsEnabled (false);
        subsonicFilter.setRampsEnabled (false);
    }
}

void FiltersSection::reset() noexcept
{
    antiAliasFilter.reset();
    subsonicFilter.reset();
    highPassFilter.reset();
    lowPassFilter.reset();
}

int FiltersSection::highPassStep() const noexcept
{
    // The fraction is cut off before the clamp: 2.7 reads as step 2 and -3 as step 0, which keeps
    // the table lookups in range.
    return juce::jlimit (0, (int) hpfStepFreqs.size() - 1, (int) highPassStepValue.load());
}

int FiltersSection::lowPassStep() const noexcept
{
    return juce::jlimit (0, (int) lpfStepFreqs.size() - 1, (int) lowPassStepValue.load());
}

void FiltersSection::updateHighPass (double tolerance) noexcept
{
    const auto step = highPassStep();
    // At 44.1 kHz the limit is 0.476 x 44100 = 20991.6 Hz, and a higher table frequency is pulled
    // down to it. The tolerance scales Q alone: 0.05 gives 1.05 times the step's Q.
    const auto limit = maxCutoffRatio * sampleRate;
    highPassFilter.setCutoffFrequency (juce::jmin ((double) hpfStepFreqs[(size_t) step], limit));
    highPassFilter.setResonance ((1.0 + tolerance) * (double) hpfStepQ[(size_t) step]);
}

void FiltersSection::updateLowPass (double tolerance) noexcept
{
    const auto step = lowPassStep();
    const auto limit = maxCutoffRatio * sampleRate;
    lowPassFilter.setCutoffFrequency (juce::jmin ((double) lpfStepFreqs[(size_t) step], limit));
    lowPassFilter.setResonance ((1.0 + tolerance) * (double) lpfStepQ[(size_t) step]);
}

void FiltersSection::setHighPassTolerance (double tolerance) noexcept   { updateHighPass (tolerance); }
void FiltersSection::setLowPassTolerance (double tolerance) noexcept    { updateLowPass (tolerance); }

void FiltersSection::setSubsonicTolerance (double tolerance) noexcept
{
    const auto f = (float) ((1.0 + tolerance) * subsonicFrequency);
    subsonicFilter.setFrequency (f, f);
}

void FiltersSection::applyPendingSettings (bool settle) noexcept
{
    // Reads and clears in one atomic step, so a bit raised after this waits for the next block.
    // Setters store the value before the bit, so a bit seen here comes with its value.
    const auto work = pending.exchange (0);

    if ((work & pendingHighPass) != 0)
        updateHighPass (0.0);
    if ((work & pendingLowPass) != 0)
        updateLowPass (0.0);

    if (settle)
    {
        antiAliasFilter.setRampsEnabled (false);
        subsonicFilter.setRampsEnabled (false);
    }
}

void FiltersSection::endSettling() noexcept
{
    antiAliasFilter.setRampsEnabled (true);
    subsonicFilter.setRampsEnabled (true);
}

void FiltersSection::processLowPass (juce::AudioBuffer<double>& block, bool enabled) noexcept
{
    // "OFF" is the last table entry here, but entry 0 for the high-pass.
    if (lowPassOn.load() && lowPassStepValue.load() < (float) (lpfStepFreqs.size() - 1) && enabled)
        chain::runInPlace (lowPassFilter, block);
}

void FiltersSection::processHighPass (juce::AudioBuffer<double>& block, bool enabled) noexcept
{
    if (highPassOn.load() && highPassStepValue.load() != 0.0f && enabled)
        chain::runInPlace (highPassFilter, block);

    subsonicFilter.process (block);
}

void FiltersSection::processAntiAlias (juce::AudioBuffer<double>& block) noexcept
{
    if (sampleRate > 48000.0)
        antiAliasFilter.process (block);
}

void FiltersSection::clearNonFiniteState() noexcept
{
    // These filters feed their state back, so without a reset one NaN would persist in every later
    // block.
    highPassFilter.reset();
    lowPassFilter.reset();
}
