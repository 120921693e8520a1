/*
 * Derives the frequency, Q and gain of a band's two peak filters from its atomic fields and runs
 * the filters over each block. Other threads write the fields and then raise a flag. process()
 * consumes that flag, or finds the drift period over, and has recomputeFilters() hand new settings
 * to both filters before it filters a sample. prepare() must run first, since it gives the filters
 * their process spec.
 */
#include "engine/dsp/EqBand.h"
#include "engine/dsp/Tolerance.h"

#include <cmath>

namespace
{
    float decibelsToGainF (float dB) noexcept
    {
        return dB <= -100.0f ? 0.0f : std::pow (10.0f, 0.05f * dB);
    }

    // How much narrower a proportional-Q bell must be drawn so that its half-gain width matches the
    // constant-Q bell of the same setting; 1.553773974030037 is the ratio's limit at unity gain.
    double proportionalQDivisor (float gainDb) noexcept
    {
        double G = juce::jmax ((double) decibelsToGainF (gainDb), 1.0e-6);

        // A cut is mirrored into the boost of the same size, so -12 dB and +12 dB both give about
        // 1.656.
        if (G < 1.0)
            G = 1.0 / G;

        const double u = std::pow (G, 1.0 / std::sqrt (2.0));
        const double v = std::sqrt (G);
        const double G2 = G * G, u2 = u * u, v2 = v * v;

        // At unity gain both quotients become 0 / 0, so gains too close to 1 take the limit below.
        if (std::abs (G - 1.0) >= 1.0e-9 && u2 - 1.0 > 0.0 && G2 - u2 > 0.0 && v2 - 1.0 > 0.0 && G2 - v2 > 0.0)
            return juce::jmax (std::sqrt ((u2 - 1.0) / (G2 - u2)) / std::sqrt ((v2 - 1.0) / (G2 - v2)), 1.0e-6);

        return 1.553773974030037;
    }
}

EqBand::EqBand (int kindToUse, juce::String bandName)
    : kind (kindToUse),
      mainFilter (std::make_unique<DualBiquad> (kindToUse)),
      companionFilter (std::make_unique<DualBiquad> (kindToUse)),
      name (std::move (bandName))
{
}

void EqBand::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    mainFilter->prepare (spec);
    companionFilter->prepare (spec);
    // Cleared before the recompute, so that a request arriving during it survives for the next
    // process().
    recomputeRequested.store (false);
    recomputeFilters();
}

void EqBand::reset() noexcept
{
    mainFilter->reset();
    companionFilter->reset();
}

void EqBand::updateFilters() noexcept
{
    recomputeRequested.store (true, std::memory_order_release);
}

void EqBand::setRampsEnabled (bool shouldRamp) noexcept
{
    mainFilter->setRampsEnabled (shouldRamp);
    companionFilter->setRampsEnabled (shouldRamp);
}

void EqBand::setCascade (bool shouldCascade) noexcept
{
    mainFilter->setCascade (shouldCascade);
    companionFilter->setCascade (shouldCascade);
}

void EqBand::recomputeFilters() noexcept
{
    const float g = gain.load();
    const float F = frequency.load();
    const int t = type.load();
    const bool isOff = off.load();
    const bool separateSides = dualMono.load();
    const float toleranceLeft = gainToleranceLeft.load();
    const float toleranceRight = gainToleranceRight.load();

    float a = g;
    double m = 1.0;

    if (kind == DualBiquad::nyquistPeak)
    {
        // With the sections cascaded the decibels double: 5 dB becomes 4 dB per section, 8 dB in
        // all, as the factor 1.6 gives below.
        if (t == punchx1)       a *= 0.8f;
        else if (t == punchx2)  a *= 1.2f;
    }
    else
    {
        // The branches meet at 0.28 for 0 dB; +12 dB gives 0.667 and -12 dB gives 1.095.
        m = g > 0.0f ? 0.28f + g * 0.387f / 12.0f
                     : 1.095f - (g + 12.0f) * 0.81500006f / 12.0f;

        if (t == punchx1)       a *= 1.6f;
        else if (t == punchx2)  a *= 2.3f;
    }

    const float b = isOff ? 1.0f : decibelsToGainF (a);
    const float l = t == peakType ? 1.0f : 0.5f;

    if (kind == DualBiquad::nyquistPeak)
        m /= proportionalQDivisor (g);

    mainFilter->setFrequency (F, F);
    companionFilter->setFrequency ((float) (F / goldenRatio), (float) (F / goldenRatio));
    mainFilter->setQ ((float) m, (float) m);
    companionFilter->setQ ((float) m, (float) m);

    const float mainLeft = (l * toleranceLeft + 1.0f) * b;
    const float mainRight = separateSides ? (l * toleranceRight + 1.0f) * b : mainLeft;
    mainFilter->setGain (mainLeft, mainRight);

    float companionLeft, companionRight;

    if (isOff)
    {
        companionLeft = l * toleranceLeft + 1.0f;
        companionRight = separateSides ? l * toleranceRight + 1.0f : companionLeft;
    }
    else
    {
        // The companion works against the main peak: a = 8 dB gives B of about -5.93 dB.
        const auto B = (float) (-1.2 * (double) a / goldenRatio);
        const float c = decibelsToGainF (B);
        companionLeft = (toleranceLeft + 1.0f) * c;
        companionRight = separateSides ? (toleranceRight + 1.0f) * c : companionLeft;
    }

    companionFilter->setGain (companionLeft, companionRight);
}

void EqBand::process (juce::AudioBuffer<double>& buffer) noexcept
{
    const auto now = DriftSource::now();
    const auto due = (float) DriftSource::elapsed (lastUpdate.load(), now)
                        >= (1.0f + driftJitter.load()) * driftPeriod.load();

    // The exchange stands first so that a due block consumes the request too; otherwise the next
    // block would recompute again.
    if (recomputeRequested.exchange (false, std::memory_order_acquire) || due)
        recomputeFilters();

    // A requested recompute leaves the time alone, so it does not postpone the drift's next one.
    if (due)
        lastUpdate.store (now);

    mainFilter->process (buffer);

    const auto t = type.load();

    if (t == punchx1 || t == punchx2)
        companionFilter->process (buffer);
}
