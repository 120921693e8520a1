/*
 * Measures the impulse response of one EqBand at a time and compares its gain curve with
 * DualBiquad filters set up by hand, or with gains worked out from decibel values. makeBand
 * supplies a band with zero tolerances and ramps off, and the later tests write tolerances back
 * into it. A field written straight into a band reaches its filters through updateFilters() or,
 * once the drift period has passed, through process(). The drift tests put
 * dsptest::ScopedDriftSeam in place of the clock, so time moves only when they move it.
 */
#include "engine/ControlIds.h"
#include "engine/dsp/EqBand.h"
#include "support/DspTestTools.h"

#include <gtest/gtest.h>

#include <cmath>

using dsptest::gainDbAt;

namespace
{
    constexpr double fs = 44100.0;
    constexpr double phi = 1.618033988749895;

    double dbToGain (double dB) { return std::pow (10.0, dB / 20.0); }

    /** The Q of a high band's proportional-Q bell at a gain: the constant-Q bell's 1 divided by the
        ratio of the two designs' half-gain widths (its limit at unity gain is 1.553773974030037). */
    double proportionalQ (double gainDb)
    {
        // A cut is folded onto the boost of the same size, so -12 dB and +12 dB give the same Q
        // and the formula below only meets a g above 1.
        auto g = dbToGain (gainDb);
        if (g < 1.0)
            g = 1.0 / g;
        // At unity gain both fractions below become 0 / 0, hence the limit: 1 / 1.5538 = 0.6436.
        if (std::abs (g - 1.0) < 1.0e-9)
            return 1.0 / 1.553773974030037;

        // For g above 1 the values order as 1 < v < u < g, which keeps both roots real. At +6 dB g
        // = 1.995, u = 1.630 and v = 1.413; the roots are 1.118 and 0.708, their ratio is 1.579
        // and the Q 0.633.
        const auto u = std::pow (g, 1.0 / std::sqrt (2.0)), v = std::sqrt (g);
        return 1.0 / (std::sqrt ((u * u - 1.0) / (g * g - u * u)) / std::sqrt ((v * v - 1.0) / (g * g - v * v)));
    }

    // A band as the measuring chain runs it: no ramps, no tolerances.
    std::unique_ptr<EqBand> makeBand (int kind, int type, float gainDb, float frequency)
    {
        auto band = std::make_unique<EqBand> (kind, "test");
        band->gainToleranceLeft = 0.0f;
        band->gainToleranceRight = 0.0f;
        band->type = type;
        band->gain = gainDb;
        band->frequency = frequency;
        band->prepare (dsptest::makeSpec (fs));
        band->setRampsEnabled (false);
        // Only the nyquistPeak kind with a type other than peakType runs cascaded, the same rule
        // as the cascade column in ShapesPerTypeMatchTheirPeaks.
        band->setCascade (kind == DualBiquad::nyquistPeak && type != EqBand::peakType);
        return band;
    }

    dsptest::Response responseOf (EqBand& band, int channels = 1)
    {
        return dsptest::impulseResponse ([&] (auto& b) { band.process (b); }, channels);
    }
}

TEST (EqBand, ShapesPerTypeMatchTheirPeaks)
{
    // Each band is compared with plain filters built from the stated peaks: main peak at F with the
    // type's gain, companion at F / phi with -1.2 a / phi dB, both with the stated Q.
    struct Case
    {
        const char* what; int kind, type; float gainDb, frequency;
        double mainDb, companionDb, q; bool companion, cascade;
    };

    // The main gain is the set gain times a factor that depends on kind and type: 6 dB becomes 9.6
    // for peak with punchx1 and 7.2 for nyquistPeak with punchx2. The companion follows the scaled
    // gain with the opposite sign: -1.2 * 9.6 / 1.618 = -7.12 dB, at 400 / 1.618 = 247 Hz. The Q
    // follows the unscaled gain: 0.28 + 6 * 0.387 / 12 = 0.4735.
    const Case cases[] = {
        { "LB Peak +6",     DualBiquad::peak, EqBand::peakType, 6.0f, 100.0f,  6.0, 0.0, 0.28 + 6.0 * 0.387 / 12.0, false, false },
        { "LMB Punchx1 +6", DualBiquad::peak, EqBand::punchx1,  6.0f, 400.0f,  9.6, -1.2 * 9.6 / phi, 0.28 + 6.0 * 0.387 / 12.0, true, false },
        { "LB Punchx2 -6",  DualBiquad::peak, EqBand::punchx2, -6.0f, 200.0f, -13.8, 1.2 * 13.8 / phi, 1.095 - 6.0 * 0.815 / 12.0, true, false },
        { "HB Peak +6",     DualBiquad::nyquistPeak, EqBand::peakType, 6.0f, 5000.0f, 6.0, 0.0, proportionalQ (6.0), false, false },
        { "MHB Punchx2 +6", DualBiquad::nyquistPeak, EqBand::punchx2,  6.0f, 2000.0f, 7.2, -1.2 * 7.2 / phi, proportionalQ (6.0), true, true },
        { "HB Punchx1 -12", DualBiquad::nyquistPeak, EqBand::punchx1, -12.0f, 8000.0f, -9.6, 1.2 * 9.6 / phi, proportionalQ (-12.0), true, true },
        { "MHB Peak 0",     DualBiquad::nyquistPeak, EqBand::peakType, 0.0f, 1000.0f, 0.0, 0.0, proportionalQ (0.0), false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto band = makeBand (c.kind, c.type, c.gainDb, c.frequency);
        const auto h = responseOf (*band)[0];

        EXPECT_NEAR (band->mainFilter->getWorkingQ (0), c.q, 1.0e-4);
        if (c.companion)
        {
            EXPECT_NEAR (band->companionFilter->getWorkingFrequency (0), c.frequency / phi, 1.0e-2);
        }

        DualBiquad mainPeak (c.kind), companionPeak (c.kind);

        for (auto* f : { &mainPeak, &companionPeak })
        {
            f->prepare (dsptest::makeSpec (fs));
            f->setRampsEnabled (false);
            f->setCascade (c.cascade);
            f->setQ ((float) c.q, (float) c.q);
        }

        mainPeak.setFrequency (c.frequency, c.frequency);
        mainPeak.setGain ((float) dbToGain (c.mainDb), (float) dbToGain (c.mainDb));
        companionPeak.setFrequency ((float) (c.frequency / phi), (float) (c.frequency / phi));
        companionPeak.setGain ((float) dbToGain (c.companionDb), (float) dbToGain (c.companionDb));

        // Both filters run in series on the same buffer, so their curves in dB add up.
        const auto expected = dsptest::impulseResponse ([&] (auto& b)
        {
            mainPeak.process (b);
            if (c.companion)  companionPeak.process (b);
        }, 1)[0];

        for (double f : { c.frequency / 4.0, c.frequency / phi, (double) c.frequency, c.frequency * 2.0 })
        {
            SCOPED_TRACE (f);
            EXPECT_NEAR (gainDbAt (h, f, fs), gainDbAt (expected, f, fs), 0.01);
        }

        // With a companion, the gain at the main frequency also holds the companion's skirt, so
        // the stated peak can be read off directly only in rows without one.
        if (! c.companion)
        {
            EXPECT_NEAR (gainDbAt (h, c.frequency, fs), c.mainDb, 0.01);
        }
    }
}

TEST (EqBand, LowBandQFollowsTheGain)
{
    struct Case { float gainDb; double q; };
    // The Q rises from 0.28 at 0 dB to 0.667 at +12 dB and, more steeply, to 1.095 at -12 dB. The
    // 6 dB rows are the midpoints: (0.28 + 0.667) / 2 = 0.4735 and (0.28 + 1.095) / 2 = 0.6875.
    const Case cases[] = { { 0.0f, 0.28 }, { -12.0f, 1.095 }, { 12.0f, 0.667 }, { 6.0f, 0.4735 }, { -6.0f, 0.6875 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.gainDb);
        auto band = makeBand (DualBiquad::peak, EqBand::peakType, c.gainDb, 100.0f);
        juce::AudioBuffer<double> b (1, 32);
        b.clear();
        band->process (b);
        EXPECT_NEAR (band->mainFilter->getWorkingQ (0), c.q, 1.0e-5);
        EXPECT_NEAR (band->mainFilter->getWorkingGain (0), dbToGain (c.gainDb), 1.0e-5);
    }
}

TEST (EqBand, SwitchedOffBandIsFlat)
{
    for (int kind : { (int) DualBiquad::peak, (int) DualBiquad::nyquistPeak })
    {
        for (int type : { 0, 1, 2 })
        {
            SCOPED_TRACE (kind * 10 + type);
            auto band = makeBand (kind, type, 12.0f, 1000.0f);
            band->off = true;
            band->updateFilters();
            const auto h = responseOf (*band)[0];

            for (double f : { 100.0, 618.0, 1000.0, 5000.0 })
                EXPECT_NEAR (gainDbAt (h, f, fs), 0.0, 1.0e-6);

            EXPECT_EQ (band->mainFilter->getWorkingFrequency (0), 1000.0f);   // frequency and Q unchanged
        }
    }
}

TEST (EqBand, DualMonoGivesEachSideItsOwnTolerance)
{
    struct Case { bool dualMono; double leftFactor, rightFactor; };
    // A tolerance is a fraction of the linear gain: 12 dB is 3.981, which times 1.08 is 12.67 dB
    // and times 1.02 is 12.17 dB, well apart at a margin of 0.01 dB. With dualMono off the right
    // side takes the left tolerance.
    const Case cases[] = { { true, 1.08, 1.02 }, { false, 1.08, 1.08 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dualMono);
        auto band = makeBand (DualBiquad::nyquistPeak, EqBand::peakType, 12.0f, 3000.0f);
        band->gainToleranceLeft = 0.08f;
        band->gainToleranceRight = 0.02f;
        band->dualMono = c.dualMono;
        band->updateFilters();
        const auto h = responseOf (*band, 2);
        const double b = std::pow (10.0, 0.6);
        EXPECT_NEAR (gainDbAt (h[0], 3000.0, fs), 20.0 * std::log10 (b * c.leftFactor), 0.01);
        EXPECT_NEAR (gainDbAt (h[1], 3000.0, fs), 20.0 * std::log10 (b * c.rightFactor), 0.01);
    }
}

TEST (EqBand, DriftRecomputesOnlyWhenItsPeriodPassedAcrossAClockWrap)
{
    // The clock starts 16 ms before the 32-bit counter wraps, and is in place before the band is
    // made.
    dsptest::ScopedDriftSeam seam (0xFFFFFFF0u);
    auto band = makeBand (DualBiquad::nyquistPeak, EqBand::peakType, 6.0f, 3000.0f);
    band->driftPeriod = 7.0f;
    juce::AudioBuffer<double> b (2, 32);
    b.clear();
    band->process (b);   // first block after construction: due at once
    EXPECT_EQ (band->lastUpdate.load(), 0xFFFFFFF0u);

    // Fields written without asking for a recompute take effect only when the drift is due.
    band->gainToleranceLeft = 0.05f;
    const auto before = band->mainFilter->getWorkingGain (0);

    seam.advance (6);
    band->process (b);
    EXPECT_EQ (band->mainFilter->getWorkingGain (0), before);

    // Unsigned subtraction gives 2 - 0xFFFFFFF0 = 18, past the period of 7; comparing the raw
    // counter values would put this moment before the last update.
    seam.set (0x00000002u);   // 18 ms later, the counter having wrapped
    band->process (b);
    EXPECT_NEAR (band->mainFilter->getWorkingGain (0), before * 1.05f, 1.0e-5);
    EXPECT_EQ (band->lastUpdate.load(), 2u);
}

TEST (EqBand, LongDriftStaysInsideTheToleranceBounds)
{
    // Blocks of 1 ms with the tolerances drawn before each block as the audio chain draws them;
    // in the measuring chain every drawn tolerance is 0.
    struct Case { const char* chain; bool zeroed; bool ramps; };
    const Case cases[] = { { "main", false, true }, { "main without ramps", false, false }, { "iir", true, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chain);
        dsptest::ScopedDriftSeam seam;
        auto band = makeBand (DualBiquad::nyquistPeak, EqBand::peakType, 12.0f, 8000.0f);
        band->setRampsEnabled (c.ramps);
        const float nominal = std::pow (10.0f, 0.6f);
        const float tolerancePercent = lookupRangeTolerance (hbGainToleranceRanges, hbGainTolerances, 12.0f);
        ASSERT_EQ (tolerancePercent, 8.0f);

        juce::AudioBuffer<double> b (2, 44);
        float lowest = 1.0e9f, highest = 0.0f, previous = band->mainFilter->getWorkingGain (0);
        juce::uint32 lastChange = 0;
        int changes = 0;

        for (int block = 0; block < 4000; ++block)
        {
            // New tolerances are written before each block, but the band takes up only the pair it
            // finds when its drift falls due.
            const auto left = randomTolerance (tolerancePercent), right = randomTolerance (tolerancePercent);
            band->gainToleranceLeft = c.zeroed ? 0.0f : (float) left;
            band->gainToleranceRight = c.zeroed ? 0.0f : (float) right;
            band->driftJitter = (float) randomTolerance ((double) 0.15f);
            band->driftPeriod = 7.0f;

            b.clear();
            band->process (b);
            seam.advance (1);

            // After preparation the bands glide from unity to their gain, each redraw restarting the
            // glide from where it stands; measure once they are there.
            for (int ch = 0; ch < 2 && block >= 200; ++ch)
            {
                const auto g = band->mainFilter->getWorkingGain (ch);
                lowest = std::min (lowest, g);
                highest = std::max (highest, g);
            }

            const auto now = band->mainFilter->getWorkingGain (0);

            // With ramps off the gain moves only at a recompute, so a change marks one; a gliding
            // gain would also move in between.
            if (! c.ramps && now != previous)
            {
                if (changes++ > 0)
                {
                    EXPECT_GE (DriftSource::now() - lastChange, 7u);
                }

                lastChange = DriftSource::now();
                previous = now;
            }
        }

        // The tolerances only raise the gain, so the floor is the nominal 3.981; the factor
        // 0.99999 leaves room for float rounding.
        EXPECT_GE (lowest, nominal * 0.99999f);
        EXPECT_LT (highest, nominal * 1.08f);

        if (c.zeroed)
        {
            EXPECT_FLOAT_EQ (highest, nominal);
        }
        else
        {
            EXPECT_GT (highest, nominal * 1.07f);   // the drift really uses its range
        }

        if (! c.ramps && ! c.zeroed)
        {
            EXPECT_GT (changes, 400);   // every 7 or 8 ms over 4 s
        }
    }
}
