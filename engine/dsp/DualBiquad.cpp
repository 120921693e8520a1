/*
 * Filters up to two channels in place, each with its own frequency, Q and gain, as a low-pass,
 * high-pass or bell, or through separate sections for the nyquistPeak kind. Setters store their
 * values in atomics and raise settingsPending; process picks them up at the start of a block.
 * Settings then pass through the ramp targets and working to the coefficients. With ramps on,
 * working follows the ramps block by block; with ramps off it takes the targets at once. prepare
 * must come before process, as it prepares the sections and designs the coefficients.
 */
#include "engine/dsp/DualBiquad.h"

#include <cmath>
#include <emmintrin.h>

namespace
{
    constexpr double flushThreshold = (double) 1.0e-8f;
    constexpr double smallestQ = 1.0e-3;          // keeps a zero or negative Q from dividing by zero
    constexpr double smallestPeakGain = 1.0e-6;   // the bell needs sqrt(gain) > 0

    // The order of the ramps array; the targets and values arrays are filled in the same order and
    // must stay so.
    enum RampIndex { freqA, freqB, qA, qB, gainA, gainB };
}

double DualBiquad::Section::processSample (double x) noexcept
{
    // Transposed direct form II. The order matters: y needs the old s1, and the new s1 needs the
    // old s2, so s2 is updated last.
    const double y = b0 * x + s1;
    s1 = b1 * x - a1 * y + s2;
    s2 = b2 * x - a2 * y;
    return y;
}

DualBiquad::DualBiquad (int kindToUse)
    : kind (kindToUse)
{
    resetRamps();
}

void DualBiquad::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;

    // Sections keep state for two channels whatever the process spec says: the buffer decides what runs.
    auto sectionSpec = spec;
    sectionSpec.numChannels = 2;

    for (auto& s : nyquistSections)
        s.prepare (sectionSpec);

    // A setting made before preparation is kept rather than lost with the old ramps.
    if (settingsPending.exchange (false, std::memory_order_acquire))
    {
        const auto f = pendingFrequency.load(), q = pendingQ.load(), g = pendingGain.load();
        working.frequency = { f.a, f.b };
        working.q = { q.a, q.b };
        working.gain = { g.a, g.b };
    }

    // The order counts: the cascade is taken directly because the pending flag is already cleared,
    // the ramps are set to working, and updateCoefficients may then read its values back from
    // those ramps.
    appliedCascade = cascade.load();
    resetRamps();
    updateCoefficients();
    reset();
}

void DualBiquad::reset() noexcept
{
    for (auto& s : sections)
        s.s1 = s.s2 = 0.0;

    for (auto& s : nyquistSections)
        s.reset();
}

void DualBiquad::setFrequency (float a, float b) noexcept
{
    // A frequency of 0 or less becomes 5, and a second value of 0 or less copies the first: (1000,
    // 0) gives 1000 on both channels.
    if (a <= 0.0f)  a = 5.0f;
    if (b <= 0.0f)  b = a;
    pendingFrequency.store ({ a, b });
    // Release pairs with the acquire exchange in applyPendingSettings and prepare, so whoever sees
    // the flag also sees the values stored before it.
    settingsPending.store (true, std::memory_order_release);
}

void DualBiquad::setQ (float a, float b) noexcept
{
    if (b <= 0.0f)  b = a;
    pendingQ.store ({ a, b });
    settingsPending.store (true, std::memory_order_release);
}

void DualBiquad::setGain (float a, float b) noexcept
{
    if (b <= 0.0f)  b = a;
    pendingGain.store ({ a, b });
    settingsPending.store (true, std::memory_order_release);
}

void DualBiquad::setCascade (bool shouldCascade) noexcept
{
    cascade.store (shouldCascade);
    settingsPending.store (true, std::memory_order_release);
}

void DualBiquad::setRampsEnabled (bool shouldRamp) noexcept
{
    rampsEnabled.store (shouldRamp);

    settingsPending.store (true, std::memory_order_release);
}

void DualBiquad::resetRamps() noexcept
{
    const auto length = (int) std::floor (spec.sampleRate * rampLength);
    const std::array<float, 6> values { working.frequency[0], working.frequency[1],
                                        working.q[0], working.q[1],
                                        working.gain[0], working.gain[1] };

    for (size_t i = 0; i < ramps.size(); ++i)
    {
        ramps[i].reset (length);
        ramps[i].setCurrentAndTargetValue (values[i]);
    }
}

void DualBiquad::applyPendingSettings() noexcept
{
    // The flag is cleared before the values are read: a setting that arrives in between raises it
    // again and is picked up in the next block, not lost.
    if (! settingsPending.exchange (false, std::memory_order_acquire))
        return;

    const auto f = pendingFrequency.load(), q = pendingQ.load(), g = pendingGain.load();
    const std::array<float, 6> targets { f.a, f.b, q.a, q.b, g.a, g.b };
    bool changed = false;

    if (cascade.load() != appliedCascade)
    {
        appliedCascade = ! appliedCascade;

        // The second sections start from rest rather than from whatever they held last time.
        nyquistSections[2].reset();
        nyquistSections[3].reset();
    }

    // With ramps on only the targets move here; the coefficients follow at the end of process,
    // once working is seen to differ from the targets.
    if (rampsEnabled.load())
    {
        for (size_t i = 0; i < ramps.size(); ++i)
            ramps[i].setTargetValue (targets[i]);
    }
    else
    {
        // Without ramps a setting applies at once, and turning them off lands every setting on its
        // target instead of leaving it wherever its ramp stood.
        for (size_t i = 0; i < ramps.size(); ++i)
            ramps[i].setCurrentAndTargetValue (targets[i]);

        working.frequency = { targets[0], targets[1] };
        working.q = { targets[2], targets[3] };
        working.gain = { targets[4], targets[5] };
        changed = true;
    }

    if (changed)
        updateCoefficients();
}

void DualBiquad::advanceRamps() noexcept
{
    // At least one step per block, or rates below 10 kHz would never finish a ramp.
    const auto steps = juce::jmax (1, (int) (rampStep * spec.sampleRate));

    for (auto& r : ramps)
        r.skip (steps);
}

// Compares with the targets, not the current ramp values, so it stays true throughout a glide and
// process redesigns after each block of it.
bool DualBiquad::workingDiffersFromTargets() const noexcept
{
    const std::array<float, 6> values { working.frequency[0], working.frequency[1],
                                        working.q[0], working.q[1],
                                        working.gain[0], working.gain[1] };

    for (size_t i = 0; i < ramps.size(); ++i)
        if (values[i] != ramps[i].getTargetValue())
            return true;

    return false;
}

double DualBiquad::getEffectiveFrequency (int channel) const noexcept
{
    const auto limit = (double) (float) (maxFrequencyRatio * spec.sampleRate);
    auto f = juce::jmin ((double) working.frequency[index (channel)], limit);

    if (kind == nyquistPeak)
        f = nyquistSections[index (channel)].getFrequency();

    return f;
}

void DualBiquad::updateCoefficients() noexcept
{
    if (rampsEnabled.load())
    {
        working.frequency = { ramps[freqA].getCurrentValue(), ramps[freqB].getCurrentValue() };
        working.q = { ramps[qA].getCurrentValue(), ramps[qB].getCurrentValue() };
        working.gain = { ramps[gainA].getCurrentValue(), ramps[gainB].getCurrentValue() };
    }

    const auto limit = (float) (maxFrequencyRatio * spec.sampleRate);

    for (auto& f : working.frequency)
        if (f >= limit)
            f = limit;

    for (int ch = 0; ch < 2; ++ch)
        designSection (ch);
}

void DualBiquad::designSection (int channel) noexcept
{
    const auto i = index (channel);
    const double fs = spec.sampleRate;
    const double f = working.frequency[i];
    const double q = working.q[i];
    const double g = working.gain[i];

    if (kind == nyquistPeak)
    {
        // Bandwidth is the reciprocal of Q, with Q held to 0.1 to 40: a Q of 2 gives 0.5, and a Q
        // of 0 gives 10.
        const double bandwidth = 1.0 / juce::jlimit (0.1, 40.0, q);
        const double limitedGain = juce::jlimit (0.01, 5.0, g);
        nyquistSections[i].setParameters (f, bandwidth, limitedGain);
        // The cascade's sections get the same parameters even while unused, so switching the
        // cascade needs no new design.
        nyquistSections[i + 2].setParameters (f, bandwidth, limitedGain);
        return;
    }

    // Second-order sections from the bilinear transform, prewarped at the cutoff.
    const double w = juce::MathConstants<double>::twoPi * (kind == peak ? juce::jmax (f, 2.0) : f) / fs;
    const double cosW = std::cos (w);
    // At f = 12000, fs = 48000 and Q = 0.5, w is a quarter turn: cosW is 0 and alpha is 1. The
    // low-pass then has b = 0.5, 1, 0.5 over a0 = 2, so b becomes 0.25, 0.5, 0.25 with a1 and a2
    // at 0; b sums to 1 and a constant signal keeps its level.
    const double alpha = std::sin (w) / (2.0 * juce::jmax (q, smallestQ));

    double b0, b1, b2, a0, a1, a2;

    if (kind == lowPass)
    {
        b0 = b2 = (1.0 - cosW) * 0.5;
        b1 = 1.0 - cosW;
        a0 = 1.0 + alpha;  a1 = -2.0 * cosW;  a2 = 1.0 - alpha;
    }
    else if (kind == highPass)
    {
        b0 = b2 = (1.0 + cosW) * 0.5;
        b1 = -(1.0 + cosW);
        a0 = 1.0 + alpha;  a1 = -2.0 * cosW;  a2 = 1.0 - alpha;
    }
    else
    {
        // A is the square root because it enters twice: the gain at the centre is (alpha * A) /
        // (alpha / A) = A * A = g. A gain of 4 gives A = 2; a gain of 1 makes b and a equal, so
        // the signal passes unchanged.
        const double A = std::sqrt (juce::jmax (g, smallestPeakGain));
        b0 = 1.0 + alpha * A;  b1 = -2.0 * cosW;  b2 = 1.0 - alpha * A;
        a0 = 1.0 + alpha / A;  a1 = -2.0 * cosW;  a2 = 1.0 - alpha / A;
    }

    // Only the coefficients are replaced; s1 and s2 stay, so a redesign between blocks goes on
    // from the running signal.
    auto& s = sections[i];
    s.b0 = b0 / a0;  s.b1 = b1 / a0;  s.b2 = b2 / a0;
    s.a1 = a1 / a0;  s.a2 = a2 / a0;
}

void DualBiquad::filterChannel (double* samples, int numSamples, int channel) noexcept
{
    const auto i = index (channel);

    if (kind == nyquistPeak)
    {
        nyquistSections[i].process (samples, numSamples, channel);

        if (appliedCascade)
            nyquistSections[i + 2].process (samples, numSamples, channel);

        return;
    }

    // A local copy for the loop, so that stores to the samples cannot alias the state.
    auto s = sections[i];

    for (int n = 0; n < numSamples; ++n)
        samples[n] = s.processSample (samples[n]);

    sections[i].s1 = s.s1;
    sections[i].s2 = s.s2;
}

void DualBiquad::filterStereo (double* left, double* right, int numSamples) noexcept
{
    // Both channels in step, each lane with its own section: the same values as filterChannel on each.
    if (kind == nyquistPeak)
    {
        MultiTopologyBiquad::processStereo (nyquistSections[0], nyquistSections[1], left, right, numSamples);

        if (appliedCascade)
            MultiTopologyBiquad::processStereo (nyquistSections[2], nyquistSections[3], left, right, numSamples);

        return;
    }

    const auto& a = sections[0];
    const auto& b = sections[1];
    // _mm_set_pd takes the high lane first, so left sits in the low lane and right in the high
    // one, matching the storel and storeh below.
    const auto b0 = _mm_set_pd (b.b0, a.b0), b1 = _mm_set_pd (b.b1, a.b1), b2 = _mm_set_pd (b.b2, a.b2);
    const auto a1 = _mm_set_pd (b.a1, a.a1), a2 = _mm_set_pd (b.a2, a.a2);
    auto s1 = _mm_set_pd (b.s1, a.s1), s2 = _mm_set_pd (b.s2, a.s2);

    for (int n = 0; n < numSamples; ++n)
    {
        const auto x = _mm_set_pd (right[n], left[n]);
        const auto y = _mm_add_pd (_mm_mul_pd (b0, x), s1);
        s1 = _mm_add_pd (_mm_sub_pd (_mm_mul_pd (b1, x), _mm_mul_pd (a1, y)), s2);
        s2 = _mm_sub_pd (_mm_mul_pd (b2, x), _mm_mul_pd (a2, y));
        _mm_storel_pd (left + n, y);
        _mm_storeh_pd (right + n, y);
    }

    alignas (16) double s[2];
    _mm_store_pd (s, s1);
    sections[0].s1 = s[0];
    sections[1].s1 = s[1];
    _mm_store_pd (s, s2);
    sections[0].s2 = s[0];
    sections[1].s2 = s[1];
}

void DualBiquad::flushState() noexcept
{
    for (auto& s : sections)
    {
        // A block of NaN or infinite samples must not leave the filter producing them for ever.
        if (! std::isfinite (s.s1) || ! std::isfinite (s.s2))
            s.s1 = s.s2 = 0.0;

        // A fading tail would sink towards denormal numbers, which many processors handle slowly;
        // states up to the threshold are cut to 0.
        if (std::abs (s.s1) <= flushThreshold)  s.s1 = 0.0;
        if (std::abs (s.s2) <= flushThreshold)  s.s2 = 0.0;
    }
}

void DualBiquad::process (const juce::dsp::AudioBlock<double>& block) noexcept
{
    applyPendingSettings();

    if (rampsEnabled.load())
        advanceRamps();

    // Channels beyond the second are left untouched; a mono block uses the first channel's
    // settings and section.
    const auto numChannels = juce::jmin ((int) block.getNumChannels(), 2);
    const auto numSamples = (int) block.getNumSamples();

    if (numChannels == 2)
        filterStereo (block.getChannelPointer (0), block.getChannelPointer (1), numSamples);
    else
        for (int ch = 0; ch < numChannels; ++ch)
            filterChannel (block.getChannelPointer ((size_t) ch), numSamples, ch);

    if (kind != nyquistPeak)
        flushState();

    // The ramps' progress takes effect from the next block on.
    if (workingDiffersFromTargets())
        updateCoefficients();
}

void DualBiquad::process (juce::AudioBuffer<double>& buffer) noexcept
{
    // The AudioBlock refers to the buffer's own samples, so the result lands in the buffer.
    process (juce::dsp::AudioBlock<double> (buffer));
}
