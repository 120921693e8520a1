/*
 * Pins down the constant tables and string IDs the processor is built on, so that an accidental
 * edit shows up as a failed test. The table tests compare parallel arrays entry by entry, since a
 * step is one index shared by several of them. The ID tests check that each parameter ID maps back
 * to its position, then send the setting keys through a save and restore between two processors.
 * Nothing is shared between tests except the read-only band list and the nearest-entry search.
 */
#include "engine/ControlIds.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <span>
#include <string>

namespace
{
    // Views of one band's tables. The spans own nothing, so the arrays behind them must outlive
    // this list. The range limits are inclusive and apply to nominal and actual values alike.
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

    // Linear search that needs no sorted table. The strict comparison keeps the lower index on a
    // tie: for 150 in { 100, 200 } it returns 0. An empty table also gives 0, which is then no
    // valid index.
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
        // Fatal on a mismatch, because the loop below indexes both spans with one counter.
        ASSERT_EQ (b.nominal.size(), b.actual.size());

        for (size_t i = 0; i < b.nominal.size(); ++i)
        {
            // Each nominal value must lie closer to its own actual value than to any other.
            // Swapped entries fail here, and so does a repeated actual value, since the search
            // returns the first of the two.
            EXPECT_EQ (nearestIndex (b.actual, b.nominal[i]), i) << "step " << i;
            EXPECT_GE (b.actual[i], b.rangeStart);
            EXPECT_LE (b.actual[i], b.rangeEnd);
            EXPECT_GE (b.nominal[i], b.rangeStart);
            EXPECT_LE (b.nominal[i], b.rangeEnd);
        }
    }

    // The loop above accepts tables that lost the same step on both sides, so the lengths are
    // fixed separately.
    EXPECT_EQ (lbStepFreqsNominal.size(), 14u);
    EXPECT_EQ (lmbStepFreqsNominal.size(), 14u);
    EXPECT_EQ (hmbStepFreqsNominal.size(), 10u);
    EXPECT_EQ (hbStepFreqsNominal.size(), 9u);
}

TEST (StaticTables, FilterStepTablesHaveOneLabelPerStep)
{
    // The label count is the reference for the other three tables; a new step has to be added to
    // all four.
    EXPECT_EQ (hpfStepLabels.size(), 13u);
    EXPECT_EQ (hpfStepFreqs.size(), hpfStepLabels.size());
    EXPECT_EQ (hpfStepQ.size(), hpfStepLabels.size());
    EXPECT_EQ (hpfStepTolerances.size(), hpfStepLabels.size());

    EXPECT_EQ (lpfStepLabels.size(), 9u);
    EXPECT_EQ (lpfStepFreqs.size(), lpfStepLabels.size());
    EXPECT_EQ (lpfStepQ.size(), lpfStepLabels.size());
    EXPECT_EQ (lpfStepTolerances.size(), lpfStepLabels.size());

    // The OFF position sits at opposite ends: first for the high-pass steps, last for the low-pass
    // ones.
    EXPECT_STREQ (hpfStepLabels.front(), "OFF");
    EXPECT_STREQ (lpfStepLabels.back(), "OFF");
    EXPECT_EQ (lpfStepFreqs.back(), 20000.0f);
    // With the last entry at 20000, this places the one before it at about 19850.21.
    EXPECT_NEAR (lpfStepFreqs[8] - lpfStepFreqs[7], 149.79f, 0.01f);
}

TEST (StaticTables, GainToleranceRangesCoverEveryBandGain)
{
    // The ranges are flattened pairs: values[k] applies from ranges[2k] to ranges[2k + 1].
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
        // Three values need six bounds, and the loop then compares entry 1 with 2 and entry 3 with
        // 4. Fatal, as those indices rely on this size.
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
    // The two trims are reciprocals: 0.63095737 x 1.5848932 is 1 to float precision.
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
        // insert() reports false in its second member when the ID is already in the set.
        EXPECT_TRUE (seen.insert (id).second) << "duplicate " << id;
        EXPECT_EQ (ControlIds::parameterIndex (id), (int) i) << id;
    }

    // A single character off names no parameter; matching is case-sensitive.
    EXPECT_EQ (ControlIds::parameterIndex ("vx_k580_eq1freq_sldR"), -1);
    // A shortened ID must not match by its prefix.
    EXPECT_EQ (ControlIds::parameterIndex ("vx_k580_eq1freq_sld"), -1);
    EXPECT_EQ (ControlIds::parameterIndex (""), -1);
    // A control ID outside the parameter order gets the same -1 as an unknown string.
    EXPECT_EQ (ControlIds::parameterIndex (ControlIds::eq1StepFreq), -1);
}

TEST (StaticTables, StoredSettingKeysAndControlIdsAreSpelledAsSavedSessionsHoldThem)
{
    // Sessions and presets store these strings; one changed character orphans every saved setting.
    struct Key { const char* constant; const char* stored; };
    const Key settingKeys[] = {
        { ExtraKeys::version,      "vx_k580_version" },
        { ExtraKeys::redDotState,  "vx_k580_reddotstate" },
        { ExtraKeys::windowWidth,  "vx_k580_wwidth" },
        { ExtraKeys::windowHeight, "vx_k580_wheight" },
        { ExtraKeys::presetName,   "vx_k580_presetname" },
        { ExtraKeys::tooltip,      "vx_k580_tooltip_b" },
        { ExtraKeys::globalLabels, "vx_k580_glbl_btn" },
        { ExtraKeys::iirRange,     "vx_k580_iirrange_sldr" },
        { ExtraKeys::ioMeterMode,  "vx_k580_iometermode_btn" },
        { ExtraKeys::plotter,      "vx_k615_plotter_btn" },
        { ExtraKeys::inputPlot,    "vx_k615_inplot_btn" },
        { ExtraKeys::outputPlot,   "vx_k615_outplot_btn" },
    };
    // The order matters: the loop at the end takes the first four entries as the step-frequency
    // controls.
    const Key controlIds[] = {
        { ControlIds::eq1StepFreq, "vx_k580_eq1stpfreq_sldr" },
        { ControlIds::eq2StepFreq, "vx_k580_eq2stpfreq_sldr" },
        { ControlIds::eq3StepFreq, "vx_k580_eq3stpfreq_sldr" },
        { ControlIds::eq4StepFreq, "vx_k580_eq4stpfreq_sldr" },
        { ControlIds::txEmuType,   "vx_k580_txemutype_sldr" },
        { ControlIds::txEmu,       "vx_k580_txemu_sldr" },
    };

    PluginProcessor source;
    int n = 0;
    for (const auto& k : settingKeys)
    {
        SCOPED_TRACE (k.stored);
        EXPECT_STREQ (k.constant, k.stored);
        // Every key gets its own number, 1 to 12, so two keys sharing one slot would show up after
        // the restore.
        source.setExtraValue (++n, k.stored, "EXTRA");
    }

    // Each key comes back from a saved session under its own name.
    juce::MemoryBlock session;
    source.getStateInformation (session);
    // A fresh processor, so the numbers written above can only reach it through the session data.
    PluginProcessor restored;
    restored.setStateInformation (session.getData(), (int) session.getSize());
    // Counting restarts, and the keys must be walked in the same order as when they were written.
    n = 0;
    for (const auto& k : settingKeys)
        EXPECT_EQ ((int) restored.getExtraValue (k.constant, extraType), ++n) << k.stored;

    for (const auto& c : controlIds)
    {
        SCOPED_TRACE (c.stored);
        EXPECT_STREQ (c.constant, c.stored);
        EXPECT_EQ (ControlIds::parameterIndex (c.constant), -1) << "not a host parameter";
    }

    // The step-frequency controls carry control-enable flags under their IDs.
    for (int band = 0; band < 4; ++band)
    {
        // Set through the literal and read through the constant, so both spellings must reach the
        // same flag.
        restored.setControlEnabled (controlIds[band].stored, 0);
        EXPECT_FALSE (restored.isControlEnabled (controlIds[band].constant)) << controlIds[band].stored;
    }
}
