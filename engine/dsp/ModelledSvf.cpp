/*
 * Filters blocks in place with two integrators per channel and scales the chosen response by a
 * randomly drifting gain. Setters store atomics; process takes them up first, runs the channels on
 * local copies of the state, then writes the state back and flushes it. Gains are redrawn by the
 * timer or by setGain, and reach the loop either as a glide or as a step.
 */
#include "engine/dsp/ModelledSvf.h"
#include "engine/dsp/Tolerance.h"

#include <cmath>

namespace
{
    constexpr double flushThreshold = (double) 1.0e-8f;
    // Keeps 1 / q finite: a Q of 0 runs as 0.001, giving r = 1000.
    constexpr double smallestQ = 1.0e-3;
    constexpr int rampedGainSteps = 11025;   // a quarter of a second at 44.1 kHz, at every rate
}

template <typename SampleType>
ModelledSvf<SampleType>::ModelledSvf (juce::String filterName)
    : s1 (2, SampleType()), s2 (2, SampleType()), name (std::move (filterName))
{
    computeCoefficients (1000.0, 1.0 / std::sqrt (2.0));
    appliedQ = quality.load();
    rampedGain.reset (rampedGainSteps);
    rampedGain.setCurrentAndTargetValue (0.0);
    startTimer (driftTimerId, (int) driftPeriod.load());
}

template <typename SampleType>
ModelledSvf<SampleType>::~ModelledSvf()
{
    // Stopped here, while the members timerCallback uses still exist.
    stopTimer (driftTimerId);
}

template <typename SampleType>
void ModelledSvf<SampleType>::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    const auto channels = (size_t) juce::jmax (1, (int) spec.numChannels);
    s1.assign (channels, SampleType());
    s2.assign (channels, SampleType());
    // The product is 0.441 at 44.1 kHz and truncates to 0, which would freeze the ramp; the floor
    // of 1 keeps it moving.
    rampAdvance = juce::jmax (1, (int) (sampleRate * 1.0e-5));
    // Cleared before the settings are read: a setter arriving in between raises the flag again and
    // the next process picks it up.
    coefficientsPending.store (false);
    computeCoefficients (cutoff.load(), quality.load());
}

template <typename SampleType>
void ModelledSvf<SampleType>::reset() noexcept
{
    std::fill (s1.begin(), s1.end(), SampleType());
    std::fill (s2.begin(), s2.end(), SampleType());
}

template <typename SampleType>
void ModelledSvf<SampleType>::computeCoefficients (double fc, double q) noexcept
{
    // Above about half the rate tan() turns the filter unstable: run at 0.476 of it at most.
    fc = juce::jmin (fc, maxCutoffRatio * sampleRate);
    q = juce::jmax (q, smallestQ);

    // At 1000 Hz, 44.1 kHz and Q 0.5, g is about 0.0714, r is 2 and h about 0.871. The factor h
    // solves the feedback loop in closed form, so the high-pass needs no extra sample of delay.
    g = std::tan (juce::MathConstants<double>::pi * fc / sampleRate);
    r = 1.0 / q;
    h = 1.0 / (1.0 + r * g + g * g);
    appliedQ = q;
}

template <typename SampleType>
void ModelledSvf<SampleType>::setCutoffFrequency (double fc) noexcept
{
    cutoff.store (fc);
    // The release pairs with the acquire in applyPendingSettings, so whoever sees the flag also
    // sees the new cutoff.
    coefficientsPending.store (true, std::memory_order_release);
}

template <typename SampleType>
void ModelledSvf<SampleType>::setQ (double q) noexcept
{
    quality.store (q);
    coefficientsPending.store (true, std::memory_order_release);
}

template <typename SampleType>
void ModelledSvf<SampleType>::setGain (double newGain) noexcept
{
    nominalGain.store (newGain);
    // Draws on the caller's thread instead of waiting for the timer; the nominal gain must be
    // stored first because the draw reads it.
    timerCallback (driftTimerId);
    coefficientsPending.store (true, std::memory_order_release);
}

// Takes effect at the next draw, not at once.
template <typename SampleType>
void ModelledSvf<SampleType>::setTolerance (double percent) noexcept     { tolerance.store (percent); }

// A running timer keeps its old interval until restartDriftTimer.
template <typename SampleType>
void ModelledSvf<SampleType>::setDriftPeriod (double milliseconds) noexcept  { driftPeriod.store (milliseconds); }

template <typename SampleType>
void ModelledSvf<SampleType>::restartDriftTimer()
{
    startTimer (driftTimerId, juce::jmax (1, (int) driftPeriod.load()));
}

template <typename SampleType>
void ModelledSvf<SampleType>::setOutputForm (int form) noexcept                  { outputForm.store (form); }

template <typename SampleType>
void ModelledSvf<SampleType>::setRampedGainEnabled (bool shouldUse) noexcept    { rampedGainEnabled.store (shouldUse); }

template <typename SampleType>
void ModelledSvf<SampleType>::timerCallback (int timerId)
{
    if (timerId != driftTimerId)
        return;

    const auto percent = tolerance.load();
    const auto nominal = nominalGain.load();
    rampedGainTarget.store ((1.0 + randomTolerance (percent)) * nominal);
    steppedGain.store ((1.0 + randomTolerance (percent)) * nominal);
}

template <typename SampleType>
void ModelledSvf<SampleType>::applyPendingSettings() noexcept
{
    if (coefficientsPending.exchange (false, std::memory_order_acquire))
        computeCoefficients (cutoff.load(), quality.load());

    const auto target = rampedGainTarget.load();

    // A changed target starts a full-length glide from wherever the ramp stands, even in
    // mid-glide.
    if (target != rampedGain.getTargetValue())
        rampedGain.setTargetValue (target);
}

template <typename SampleType>
SampleType ModelledSvf<SampleType>::processSample (int channel, SampleType x) noexcept
{
    const auto ch = (size_t) channel;
    // Advances even while the stepped gain is in use, so switching over finds the ramp up to date.
    const auto ramped = rampedGain.skip (rampAdvance);
    const double m = rampedGainEnabled.load (std::memory_order_relaxed) ? ramped
                                                                         : steppedGain.load (std::memory_order_relaxed);
    const double in = (double) x;
    // Both states still hold the previous sample's values here; each is overwritten only after its
    // integrator's output is taken.
    const double hp = (in - (g + r) * (double) s1[ch] - (double) s2[ch]) * h;
    const double bp = g * hp + (double) s1[ch];
    s1[ch] = (SampleType) (bp + g * hp);
    const double lp = g * bp + (double) s2[ch];
    s2[ch] = (SampleType) (lp + g * bp);

    const double q = appliedQ;

    switch (outputForm.load (std::memory_order_relaxed))
    {
        case lowPass:    return (SampleType) (m * lp);
        case highPass:   return (SampleType) (m * hp);
        case lowShelf:   return (SampleType) (in + m * lp / q);
        case highShelf:  return (SampleType) (in + m * hp / q);
        case bandPass:   return (SampleType) (m * bp);
        // Also catches unknown forms. At the cutoff bp equals q * in, so m = 1 doubles the input,
        // while m = -1 leaves two thirds of it; without the 3 it would cancel completely.
        default:         return (SampleType) (m >= 0.0 ? in + m * bp / q : in + m * bp / (3.0 * q));
    }
}

template <typename SampleType>
void ModelledSvf<SampleType>::flushState() noexcept
{
    // One bad value in either state vector clears every channel, not just its own.
    bool finite = true;

    for (auto* states : { &s1, &s2 })
    {
        for (auto& s : *states)
        {
            if (! std::isfinite ((double) s))
                finite = false;
            else if (std::abs ((double) s) <= flushThreshold)
                s = SampleType();
        }
    }

    // A block of NaN or infinite samples must not leave the filter producing them for ever.
    if (! finite)
        reset();
}

template <typename SampleType>
void ModelledSvf<SampleType>::process (const juce::dsp::AudioBlock<SampleType>& block) noexcept
{
    applyPendingSettings();

    // Channels beyond the prepared count pass unchanged.
    const auto numChannels = juce::jmin ((int) block.getNumChannels(), (int) s1.size());
    const auto numSamples = (int) block.getNumSamples();

    // The same steps as processSample, with the state, the coefficients and the gain ramp held in
    // locals for the loop: stores to the samples could otherwise alias them and force a reload of
    // each at every sample. The ramp still advances on every sample of every channel, in order.
    const double gg = g, hh = h, gr = g + r, q = appliedQ;
    // Switch and form are read once, so a change waits for the next block; the stepped gain is
    // reread at each sample.
    const bool useRamp = rampedGainEnabled.load (std::memory_order_relaxed);
    const int form = outputForm.load (std::memory_order_relaxed);
    auto ramp = rampedGain;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* data = block.getChannelPointer ((size_t) ch);
        const auto c = (size_t) ch;
        double z1 = (double) s1[c], z2 = (double) s2[c];

        for (int i = 0; i < numSamples; ++i)
        {
            const auto ramped = ramp.skip (rampAdvance);
            const double m = useRamp ? ramped : steppedGain.load (std::memory_order_relaxed);
            const double in = (double) data[i];
            const double hp = (in - gr * z1 - z2) * hh;
            const double bp = gg * hp + z1;
            // Rounds through SampleType just as storing to s1 does, keeping results identical to
            // processSample.
            z1 = (double) (SampleType) (bp + gg * hp);
            const double lp = gg * bp + z2;
            z2 = (double) (SampleType) (lp + gg * bp);

            double y;
            switch (form)
            {
                case lowPass:    y = m * lp; break;
                case highPass:   y = m * hp; break;
                case lowShelf:   y = in + m * lp / q; break;
                case highShelf:  y = in + m * hp / q; break;
                case bandPass:   y = m * bp; break;
                default:         y = m >= 0.0 ? in + m * bp / q : in + m * bp / (3.0 * q); break;
            }

            data[i] = (SampleType) y;
        }

        s1[c] = (SampleType) z1;
        s2[c] = (SampleType) z2;
    }

    // Without this copy back the glide would restart from the same point in each block.
    rampedGain = ramp;
    flushState();
}

template <typename SampleType>
void ModelledSvf<SampleType>::process (juce::AudioBuffer<SampleType>& buffer) noexcept
{
    process (juce::dsp::AudioBlock<SampleType> (buffer));
}

// The member bodies live in this source file, so only the double version is available to other
// code.
template class ModelledSvf<double>;
