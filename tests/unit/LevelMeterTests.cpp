/*
 * Feeds blocks of sine or silence through a real processor and checks the levels in dB that its
 * meters report. Audio time passes in process and timer time in tick, which calls the timer
 * callbacks by hand, so no result depends on the clock. Tests of a fall alternate the two: a block
 * delivers the new level, then a ballistics tick moves the reading on. One test drives a
 * LevelMeters object directly, because it has to control the order of rise, hold and expiry step
 * by step.
 */
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 480;   // ten periods of 1 kHz, so the RMS of a block is exact
    // One ballistics tick stands for 50 ms.
    constexpr int ticksPerSecond = 20;

    // Amplitude ratio, not power: -20 dB gives 0.1 and -6 dB about 0.501.
    double dbToGain (double db)  { return std::pow (10.0, db / 20.0); }

    // Every channel starts at phase zero. One period is 48 samples, so sample 12 falls exactly on
    // the crest and the sample peak equals the requested level. levelsDb needs at least
    // numChannels values; further ones are ignored, which lets the mono cases pass a pair.
    juce::AudioBuffer<double> sineBlock (int numChannels, std::initializer_list<double> levelsDb)
    {
        juce::AudioBuffer<double> block (numChannels, blockSize);
        auto level = levelsDb.begin();

        for (int ch = 0; ch < numChannels; ++ch, ++level)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (ch, i, dbToGain (*level) * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / rate));

        return block;
    }

    juce::AudioBuffer<double> silentBlock (int numChannels)
    {
        juce::AudioBuffer<double> block (numChannels, blockSize);
        // A new AudioBuffer has undefined contents, so without this the block would not be silent.
        block.clear();
        return block;
    }

    struct MeterProcessor
    {
        explicit MeterProcessor (int numChannels)
        {
            const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (set);
            layout.outputBuses.add (set);
            // The layout has to be in place before prepareToPlay, which sets the processor up for
            // it.
            EXPECT_TRUE (p.setBusesLayout (layout));
            p.prepareToPlay (rate, blockSize);

            // Bypass keeps the chain's output equal to its input, so the output meters read the
            // same levels as the input meters whatever the equaliser does at its defaults.
            p.getValueTreeState().getParameter (ControlIds::bypass)->setValueNotifyingHost (1.0f);
        }

        // Takes the block by value because processBlock works in place: the caller's buffer stays
        // as it was, and temporaries can be passed.
        void process (juce::AudioBuffer<double> block)
        {
            juce::MidiBuffer midi;
            p.processBlock (block, midi);
        }

        // Stands in for the message loop: the callback runs at once on the calling thread, whether
        // or not that timer is running.
        void tick (int timerId, int times = 1)
        {
            for (int i = 0; i < times; ++i)
                p.timerCallback (timerId);
        }

        const LevelMeters& meters() const  { return p.getLevelMeters(); }

        PluginProcessor p;
    };
}

TEST (LevelMeters, SineLevelsReadAsRmsAndPeak)
{
    // A sine's RMS lies 3.01 dB below its peak. For 0 / -12 dB the channels read -3.01 and -15.01,
    // whose mean is -9.01; the peaks average to -6. The mean is thus taken over dB values, not
    // over amplitudes.
    struct Case { int channels; double leftDb, rightDb; float rmsDb, peakDb; };
    const Case cases[] = {
        { 1,   0.0,   0.0,  -3.01f,   0.0f },
        { 1, -20.0, -20.0, -23.01f, -20.0f },
        { 2,   0.0,   0.0,  -3.01f,   0.0f },
        { 2,   0.0, -12.0,  -9.01f,  -6.0f },   // stereo readings are the mean of both channels
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.channels << " ch, " << c.leftDb << " / " << c.rightDb << " dB");
        MeterProcessor m (c.channels);
        m.process (sineBlock (c.channels, { c.leftDb, c.rightDb }));

        // Bypass makes both selectors see the same signal, so one expectation serves for the two.
        for (int which : { 0, 1 })
        {
            EXPECT_NEAR (m.p.getRmsLevel (which), c.rmsDb, 0.02f);
            EXPECT_NEAR (m.p.getPeakLevel (which), c.peakDb, 0.02f);
        }
    }
}

TEST (LevelMeters, MonoLeavesTheRightMetersAtTheFloor)
{
    MeterProcessor m (1);
    m.process (sineBlock (1, { 0.0 }));

    // Compared exactly, so even a faint leak from the full-scale left channel would fail.
    for (auto index : { LevelMeters::rmsInR, LevelMeters::rmsOutR, LevelMeters::peakInR, LevelMeters::peakOutR,
                        LevelMeters::fastInR, LevelMeters::fastOutR })
        EXPECT_EQ (m.meters().getMeter (index), -60.0f) << index;
}

TEST (LevelMeters, OutOfRangeSelectorsReadSilenceAndFloor)
{
    MeterProcessor m (2);
    // With a full-scale signal present, a selector that fell back to a real meter would read near
    // 0 dB and be noticed.
    m.process (sineBlock (2, { 0.0, 0.0 }));

    for (int which : { -1, 2 })
    {
        // The two readings have different lower ends: RMS reports -100 and peak -60.
        EXPECT_EQ (m.p.getRmsLevel (which), -100.0f);
        EXPECT_EQ (m.p.getPeakLevel (which), -60.0f);
    }
}

TEST (LevelMeters, StartAtTheFloorSoTheFirstQuietBlockShows)
{
    MeterProcessor m (2);

    for (int i = 0; i < LevelMeters::numMeters; ++i)
        EXPECT_EQ (m.meters().getMeter (i), -60.0f) << i;

    m.process (sineBlock (2, { -40.0, -40.0 }));
    EXPECT_NEAR (m.p.getPeakLevel (0), -40.0f, 0.02f);
    EXPECT_NEAR (m.p.getPeakLevel (1), -40.0f, 0.02f);
}

TEST (LevelMeters, PeakHoldsUntilItsTimerThenFallsToTheFloorInTwoSeconds)
{
    MeterProcessor m (2);
    m.process (sineBlock (2, { 0.0, 0.0 }));
    m.tick (PluginProcessor::meterBallisticsId);
    EXPECT_TRUE (m.p.isTimerRunning (PluginProcessor::leftPeakHoldId));
    EXPECT_TRUE (m.p.isTimerRunning (PluginProcessor::rightPeakHoldId));

    // Almost a second of silence: the hold timers have not fired, the peak stays.
    for (int i = 0; i < ticksPerSecond - 1; ++i)
    {
        // 19 rounds of 50 ms make 0.95 s.
        m.process (silentBlock (2));
        m.tick (PluginProcessor::meterBallisticsId);
    }
    EXPECT_NEAR (m.p.getPeakLevel (0), 0.0f, 0.02f);
    EXPECT_NEAR (m.p.getPeakLevel (1), 0.0f, 0.02f);

    m.tick (PluginProcessor::leftPeakHoldId);
    m.tick (PluginProcessor::rightPeakHoldId);
    // The hold timers are one-shot: their own callback stops them.
    EXPECT_FALSE (m.p.isTimerRunning (PluginProcessor::leftPeakHoldId));
    EXPECT_FALSE (m.p.isTimerRunning (PluginProcessor::rightPeakHoldId));

    // Four seconds of ramp, advanced 0.1 s per 50 ms tick: linear, and at the floor after 40 ticks.
    const auto start = m.p.getPeakLevel (0);
    // From 0 dB the fall is 1.5 dB per tick, so tick 20 should read about -30. The block comes
    // before the tick in each round, as silence has to keep arriving while the meter falls.
    for (int tick = 1; tick <= 40; ++tick)
    {
        m.process (silentBlock (2));
        m.tick (PluginProcessor::meterBallisticsId);

        SCOPED_TRACE (tick);
        // Measured from the actual start value, so its small offset from 0 dB does not count as an
        // error of the ramp.
        const auto expected = start + (-60.0f - start) * (float) tick / 40.0f;
        EXPECT_NEAR (m.p.getPeakLevel (0), expected, 0.01f);
        EXPECT_NEAR (m.p.getPeakLevel (1), expected, 0.01f);
    }
    EXPECT_EQ (m.p.getPeakLevel (0), -60.0f);
    EXPECT_EQ (m.p.getPeakLevel (1), -60.0f);
}

TEST (LevelMeters, FastRmsFallsToSilenceInFourTicks)
{
    MeterProcessor m (2);
    m.process (sineBlock (2, { 0.0, 0.0 }));

    for (int tick = 1; tick <= 4; ++tick)
    {
        m.process (silentBlock (2));
        // Checked before the tick, so the last round proves that three ticks are not yet enough.
        EXPECT_GT (m.p.getRmsLevel (0), -100.0f) << tick;
        m.tick (PluginProcessor::meterBallisticsId);
    }

    EXPECT_EQ (m.p.getRmsLevel (0), -100.0f);
    EXPECT_EQ (m.p.getRmsLevel (1), -100.0f);
}

TEST (LevelMeters, OutputRiseRestartsTheInputHoldOfThatChannel)
{
    LevelMeters meters;
    meters.reset (rate);

    const auto loud = sineBlock (2, { 0.0, 0.0 });
    const auto quiet = silentBlock (2);

    meters.updateInputMetersLeft (loud, 2);
    // Marks the left hold as over, so that from here silence would let the input peak fall.
    meters.expireHold (0);

    // The output rises on the left: the left hold starts again, so the input peak does not fall.
    meters.updateOutputMeters (loud, 2);
    EXPECT_EQ (meters.holdExpiredLeft.load(), 0);
    EXPECT_TRUE (meters.consumeHoldStarted (0));

    meters.updateInputMetersLeft (quiet, 2);
    // 4800 samples, a tenth of a second of ramp time.
    meters.skipAll ((int) (rate * 0.1));
    EXPECT_NEAR (meters.getMeter (LevelMeters::peakInL), 0.0f, 0.02f);

    // Without the rise the same silence starts the fall.
    meters.expireHold (0);
    meters.updateInputMetersLeft (quiet, 2);
    meters.skipAll ((int) (rate * 0.1));
    // A 60 dB ramp over four seconds loses 1.5 dB in 0.1 s, which clears the -1 dB limit.
    EXPECT_LT (meters.getMeter (LevelMeters::peakInL), -1.0f);
}

TEST (LevelMeters, EmptyBlockDropsEveryMeterToTheFloorAtOnce)
{
    MeterProcessor m (2);
    m.process (sineBlock (2, { 0.0, 0.0 }));
    m.process (silentBlock (2));   // starts the fast meters' fall

    // Two channels but no samples, so there is nothing to take a level from.
    m.process (juce::AudioBuffer<double> (2, 0));

    for (int i = 0; i < LevelMeters::numMeters; ++i)
    {
        EXPECT_EQ (m.meters().getMeter (i), -60.0f) << i;
        // The target is checked as well as the current value: a fall still in progress would
        // otherwise go on from the old level.
        EXPECT_EQ (m.meters().getMeterTarget (i), -60.0f) << i;
    }

    // A later tick must not bring the old peak back.
    m.tick (PluginProcessor::meterBallisticsId);
    EXPECT_EQ (m.p.getPeakLevel (0), -60.0f);
}

TEST (LevelMeters, FloatBlocksMeterLikeDoubleBlocks)
{
    MeterProcessor m (2);
    const auto source = sineBlock (2, { -6.0, -6.0 });
    juce::AudioBuffer<float> block;
    // Converts each sample to float, so both precisions are fed the same signal.
    block.makeCopyOf (source);
    juce::MidiBuffer midi;
    m.p.processBlock (block, midi);

    EXPECT_NEAR (m.p.getPeakLevel (0), -6.0f, 0.02f);
    EXPECT_NEAR (m.p.getRmsLevel (1), -9.01f, 0.02f);
}
