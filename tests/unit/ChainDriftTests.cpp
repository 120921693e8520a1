// The component tolerances of the chain as they drift over time: every drifting value stays inside
// its tolerance and is redrawn at its own interval in "main"; the measuring chain "iir" shows the
// nominal values always. The clock is moved by hand, one millisecond per block.

#include "engine/SubProcessor.h"
#include "support/ChainTestHelpers.h"
#include "support/DspTestTools.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <vector>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 48;            // one millisecond per block
    constexpr int hpStep = 3;                // "40": Q 0.97, tolerance 1.55 %
    constexpr float tremorGain = 0.5f;

    struct Trace
    {
        std::vector<int> changes;            // milliseconds at which a redraw began to show
        double low = 1.0e9, high = -1.0e9;
        double last = 0.0;
        bool moving = false;

        void record (int ms, double value)
        {
            // "main" glides to each new value over a few blocks: a redraw is where a glide starts.
            const bool moved = value != last;
            if (moved && ! moving)
                changes.push_back (ms);
            moving = moved;
            last = value;
            low = std::min (low, value);
            high = std::max (high, value);
        }
    };

    /** Shortest and longest distance between successive redraws. */
    std::pair<int, int> intervals (const std::vector<int>& changes)
    {
        int shortest = 1 << 30, longest = 0;
        for (size_t i = 1; i < changes.size(); ++i)
        {
            shortest = std::min (shortest, changes[i] - changes[i - 1]);
            longest = std::max (longest, changes[i] - changes[i - 1]);
        }
        return { shortest, longest };
    }
}

TEST (ChainDrift, EveryDriftingValueStaysInItsRangeAndIsRedrawnAtItsInterval)
{
    for (const auto* name : { ChainNames::main, ChainNames::iir })
    {
        SCOPED_TRACE (name);
        dsptest::ScopedDriftSeam seam (5000);
        stk::DSPContext context { rate };
        SubProcessor chain (context, name);
        chain.parameterChanged (ControlIds::eq1Gain, 0.0f);
        chain.parameterChanged (ControlIds::eq4Gain, 12.0f);
        chain.parameterChanged (ControlIds::hpFreq, (float) hpStep);
        chain.parameterChanged (ControlIds::tremorGain, tremorGain);
        chain.prepare ({ rate, (juce::uint32) blockSize, 2 });

        Trace tremorFrequency, tremorGainTrace, tremorQ, highPassQ, subsonic, lowBandTolerance, highBandTolerance;

        juce::AudioBuffer<double> block (2, blockSize);
        for (int ms = 0; ms < 3000; ++ms)
        {
            // A different draw in every block, so that each redraw shows as a new value.
            seam.pinDraw ((ms * 7919 + 13) % 10000);
            block.clear();
            chain.process (block);

            tremorFrequency.record (ms, chain.inputSection().tremor().getWorkingFrequency (0));
            tremorGainTrace.record (ms, chain.inputSection().tremor().getWorkingGain (0));
            tremorQ.record (ms, chain.inputSection().tremor().getWorkingQ (0));
            highPassQ.record (ms, chain.filtersSection().highPass().getResonance());
            subsonic.record (ms, chain.filtersSection().subsonic().getWorkingFrequency (0));
            lowBandTolerance.record (ms, chain.equaliserSection().band (0).gainToleranceLeft.load());
            highBandTolerance.record (ms, chain.equaliserSection().band (3).gainToleranceRight.load());
            seam.advance (1);
        }

        // Nominal values: the tremor at (gain x 15.57 + 7.83) Hz, gain (1 + gain), Q 0.9; the HP at
        // the step's Q; the subsonic filter at 4.92 Hz. Tolerances: tremor 5.18 %, HP 1.55 %,
        // subsonic 0.003 %, LB at 0 dB 0.35 %, HB at +12 dB 8 %.
        const double f0 = tremorGain * 15.57 + 7.83, g0 = 1.0 + tremorGain, q0 = 0.9;
        const double hp0 = (double) hpfStepQ[hpStep], sub0 = (double) 4.92f;
        const double eps = 1.0e-5;

        if (juce::String (name) == ChainNames::iir)
        {
            for (const auto* t : { &tremorFrequency, &tremorGainTrace, &tremorQ, &highPassQ, &subsonic })
                EXPECT_LE (t->changes.size(), 1u) << "the measuring chain drifts";
            EXPECT_NEAR (tremorFrequency.low, f0, 1e-4);
            EXPECT_NEAR (tremorGainTrace.low, g0, 1e-6);
            EXPECT_NEAR (tremorQ.low, q0, 1e-6);
            EXPECT_NEAR (highPassQ.low, hp0, 1e-6);
            EXPECT_NEAR (subsonic.low, sub0, 1e-6);
            EXPECT_EQ (lowBandTolerance.high, 0.0);
            EXPECT_EQ (highBandTolerance.high, 0.0);
            continue;
        }

        struct Range { const char* what; const Trace& trace; double nominal, percent; };
        const Range ranges[] = {
            { "tremor frequency", tremorFrequency, f0, 5.18 },
            { "tremor gain", tremorGainTrace, g0, 5.18 },
            { "tremor Q", tremorQ, q0, 5.18 },
            { "HP Q", highPassQ, hp0, 1.55 },
            { "subsonic frequency", subsonic, sub0, 0.003 },
        };
        for (const auto& r : ranges)
        {
            SCOPED_TRACE (r.what);
            EXPECT_GE (r.trace.low, r.nominal * (1.0 - eps));
            EXPECT_LT (r.trace.high, r.nominal * (1.0 + r.percent / 100.0) * (1.0 + eps));
            EXPECT_GT (r.trace.high, r.trace.low) << "never drifted";
        }
        EXPECT_GE (lowBandTolerance.low, 0.0);
        EXPECT_LT (lowBandTolerance.high, 0.0035);
        EXPECT_GE (highBandTolerance.low, 0.0);
        EXPECT_LT (highBandTolerance.high, 0.08);
        EXPECT_GT (highBandTolerance.high, 0.04) << "HB at +12 dB draws from its 8 % range";

        // Redrawn on the wall clock: the tremor every 160 ms (plus a jitter below 0.016 ms), the
        // HP Q every 90 ms (plus below 0.135 ms), the subsonic filter every 30.368 ms; one block
        // is one millisecond, so each interval is the next whole millisecond at or above it.
        struct Interval { const char* what; const Trace& trace; int shortest, longest; };
        const Interval expected[] = {
            { "tremor", tremorFrequency, 160, 161 },
            { "HP Q", highPassQ, 90, 91 },
            { "subsonic", subsonic, 31, 31 },
        };
        for (const auto& e : expected)
        {
            SCOPED_TRACE (e.what);
            ASSERT_GE (e.trace.changes.size(), 5u);
            const auto [shortest, longest] = intervals (e.trace.changes);
            EXPECT_GE (shortest, e.shortest);
            EXPECT_LE (longest, e.longest);
        }
    }
}

namespace
{
    using Stage = std::function<void (SubProcessor&, juce::AudioBuffer<double>&)>;

    /** The measuring chain's stages one by one, in the order the signal passes them (OS off, the HP
        after the Hammer section, 44.1 kHz so no anti-alias filter, every stage switched in). */
    std::vector<std::pair<const char*, Stage>> stagesInOrder (double mainOutGain, double trimGain)
    {
        return {
            { "tremor",            [] (SubProcessor& c, auto& b) { c.inputSection().process (b, true, false, false, 0); } },
            { "input transformer", [] (SubProcessor& c, auto& b) { c.inputSection().process (b, false, true, false, 0); } },
            { "bands",             [] (SubProcessor& c, auto& b) { c.equaliserSection().processBands (b, { true, true, true, true }); } },
            { "colour",            [] (SubProcessor& c, auto& b) { c.equaliserSection().processColour (b); } },
            { "shelves",           [] (SubProcessor& c, auto& b) { c.equaliserSection().processShelves (b, true, true); } },
            { "low-pass",          [] (SubProcessor& c, auto& b) { c.filtersSection().processLowPass (b, true); } },
            { "main out",          [mainOutGain] (SubProcessor&, auto& b) { b.applyGain (mainOutGain); } },
            { "Hammer",            [] (SubProcessor& c, auto& b)
                                   { c.hammerSection().process (b, true, HammerSection::Rate::base, 0); } },
            { "high-pass",         [] (SubProcessor& c, auto& b) { c.filtersSection().processHighPass (b, true); } },
            { "trim",              [trimGain] (SubProcessor&, auto& b) { b.applyGain (trimGain); } },
        };
    }
}

TEST (ChainOrder, TheChainRunsItsStagesInTheirOrder)
{
    constexpr double orderRate = 44100.0;
    constexpr int length = 4096;
    const float mainOutDb = -3.0f, trimDb = -1.5f;

    // The transformer filters' gain drift applies in both chains: every twin draws the same.
    dsptest::ScopedDriftSeam seam (5000);
    seam.pinDraw (5000);
    stk::DSPContext context { orderRate };

    // Two twins with the same settings: one runs its own block process, the other is run by hand.
    auto makeChain = [&]
    {
        auto chain = std::make_unique<SubProcessor> (context, ChainNames::iir);
        const std::pair<const char*, float> settings[] = {
            { ControlIds::tremorGain, 0.7f }, { ControlIds::voicing, -6.0f },   // drive 0 dB: no glide
            { ControlIds::eq1Gain, 9.0f }, { ControlIds::eq2Gain, -6.0f }, { ControlIds::eq3Gain, 7.0f },
            { ControlIds::eq4Gain, 10.0f }, { ControlIds::lsGain, 0.8f }, { ControlIds::hsGain, -0.6f },
            { ControlIds::lpActive, 1.0f }, { ControlIds::lpFreq, 2.0f }, { ControlIds::hpFreq, 8.0f },
            { ControlIds::hammerActive, 1.0f }, { ControlIds::mainOut, mainOutDb }, { ControlIds::trimOut, trimDb },
        };
        for (const auto& [id, value] : settings)
            chain->parameterChanged (id, value);
        chain->prepare ({ orderRate, (juce::uint32) length, 2 });

        juce::AudioBuffer<double> silence (2, length);
        silence.clear();
        chain->process (silence);   // picks up every setting
        return chain;
    };

    auto byItself = makeChain();
    // Loud enough that the transformer stages bend it audibly: their place in the chain matters.
    auto input = testing_support::noise (2, length, 21);
    input.applyGain (4.0);
    auto expected = input;
    byItself->process (expected);

    // The chain's gains are computed in single precision.
    const auto stages = stagesInOrder ((double) std::pow (10.0f, 0.05f * mainOutDb), (double) std::pow (10.0f, 0.05f * trimDb));
    auto runInOrder = [&] (const std::vector<int>& order)
    {
        auto chain = makeChain();
        auto b = input;
        for (const auto i : order)
            stages[(size_t) i].second (*chain, b);
        return b;
    };

    auto maxDifference = [] (const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b)
    {
        double worst = 0.0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < a.getNumSamples(); ++i)
                worst = std::max (worst, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
        return worst;
    };

    std::vector<int> order ((size_t) stages.size());
    std::iota (order.begin(), order.end(), 0);
    EXPECT_LT (maxDifference (runInOrder (order), expected), 1.0e-12);

    // Deliberately reordered runs around the stage that bends the signal most (the Hammer
    // saturators) and around the gains: each gives another result.
    auto indexOf = [&] (const char* name)
    {
        for (size_t k = 0; k < stages.size(); ++k)
            if (juce::String (stages[k].first) == name)
                return (int) k;
        return -1;
    };
    struct Reorder { const char* stage; const char* before; };
    const Reorder reorders[] = {
        { "Hammer", "tremor" }, { "Hammer", "main out" }, { "high-pass", "Hammer" }, { "trim", "Hammer" },
        { "Hammer", "bands" }, { "Hammer", "shelves" },
    };
    for (const auto& r : reorders)
    {
        SCOPED_TRACE (juce::String (r.stage) + " before " + r.before);
        auto reordered = order;
        const auto moved = indexOf (r.stage);
        reordered.erase (std::find (reordered.begin(), reordered.end(), moved));
        reordered.insert (std::find (reordered.begin(), reordered.end(), indexOf (r.before)), moved);
        ASSERT_NE (reordered, order);
        EXPECT_GT (maxDifference (runInOrder (reordered), expected), 1.0e-6);
    }
}
