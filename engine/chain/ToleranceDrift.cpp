/*
 * Draws small random deviations and hands them to the equaliser, input and filter sections. Band
 * gains get new values on each update, while the tremor, high-pass, low-pass and subsonic values
 * change only once enough time has passed since their own last change. Each timed part stores the
 * time of its change, so the parts run independently of each other.
 */
#include "engine/chain/ToleranceDrift.h"

#include "engine/ControlIds.h"
#include "engine/dsp/Tolerance.h"

#include <span>

double ToleranceDrift::draw (double percent) const noexcept
{
    // Drawn before applyDraws is looked at: a draw made only when it is applied would leave the
    // shared generator at a different place.
    const auto t = randomTolerance (percent);
    return applyDraws ? t : 0.0;
}

void ToleranceDrift::update (EqualiserSection& equaliser, InputSection& input, FiltersSection& filters,
                             float tremorGain) noexcept
{
    struct BandDrift { int band; std::span<const float> ranges, tolerances; float period; };
    const BandDrift drifts[] = {
        { 0, lbGainToleranceRanges,  lbGainTolerances,  39.0f },
        { 1, lmbGainToleranceRanges, lmbGainTolerances, 22.0f },
        { 2, hmbGainToleranceRanges, hmbGainTolerances, 16.0f },
        { 3, hbGainToleranceRanges,  hbGainTolerances,  7.0f },
    };

    for (const auto& d : drifts)
    {
        const auto gain = equaliser.gainSetting (d.band);
        const auto left = draw (lookupRangeTolerance (d.ranges, d.tolerances, gain));
        const auto right = draw (lookupRangeTolerance (d.ranges, d.tolerances, gain));
        const auto jitter = randomTolerance ((double) 0.15f);
        equaliser.setBandTolerances (d.band, (float) left, (float) right, (float) jitter, d.period);
    }

    const auto now = DriftSource::now();

    // Tremor peak.
    {
        const auto j = draw ((double) 0.01f);
        if ((double) DriftSource::elapsed (lastTremorUpdate, now) >= (1.0 + j) * 160.0)
        {
            // One draw scales all three values, so they move together. With tremorGain 1 and s 0,
            // f is 15.57 + 7.83 = 23.4, g is 2 and q is 0.9.
            const auto s = draw (5.18);
            const auto t = (double) tremorGain;
            const auto f = (float) ((t * 15.57 + 7.83) * (1.0 + s));
            const auto g = (float) ((1.0 + s) * (t + 1.0));
            const auto q = (float) ((1.0 + s) * 0.9);
            input.setTremor (f, g, q);
            lastTremorUpdate = now;
        }
    }

    // High-pass and low-pass Q.
    {
        const auto j = draw ((double) 0.15f);
        // The step indexes the table directly, so it must lie within it. d is drawn on every
        // update but used only when the interval has passed.
        const auto d = draw ((double) hpfStepTolerances[(size_t) filters.highPassStep()]);
        if ((double) DriftSource::elapsed (lastHighPassDrift, now) >= (1.0 + j) * 90.0)
        {
            filters.setHighPassTolerance (d);
            lastHighPassDrift = now;
        }
    }
    {
        const auto j = draw ((double) 0.15f);
        const auto d = draw ((double) lpfStepTolerances[(size_t) filters.lowPassStep()]);
        if ((double) DriftSource::elapsed (lastLowPassDrift, now) >= (1.0 + j) * 90.0)
        {
            filters.setLowPassTolerance (d);
            lastLowPassDrift = now;
        }
    }

    // Subsonic filter.
    {
        // The draw is the filter's tolerance; this interval has no jitter of its own.
        const auto a = draw (0.003);
        if ((double) DriftSource::elapsed ((juce::uint32) lastSubsonicDrift, now) >= 30.368)
        {
            filters.setSubsonicTolerance (a);
            lastSubsonicDrift = (double) now;
        }
    }
}
