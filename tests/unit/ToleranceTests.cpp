/*
 * Checks the random tolerance draw, the gain range lookup and the 32-bit drift clock. The draw is
 * tested three ways: statistically over many calls, with the draw pinned through the test seam,
 * and by replaying a seeded sequence. The lookup is fed the band tables and then a small hand-made
 * one, so that values outside the table can be tried as well. The clock test first checks the pure
 * difference function, then sets and advances the time through the same seam.
 */
#include "engine/ControlIds.h"
#include "engine/dsp/Tolerance.h"
#include "support/DspTestTools.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (RandomTolerance, StaysBelowItsPercentAndOnItsGrid)
{
    dsptest::ScopedDriftSeam seam;

    // The second value is 0.15f widened to double, so the grid also has to hold for a percentage
    // that is not a round decimal.
    for (double p : { 0.0, 0.15000000596046448, 0.003, 5.18, 30.0 })
    {
        SCOPED_TRACE (p);
        double largest = 0.0;

        for (int i = 0; i < 20000; ++i)
        {
            const auto t = randomTolerance (p);
            ASSERT_GE (t, 0.0);
            // Zero needs its own branch, since no draw of at least 0 could be strictly below 0 /
            // 100.
            ASSERT_TRUE (p == 0.0 ? t == 0.0 : t < p / 100.0);

            if (p > 0.0)
            {
                // The percentage is split into 10000 steps of p / 1e6. At p = 5.18 a step is
                // 5.18e-6, and step 9999 gives 0.05179482, just under 0.0518. Zero is left out
                // because it would divide 0 by 0.
                const auto steps = t / (p / 1.0e6);
                ASSERT_NEAR (steps, std::round (steps), 1.0e-6);
            }

            largest = std::max (largest, t);
        }

        // 20000 uniform draws of 10000 values reach the top few per cent of the range.
        EXPECT_GE (largest, 0.97 * p / 100.0);
    }
}

TEST (RandomTolerance, ExtremeDrawsThroughTheSeam)
{
    dsptest::ScopedDriftSeam seam;
    seam.pinDraw (9999);
    // Draw 9999 is the top one: 9999 / 10000 of 30 per cent is 0.29997, so the full 0.3 is never
    // reached.
    EXPECT_DOUBLE_EQ (randomTolerance (30.0), 0.9999 * 0.3);
    EXPECT_LT (randomTolerance (30.0), 0.3);
    seam.pinDraw (0);
    EXPECT_EQ (randomTolerance (30.0), 0.0);
}

TEST (RandomTolerance, SeededGeneratorRepeatsItsDraws)
{
    DriftSource::seed (42);
    std::vector<double> first;
    for (int i = 0; i < 8; ++i)  first.push_back (randomTolerance (5.18));

    DriftSource::seed (42);
    for (int i = 0; i < 8; ++i)  EXPECT_EQ (randomTolerance (5.18), first[(size_t) i]);
}

TEST (LookupRangeTolerance, FindsThePairHoldingTheGain)
{
    struct Case { const char* band; std::span<const float> ranges, tolerances; float gain, expected; };
    const Case cases[] = {
        { "LB",  lbGainToleranceRanges,  lbGainTolerances,    3.0f,  0.25f },
        { "LB",  lbGainToleranceRanges,  lbGainTolerances,  -12.0f,  0.35f },
        { "LB",  lbGainToleranceRanges,  lbGainTolerances,    0.0f,  0.35f },
        { "LB",  lbGainToleranceRanges,  lbGainTolerances,  100.0f, 30.0f },    // no pair holds it
        { "LB",  lbGainToleranceRanges,  lbGainTolerances, -100.0f,  0.35f },
        { "LB",  lbGainToleranceRanges,  lbGainTolerances,   12.0f,  0.1f },
        { "LMB", lmbGainToleranceRanges, lmbGainTolerances,  12.0f,  0.4f },
        { "HMB", hmbGainToleranceRanges, hmbGainTolerances,  10.5f,  0.5f },
        { "HMB", hmbGainToleranceRanges, hmbGainTolerances,  12.0f,  0.65f },
        { "HB",  hbGainToleranceRanges,  hbGainTolerances,    3.5f,  2.0f },
        { "HB",  hbGainToleranceRanges,  hbGainTolerances,   12.0f,  8.0f },
        { "HB",  hbGainToleranceRanges,  hbGainTolerances,  -12.0f,  0.63f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.band) + " at " + std::to_string (c.gain));
        EXPECT_EQ (lookupRangeTolerance (c.ranges, c.tolerances, c.gain), c.expected);
    }
}

TEST (LookupRangeTolerance, IgnoresAnUnpairedTailAndNaN)
{
    const float ranges[] = { 0.0f, 1.0f, 5.0f };
    const float tolerances[] = { 2.0f, 3.0f };
    EXPECT_EQ (lookupRangeTolerance (ranges, tolerances, 0.5f), 2.0f);
    // 6 lies above every bound, so the result is 30, the value returned when no pair holds the
    // gain.
    EXPECT_EQ (lookupRangeTolerance (ranges, tolerances, 6.0f), 30.0f);
    // Every ordered comparison with NaN is false, so no pair can hold it.
    EXPECT_EQ (lookupRangeTolerance (ranges, tolerances, std::nanf ("")), 30.0f);
}

TEST (DriftClock, DifferencesWrapModulo32Bits)
{
    struct Case { juce::uint32 earlier, later, elapsed; };
    // The second row crosses the wrap: 0x10 steps up to zero and 0x10 beyond it make 0x20.
    const Case cases[] = {
        { 0u, 90u, 90u },
        { 0xFFFFFFF0u, 0x10u, 0x20u },
        { 0xFFFFFFFFu, 0u, 1u },
        { 500u, 500u, 0u },
    };

    for (const auto& c : cases)
        EXPECT_EQ (DriftSource::elapsed (c.earlier, c.later), c.elapsed);

    dsptest::ScopedDriftSeam seam (77);
    EXPECT_EQ (DriftSource::now(), 77u);
    seam.advance (5);
    EXPECT_EQ (DriftSource::now(), 82u);
}
