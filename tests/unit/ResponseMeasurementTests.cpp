/*
 * Checks how the plug-in measures its own frequency response and how its timer callbacks drive
 * that work. A prepare, a parameter edit or a dirty mark requests a measurement, which the next
 * latency tick carries out. The tests call timerCallback by hand, so a tick is one call and the
 * counts come out exact. The order is therefore prepareToPlay, then a tick, then reading the curve
 * under responseLock. The last tests use the same direct ticks for the latency report and the
 * modified marker.
 */
#include "engine/PluginProcessor.h"
#include "support/ChainTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    double toDb (double gain)  { return 20.0 * std::log10 (gain); }

    // Rounds to the nearest FFT bin. Bins lie rate / fftSize apart, so one frequency has another
    // index at another rate. The result is not limited, so callers must stay below half the rate.
    int binFor (double hz, double rate)  { return (int) std::lround (hz * IRProcessor::fftSize / rate); }

    void prepareDirect (IRProcessor& ir, double rate, std::function<void (juce::AudioBuffer<double>&)> fn)
    {
        ir.prepare ({ rate, 512, 1 });
        ir.setProcessingFunction (std::move (fn));
    }

    using testing_support::setParameter;

    /** The default chain's gain for small signals, from the saturators' formulas: an element of
        amount a passes (1 - a) x + shaper (a x), so its gain is 1 - a + a x (the shaper's slope at 0). */
    double defaultSmallSignalLevelDb()
    {
        // A pass of 1.5 v (1 - v^2 / 3) has slope 1.5 at zero, so three passes give 3.375, and the
        // trim of 10^-0.2 brings that to about 2.129.
        const double cubicSlope = 1.5 * 1.5 * 1.5 * std::pow (10.0, -0.2);       // three times 1.5 v, the trim
        const double s2 = std::sin (-0.1), s3 = std::sin (std::pow (s2, 4.0) + s2 - 0.1);
        // The chain rule through the nested sines at zero input. The shifts of -0.1 move the later
        // stages off zero, so their slopes are taken at s2 = -0.0998 and s3 = -0.1984. With the
        // trim the product is about 0.929.
        const double sineSlope = std::cos (-0.1)                                   // s2 = sin (s1^8 + s1 - 0.1)
                                 * std::cos (std::pow (s2, 4.0) + s2 - 0.1) * (4.0 * std::pow (s2, 3.0) + 1.0)
                                 * (2.0 * s3 + 1.0) * std::pow (10.0, 0.2);
        const auto cubic = [cubicSlope] (double a) { return 1.0 - a + a * cubicSlope; };
        const auto sine = [sineSlope] (double a) { return 1.0 - a + a * sineSlope; };
        const auto dB = [] (double g) { return std::pow (10.0, g / 20.0); };

        // Input transformer at Voicing 0: B 0.19 and A 0.015 with -1.7 dB, the drive pair at 0.0005.
        const double input = cubic (0.19) * sine (0.015) * dB (-1.7) * cubic (0.0005);

        // Colour layer: its voicing pair (B 0.57, A 0.045, -4.2 dB), then the difference saturator with
        // n = 0.5: (K4 (K2) - K3 (K1) + 1) x 10^(-1.25/20), K1 0.57, K2 0.68, K3 0.045, K4 0.155.
        const double voicingPair = cubic (0.57) * sine (0.045) * dB (-4.2);
        // The second chain runs with amounts larger by 0.5 x 0.22 = 0.11, so the subtraction
        // leaves 1.748 - 1.639 = 0.110 on top of the direct 1.
        const double difference = (sine (0.155) * cubic (0.68) - sine (0.045) * cubic (0.57) + 1.0) * dB (-1.25);
        const double colour = 1.0 + voicingPair * difference * std::pow (10.0, -3.25);

        // Gains of cascaded stages multiply: about 0.9982 x 1.0005 = 0.9987, or -0.011 dB, is the
        // level expected of the default chain.
        return 20.0 * std::log10 (input * colour);
    }

    /** The curve in dB from 20 Hz to 20 kHz. */
    std::vector<double> curveDb (PluginProcessor& p, double rate)
    {
        // The lock is held from fetching the magnitudes until the last bin is converted, so a
        // measurement that takes the same lock cannot change them halfway.
        const juce::ScopedLock lock (p.responseLock);
        const auto magnitudes = p.irProcessor.getMagnitudes();
        std::vector<double> curve;
        for (int bin = binFor (20.0, rate); bin <= binFor (20000.0, rate); ++bin)
            curve.push_back (toDb (magnitudes[(size_t) bin]));
        return curve;
    }

    // Counts latency changes alone: the same callback also reports other kinds of change, which
    // the latencyChanged flag filters out.
    struct LatencyListener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.latencyChanged)
                ++latencyNotifications;
        }
        int latencyNotifications = 0;
    };
}

// Meets the two conditions one at a time. With a spec but no function, measure returns without
// raising the count, and a later sample rate of 0 takes readiness away again.
TEST (IRProcessor, IsReadyOnlyWithAUsableSpecAndAProcessingFunction)
{
    IRProcessor ir;
    EXPECT_FALSE (ir.isReady());

    ir.prepare ({ 44100.0, 512, 1 });
    EXPECT_FALSE (ir.isReady());   // no chain to run yet
    ir.measure();
    EXPECT_EQ (ir.getMeasurementCount(), 0);

    ir.setProcessingFunction ([] (juce::AudioBuffer<double>&) {});
    EXPECT_TRUE (ir.isReady());

    ir.prepare ({ 0.0, 512, 1 });
    EXPECT_FALSE (ir.isReady());
}

TEST (IRProcessor, ABoostedBandPeaksAtItsBin)
{
    constexpr double rate = 44100.0;
    struct Case { double hz, gainDb; };
    const Case cases[] = { { 1000.0, 12.0 }, { 100.0, 12.0 }, { 5000.0, -12.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hz);
        // The filter wants a linear gain: 12 dB becomes 10^0.6 = 3.98. It is declared before the
        // measuring object, whose function refers to it, so it is also destroyed after it.
        juce::dsp::IIR::Filter<double> band (juce::dsp::IIR::Coefficients<double>::makePeakFilter (rate, c.hz, 1.0, std::pow (10.0, c.gainDb / 20.0)));
        IRProcessor ir;
        prepareDirect (ir, rate, [&band] (juce::AudioBuffer<double>& buffer)
        {
            auto* data = buffer.getWritePointer (0);
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                data[i] = band.processSample (data[i]);
        });

        ir.measure();
        const auto magnitudes = ir.getMagnitudes();
        ASSERT_EQ ((int) magnitudes.size(), IRProcessor::numMagnitudes);

        // The search starts at bin 1 and leaves out the DC bin; the index is still counted from
        // begin(), so it compares directly with binFor.
        const auto extreme = c.gainDb > 0 ? std::max_element (magnitudes.begin() + 1, magnitudes.end())
                                          : std::min_element (magnitudes.begin() + 1, magnitudes.end());
        EXPECT_NEAR ((int) (extreme - magnitudes.begin()), binFor (c.hz, rate), 1);
        EXPECT_NEAR (toDb (*extreme), c.gainDb, 0.1);
        // Three octaves from the centre the filter should have little effect. 1000 Hz is checked
        // at 8000 Hz, but 5000 Hz would land at 40000 Hz, so it is checked at 625 Hz.
        EXPECT_NEAR (toDb (magnitudes[(size_t) binFor (c.hz * 8.0 < 20000.0 ? c.hz * 8.0 : c.hz / 8.0, rate)]), 0.0, 1.0);
    }
}

// Checks the level at 1 kHz against the calculated one, then the rest of the band against that 1
// kHz value, so a wrong level and a tilt fail separately.
TEST (ResponseMeasurement, DefaultChainIsFlatAcrossTheMidBand)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        PluginProcessor p;
        p.prepareToPlay (rate, 512);
        p.timerCallback (PluginProcessor::latencyTimerId);
        ASSERT_EQ (p.irProcessor.getMeasurementCount(), 1);

        const juce::ScopedLock lock (p.responseLock);
        const auto magnitudes = p.irProcessor.getMagnitudes();

        // Flat in shape, at the level the saturators' small-signal gains give (from the first
        // measurement on: nothing glides in the measuring chain).
        const auto reference = toDb (magnitudes[(size_t) binFor (1000.0, rate)]);
        EXPECT_NEAR (reference, defaultSmallSignalLevelDb(), 0.05);

        for (int bin = binFor (50.0, rate); bin <= binFor (10000.0, rate); ++bin)
            ASSERT_NEAR (toDb (magnitudes[(size_t) bin]), reference, 0.25) << bin * rate / IRProcessor::fftSize << " Hz";
    }
}

TEST (ResponseMeasurement, EveryMeasurementOfUnchangedSettingsDrawsTheSameCurve)
{
    // The drift of the transformer filters' tolerances is drawn anew by each prepare: held still here.
    testing_support::DeterministicDrift drift;

    struct Case { const char* name; double rate; std::vector<std::pair<const char*, float>> settings; };
    const Case cases[] = {
        { "defaults", 44100.0, {} },
        { "voicing, tremor, OS, Hammer", 96000.0,
          { { ControlIds::voicing, 70.0f }, { ControlIds::tremorGain, 0.5f }, { ControlIds::oversampling, 1.0f },
            { ControlIds::hammerActive, 1.0f }, { ControlIds::eq2Gain, 5.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PluginProcessor p;
        for (const auto& [id, value] : c.settings)
            setParameter (p, id, value);

        p.prepareToPlay (c.rate, 512);
        p.timerCallback (PluginProcessor::latencyTimerId);
        const auto first = curveDb (p, c.rate);

        // The size check comes first because both curves are indexed by the same i. A fatal
        // assertion in a lambda leaves just the lambda, so the remaining ticks still run after a
        // mismatch.
        const auto expectSame = [&] (const std::vector<double>& curve, const char* when)
        {
            ASSERT_EQ (curve.size(), first.size());
            for (size_t i = 0; i < curve.size(); ++i)
                ASSERT_NEAR (curve[i], first[i], 0.05) << when << ", bin " << i;
        };

        for (int tick = 0; tick < 20; ++tick)
        {
            p.timerCallback (PluginProcessor::responseRepeatId);
            expectSame (curveDb (p, c.rate), "a later measurement");
        }

        // Audio in between changes nothing either, nor a second prepare.
        auto audio = testing_support::noise (2, 4096);
        testing_support::processInBlocks (p, audio, 512);
        p.prepareToPlay (c.rate, 512);
        p.timerCallback (PluginProcessor::latencyTimerId);
        expectSame (curveDb (p, c.rate), "the first measurement after another prepare");
    }
}

// Follows the count through one edit. The prepare gives 1 + 20 = 21, the edit stops the repeat
// timer, the next latency tick adds one and restarts it, and 20 repeats lead to 42 in total.
TEST (ResponseMeasurement, ChangeMeasuresOnceFromTimer7ThenTwentyTimesFromTimer8)
{
    PluginProcessor p;
    p.prepareToPlay (48000.0, 512);
    p.timerCallback (PluginProcessor::latencyTimerId);
    for (int i = 0; i < 20; ++i)
        p.timerCallback (PluginProcessor::responseRepeatId);
    const auto settled = p.irProcessor.getMeasurementCount();
    EXPECT_EQ (settled, 21);   // the replay at the end of prepareToPlay counts as a change

    setParameter (p, ControlIds::eq2Gain, 6.0f);
    EXPECT_FALSE (p.isTimerRunning (PluginProcessor::responseRepeatId));

    p.timerCallback (PluginProcessor::latencyTimerId);
    EXPECT_EQ (p.irProcessor.getMeasurementCount(), settled + 1);
    EXPECT_TRUE (p.isTimerRunning (PluginProcessor::responseRepeatId));

    for (int tick = 1; tick <= 20; ++tick)
    {
        // Checked before the callback, so the timer must survive until the twentieth repeat and be
        // stopped by that repeat itself.
        EXPECT_TRUE (p.isTimerRunning (PluginProcessor::responseRepeatId)) << tick;
        p.timerCallback (PluginProcessor::responseRepeatId);
    }
    EXPECT_EQ (p.irProcessor.getMeasurementCount(), settled + 21);
    EXPECT_FALSE (p.isTimerRunning (PluginProcessor::responseRepeatId));

    // Nothing changed since: timer 7 measures nothing more.
    p.timerCallback (PluginProcessor::latencyTimerId);
    EXPECT_EQ (p.irProcessor.getMeasurementCount(), settled + 21);
}

// markResponseDirty asks for one measurement without the repeats that a parameter edit brings. The
// repeats left from the prepare are used up first, or they would hide a timer started here.
TEST (ResponseMeasurement, ACurveChangeOutsideTheParametersMeasuresOnce)
{
    PluginProcessor p;
    p.prepareToPlay (48000.0, 512);
    p.timerCallback (PluginProcessor::latencyTimerId);
    for (int tick = 0; tick < 20; ++tick)   // the repeats after the prepare run out
        p.timerCallback (PluginProcessor::responseRepeatId);
    ASSERT_FALSE (p.isTimerRunning (PluginProcessor::responseRepeatId));
    const auto before = p.irProcessor.getMeasurementCount();

    p.markResponseDirty();
    p.timerCallback (PluginProcessor::latencyTimerId);
    p.timerCallback (PluginProcessor::latencyTimerId);

    EXPECT_EQ (p.irProcessor.getMeasurementCount(), before + 1);
    EXPECT_FALSE (p.isTimerRunning (PluginProcessor::responseRepeatId));
}

// An edit and a dirty mark are both pending, yet ticks before the first prepare leave the count at
// 0. The 25 rounds outlast a series of 20 repeats.
TEST (ResponseMeasurement, NothingIsMeasuredBeforeTheFirstPrepare)
{
    PluginProcessor p;
    setParameter (p, ControlIds::eq1Gain, 12.0f);
    p.markResponseDirty();

    for (int i = 0; i < 25; ++i)
    {
        p.timerCallback (PluginProcessor::latencyTimerId);
        p.timerCallback (PluginProcessor::responseRepeatId);
    }
    EXPECT_EQ (p.irProcessor.getMeasurementCount(), 0);

    p.prepareToPlay (44100.0, 256);
    p.timerCallback (PluginProcessor::latencyTimerId);
    EXPECT_EQ (p.irProcessor.getMeasurementCount(), 1);
}

// The latency tick passes the main chain's latency to the processor, and the host is told when the
// number differs from the last one. The expected counts are running totals since the baseline.
TEST (ProcessorTimers, LatencyReachesTheHostOnlyWhenItChanges)
{
    PluginProcessor p;
    LatencyListener listener;
    p.addListener (&listener);
    p.prepareToPlay (44100.0, 512);
    const auto baseline = listener.latencyNotifications;

    // The chain's latency moves through two oversampler pairs, the same again, one pair, none and
    // none again (Hammer is set before OS, so that each step changes the latency at most once).
    struct Step { bool hammer, oversampling; int notificationsAfter; };
    const Step steps[] = { { true, true, 1 }, { true, true, 1 }, { false, true, 2 }, { false, false, 3 }, { false, false, 3 } };

    for (const auto& s : steps)
    {
        setParameter (p, ControlIds::hammerActive, s.hammer ? 1.0f : 0.0f);
        setParameter (p, ControlIds::oversampling, s.oversampling ? 1.0f : 0.0f);
        const auto chainLatency = p.getMainChain().getLatencySamples();
        SCOPED_TRACE (chainLatency);
        EXPECT_EQ (chainLatency > 0, s.oversampling);
        p.timerCallback (PluginProcessor::latencyTimerId);
        EXPECT_EQ (p.getLatencySamples(), chainLatency);
        EXPECT_EQ (listener.latencyNotifications - baseline, s.notificationsAfter);
    }

    // The listener is declared after the processor and so destroyed before it; the processor must
    // not keep a pointer to it.
    p.removeListener (&listener);
}

// The tick turns the presetModified flag into the marker: it clears the flag, sets redDotShown and
// stores an integer 1. Without the flag the entry reads as -1.
TEST (ProcessorTimers, ModifiedMarkerIsRecordedOnTimer0)
{
    PluginProcessor p;
    p.timerCallback (PluginProcessor::modifiedTimerId);
    EXPECT_FALSE (p.redDotShown);
    EXPECT_EQ (p.getExtraValue (ExtraKeys::redDotState, extraType), juce::var ("-1"));

    p.presetModified = true;
    p.timerCallback (PluginProcessor::modifiedTimerId);
    EXPECT_TRUE (p.redDotShown);
    EXPECT_FALSE (p.presetModified.load());

    // The marker is part of the state, so a saved session (or preset, or A/B slot) carries it.
    const auto marker = p.getExtraValue (ExtraKeys::redDotState, extraType);
    EXPECT_TRUE (marker.isInt());
    EXPECT_EQ ((int) marker, 1);

    juce::MemoryBlock session;
    p.getStateInformation (session);
    PluginProcessor restored;
    restored.setStateInformation (session.getData(), (int) session.getSize());
    EXPECT_EQ ((int) restored.getExtraValue (ExtraKeys::redDotState, extraType), 1);
}

// The steps repeat because starting a running timer and stopping a stopped one must change
// nothing, neither the timer nor its flag.
TEST (ProcessorTimers, EditsMarkThePresetExactlyWhileTimer0Runs)
{
    // Nobody outside the processor can start or stop its timers, so timer 0 and the flag that the
    // audio thread reads in its place cannot part.
    static_assert (! std::is_convertible_v<PluginProcessor*, juce::MultiTimer*>);

    PluginProcessor p;
    p.prepareToPlay (44100.0, 256);

    struct Step { bool start; bool expectRunning; };
    const Step steps[] = { { true, true }, { true, true }, { false, false }, { false, false }, { true, true } };

    float gain = 0.0f;
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.start ? "started" : "stopped");
        if (s.start) p.startModifiedTimer();
        else         p.stopModifiedTimer();

        EXPECT_EQ (p.isTimerRunning (PluginProcessor::modifiedTimerId), s.expectRunning);
        EXPECT_EQ (p.isModifiedTimerRunning(), s.expectRunning);

        p.presetModified = false;
        // The gain rises by 1 in each step, so every edit is a real change of value that could set
        // the flag.
        setParameter (p, ControlIds::eq3Gain, gain += 1.0f);
        EXPECT_EQ (p.presetModified.load(), s.expectRunning);
    }
}

TEST (ProcessorTimers, UnknownIdsDoNothing)
{
    PluginProcessor p;
    p.prepareToPlay (44100.0, 512);
    const auto before = p.irProcessor.getMeasurementCount();

    for (int id : { -1, 1, 2, 3, 9, 100 })
        p.timerCallback (id);

    EXPECT_EQ (p.irProcessor.getMeasurementCount(), before);
    EXPECT_FALSE (p.redDotShown);
}
