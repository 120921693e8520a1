#include "engine/ControlIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <span>
#include <string>

namespace
{
    struct BandTables
    {
        const char* band;
        std::span<const float> nominal, actual;
        float rangeStart, rangeEnd;
    };

    const BandTables bands[] = {
        { "LB",  lbStepFreqsNominal,  lbStepFreqsActual,  20.0f,   420.0f },
        { "LMB", lmbStepFreqsNominal, lmbStepFreqsActual, 70.0f,   1000.0f },
        { "HMB", hmbStepFreqsNominal, hmbStepFreqsActual, 800.0f,  11500.0f },
        { "HB",  hbStepFreqsNominal,  hbStepFreqsActual,  2500.0f, 18500.0f },
    };

    size_t nearestIndex (std::span<const float> table, float f)
    {
        size_t best = 0;
        for (size_t i = 1; i < table.size(); ++i)
            if (std::abs (table[i] - f) < std::abs (table[best] - f))
                best = i;
        return best;
    }
}

TEST (StaticTables, BandStepTablesPairUpAndStayInRange)
{
    for (const auto& b : bands)
    {
        SCOPED_TRACE (b.band);
        ASSERT_EQ (b.nominal.size(), b.actual.size());

        for (size_t i = 0; i < b.nominal.size(); ++i)
        {
            EXPECT_EQ (nearestIndex (b.actual, b.nominal[i]), i) << "step " << i;
            EXPECT_GE (b.actual[i], b.rangeStart);
            EXPECT_LE (b.actual[i], b.rangeEnd);
            EXPECT_GE (b.nominal[i], b.rangeStart);
            EXPECT_LE (b.nominal[i], b.rangeEnd);
        }
    }

    EXPECT_EQ (lbStepFreqsNominal.size(), 14u);
    EXPECT_EQ (lmbStepFreqsNominal.size(), 14u);
    EXPECT_EQ (hmbStepFreqsNominal.size(), 10u);
    EXPECT_EQ (hbStepFreqsNominal.size(), 9u);
}

TEST (StaticTables, FilterStepTablesHaveOneLabelPerStep)
{
    EXPECT_EQ (hpfStepLabels.size(), 13u);
    EXPECT_EQ (hpfStepFreqs.size(), hpfStepLabels.size());
    EXPECT_EQ (hpfStepQ.size(), hpfStepLabels.size());
    EXPECT_EQ (hpfStepTolerances.size(), hpfStepLabels.size());

    EXPECT_EQ (lpfStepLabels.size(), 9u);
    EXPECT_EQ (lpfStepFreqs.size(), lpfStepLabels.size());
    EXPECT_EQ (lpfStepQ.size(), lpfStepLabels.size());
    EXPECT_EQ (lpfStepTolerances.size(), lpfStepLabels.size());

    EXPECT_STREQ (hpfStepLabels.front(), "OFF");
    EXPECT_STREQ (lpfStepLabels.back(), "OFF");
    EXPECT_EQ (lpfStepFreqs.back(), 20000.0f);
    EXPECT_NEAR (lpfStepFreqs[8] - lpfStepFreqs[7], 149.79f, 0.01f);
}

TEST (StaticTables, GainToleranceRangesCoverEveryBandGain)
{
    struct Tolerances { const char* band; std::span<const float> ranges, values; };
    const Tolerances tables[] = {
        { "LB",  lbGainToleranceRanges,  lbGainTolerances },
        { "LMB", lmbGainToleranceRanges, lmbGainTolerances },
        { "HMB", hmbGainToleranceRanges, hmbGainTolerances },
        { "HB",  hbGainToleranceRanges,  hbGainTolerances },
    };

    for (const auto& t : tables)
    {
        SCOPED_TRACE (t.band);
        ASSERT_EQ (t.ranges.size(), 2 * t.values.size());
        EXPECT_EQ (t.ranges.front(), -100.0f);
        EXPECT_EQ (t.ranges.back(), 100.0f);

        // Pairs are contiguous [low, high): each ends where the next begins.
        for (size_t k = 0; k + 1 < t.values.size(); ++k)
            EXPECT_EQ (t.ranges[2 * k + 1], t.ranges[2 * k + 2]);
    }
}

TEST (StaticTables, ShaperTrims)
{
    EXPECT_FLOAT_EQ (cubicShaperTrim, 0.63095737f);
    EXPECT_FLOAT_EQ (sineShaperTrim, 1.5848932f);
}

TEST (StaticTables, ParameterIdsAreUniqueAndResolveToTheirIndex)
{
    std::set<std::string> seen;
    for (size_t i = 0; i < ControlIds::numParameters; ++i)
    {
        const std::string id = ControlIds::parameterOrder[i];
        EXPECT_TRUE (id.starts_with ("vx_k580_")) << id;
        EXPECT_TRUE (seen.insert (id).second) << "duplicate " << id;
        EXPECT_EQ (ControlIds::parameterIndex (id), (int) i) << id;
    }

    // A single character off names no parameter; matching is case-sensitive.
    EXPECT_EQ (ControlIds::parameterIndex ("vx_k580_eq1freq_sldR"), -1);
    EXPECT_EQ (ControlIds::parameterIndex ("vx_k580_eq1freq_sld"), -1);
    EXPECT_EQ (ControlIds::parameterIndex (""), -1);
    EXPECT_EQ (ControlIds::parameterIndex (ControlIds::eq1StepFreq), -1);
}
