#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    double toDb (double gain)  { return 20.0 * std::log10 (gain); }

    int binFor (double hz, double rate)  { return (int) std::lround (hz * IRProcessor::fftSize / rate); }

    void prepareDirect (IRProcessor& ir, double rate, std::function<void (juce::AudioBuffer<double>&)> fn)
    {
        ir.prepare ({ rate, 512, 1 });
        ir.setProcessingFunction (std::move (fn));
    }

    void setParameter (PluginProcessor& p, const char* id, float plainValue)
    {
        auto* parameter = p.getValueTreeState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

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

        const auto extreme = c.gainDb > 0 ? std::max_element (magnitudes.begin() + 1, magnitudes.end())
                                          : std::min_element (magnitudes.begin() + 1, magnitudes.end());
        EXPECT_NEAR ((int) (extreme - magnitudes.begin()), binFor (c.hz, rate), 1);
        EXPECT_NEAR (toDb (*extreme), c.gainDb, 0.1);
        EXPECT_NEAR (toDb (magnitudes[(size_t) binFor (c.hz * 8.0 < 20000.0 ? c.hz * 8.0 : c.hz / 8.0, rate)]), 0.0, 1.0);
    }
}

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

        // Flat in shape; the input transformer's small-signal loss (-1.7 dB at Voicing 0) sets the level.
        const auto reference = toDb (magnitudes[(size_t) binFor (1000.0, rate)]);
        EXPECT_NEAR (reference, -1.7, 0.1);

        for (int bin = binFor (50.0, rate); bin <= binFor (10000.0, rate); ++bin)
            ASSERT_NEAR (toDb (magnitudes[(size_t) bin]), reference, 0.25) << bin * rate / IRProcessor::fftSize << " Hz";
    }
}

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
        EXPECT_TRUE (p.isTimerRunning (PluginProcessor::responseRepeatId)) << tick;
        p.timerCallback (PluginProcessor::responseRepeatId);
    }
    EXPECT_EQ (p.irProcessor.getMeasurementCount(), settled + 21);
    EXPECT_FALSE (p.isTimerRunning (PluginProcessor::responseRepeatId));

    // Nothing changed since: timer 7 measures nothing more.
    p.timerCallback (PluginProcessor::latencyTimerId);
    EXPECT_EQ (p.irProcessor.getMeasurementCount(), settled + 21);
}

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

TEST (ProcessorTimers, LatencyReachesTheHostOnlyWhenItChanges)
{
    PluginProcessor p;
    LatencyListener listener;
    p.addListener (&listener);
    p.prepareToPlay (44100.0, 512);
    const auto baseline = listener.latencyNotifications;

    struct Step { int chainLatency; int notificationsAfter; };
    const Step steps[] = { { 37, 1 }, { 37, 1 }, { 12, 2 }, { 0, 3 }, { 0, 3 } };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.chainLatency);
        p.getMainChain().latencySamples = s.chainLatency;
        p.timerCallback (PluginProcessor::latencyTimerId);
        EXPECT_EQ (p.getLatencySamples(), s.chainLatency);
        EXPECT_EQ (listener.latencyNotifications - baseline, s.notificationsAfter);
    }

    p.removeListener (&listener);
}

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
