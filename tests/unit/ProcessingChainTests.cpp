/*
 * Drives a whole PluginProcessor through its public calls and checks what a host would notice:
 * reported latency, output samples, parameter routing, heap use and finite output. The usual path
 * is to build a processor, set parameters, call prepareToPlay, push noise or a test signal through
 * in blocks, then compare the result with a reference or a bound. References are computed apart
 * from the processor under test: oversampler pairs run alone, a second processor with one setting
 * changed, or the input itself. The setting lists from configurations() are shared by several
 * tests, and some tests pick an entry by its position. Where one processor serves many cases, the
 * state left by earlier blocks and prepare calls is part of what is tested.
 */
#include "support/AllocationCounter.h"
#include "support/ChainTestHelpers.h"
#include "support/OversamplingReference.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

using namespace testing_support;

namespace
{
    /** Where white noise through the oversamplers (the input one always, the Hammer one when on)
        correlates best with itself: the whole-sample delay a host should compensate. */
    int expectedLatency (double rate, bool os, bool hammer)
    {
        // An exponent of 0 means this rate is not oversampled, so the switches add no delay. With
        // oversampling off the answer is 0 as well, even when Hammer is on.
        const auto exponent = oversamplingExponent (rate);
        if (! os || exponent == 0)
            return 0;

        // Noise gives one clear correlation peak, where a periodic signal would match itself again
        // at every period. The input is kept untouched because the oversampler pairs overwrite the
        // buffer they are given.
        const auto input = noise (1, 16384, 11);
        auto output = input;
        throughOversamplerPairs (output, exponent, hammer ? 2 : 1);
        return crossCorrelationPeak (input.getReadPointer (0), output.getReadPointer (0), 16384, 64);
    }

    // The name only labels failures. The settings are changes from the defaults and are applied in
    // list order, so if an id appears twice the later value is the one that stays.
    struct Configuration
    {
        const char* name;
        std::vector<std::pair<const char*, float>> settings;
    };

    // Values are in each parameter's own units, not 0 to 1, as they go through setParameter. Mix
    // runs from processed (0) to dry (100), so 20 keeps both paths in the output. Oversampling and
    // Hammer are left out here so that the lists built from this one can add them.
    const std::vector<std::pair<const char*, float>> everythingOn {
        { ControlIds::eq1Gain, 6.0f }, { ControlIds::eq2Gain, -4.0f }, { ControlIds::eq3Gain, 3.0f },
        { ControlIds::eq4Gain, -6.0f }, { ControlIds::lbType, 1.0f }, { ControlIds::hbType, 0.0f },
        { ControlIds::lsGain, 0.5f }, { ControlIds::hsGain, -0.3f }, { ControlIds::hpFreq, 5.0f },
        { ControlIds::lpActive, 1.0f }, { ControlIds::lpFreq, 4.0f }, { ControlIds::tremorGain, 0.6f },
        { ControlIds::voicing, 40.0f }, { ControlIds::mix, 20.0f },
    };

    // The lists grow from copies of one another, so the order of these statements matters:
    // preHammer holds everythingOn plus oversampling, Hammer and the filter position. The order of
    // the returned entries matters too, because tests use index 1, index 3 and back(); a new entry
    // in the middle would silently change what those tests cover.
    std::vector<Configuration> configurations()
    {
        auto withOs = everythingOn;       withOs.push_back ({ ControlIds::oversampling, 1.0f });
        auto withHammer = withOs;         withHammer.push_back ({ ControlIds::hammerActive, 1.0f });
        auto hammerNoOs = everythingOn;   hammerNoOs.push_back ({ ControlIds::hammerActive, 1.0f });
        auto preHammer = withHammer;      preHammer.push_back ({ ControlIds::hpfPosition, 0.0f });
        return {
            { "defaults", {} },
            { "everything on", everythingOn },
            { "everything on, OS", withOs },
            { "everything on, OS, Hammer", withHammer },
            { "Hammer without OS", hammerNoOs },
            { "HP before Hammer", preHammer },
        };
    }

    // Every caller here does this before prepareToPlay, so the processor is prepared with the
    // settings already in place.
    void apply (PluginProcessor& p, const Configuration& c)
    {
        for (const auto& [id, value] : c.settings)
            setParameter (p, id, value);
    }

    /** Index of the largest magnitude in channel 0. */
    int peakIndex (const juce::AudioBuffer<double>& b)
    {
        // The strict comparison keeps the first of equal peaks. Silence and an empty buffer both
        // give 0, so a caller that wants to tell a peak from silence must expect it at some other
        // index.
        int best = 0;
        for (int i = 1; i < b.getNumSamples(); ++i)
            if (std::abs (b.getSample (0, i)) > std::abs (b.getSample (0, best)))
                best = i;
        return best;
    }
}

TEST (ProcessingChain, LatencyFollowsRateOversamplingAndHammer)
{
    for (const auto rate : { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
        for (const bool os : { false, true })
            for (const bool hammer : { false, true })
            {
                SCOPED_TRACE (juce::String (rate) + (os ? " OS" : "") + (hammer ? " Hammer" : ""));
                // A new processor for each combination keeps a latency computed for an earlier
                // rate from hiding a missing update.
                PluginProcessor p;
                setParameter (p, ControlIds::oversampling, os ? 1.0f : 0.0f);
                setParameter (p, ControlIds::hammerActive, hammer ? 1.0f : 0.0f);
                p.prepareToPlay (rate, 256);

                // Known to the host as soon as prepareToPlay returns.
                EXPECT_EQ (p.getLatencySamples(), expectedLatency (rate, os, hammer));

                // And straight after a change made on the message thread.
                setParameter (p, ControlIds::hammerActive, hammer ? 0.0f : 1.0f);
                // Hammer is flipped without a second prepareToPlay, so the new latency has to be
                // in place by the time setParameter returns.
                EXPECT_EQ (p.getLatencySamples(), expectedLatency (rate, os, ! hammer));
            }

    // Guards the reference itself: if it gave 0 everywhere, a processor that always reported 0
    // would pass the loop above.
    EXPECT_GT (expectedLatency (44100.0, true, false), 0);
}

TEST (ProcessingChain, InputOversamplerCountsOnlyWhileItRuns)
{
    PluginProcessor p;
    setParameter (p, ControlIds::oversampling, 1.0f);
    p.prepareToPlay (44100.0, 256);
    const auto withInput = p.getLatencySamples();
    ASSERT_GT (withInput, 0);

    // Voicing and tremor each keep the input oversampler in use. They are switched off one after
    // the other, so the latency must hold after the first and fall to 0 only after the second.
    p.setControlEnabled ("vx_k580_voicing_sldr", 0);
    EXPECT_EQ (p.getLatencySamples(), withInput) << "tremor still runs inside the oversampler";

    p.setControlEnabled ("vx_k580_trgain_btn", 0);
    EXPECT_EQ (p.getLatencySamples(), 0);

    // With nothing inside it, the input oversampler is skipped: an impulse comes out undelayed.
    setParameter (p, ControlIds::mix, 100.0f);
    juce::AudioBuffer<double> impulse (2, 256);
    impulse.clear();
    // Sample 10 is used rather than 0 because peakIndex also returns 0 for silence. If the
    // oversampler still ran, its delay of 5 samples at this rate would move the peak to about 15.
    impulse.setSample (0, 10, 1.0);
    processInBlocks (p, impulse, 256);
    EXPECT_EQ (peakIndex (impulse), 10);

    // Enabling one of the two controls must bring the full latency back, again without another
    // prepareToPlay.
    p.setControlEnabled ("vx_k580_trgain_btn", 1);
    EXPECT_EQ (p.getLatencySamples(), withInput);
}

TEST (ProcessingChain, LatencyIsTheWholeSampleDelayOfTheOversamplers)
{
    // Truncating the oversamplers' fractional latencies (4.43 at 4x, 3.14 at 2x) and adding them
    // reported a sample or two short of where the output really comes out.
    EXPECT_EQ (expectedLatency (44100.0, true, false), 5);
    // Two 4x pairs run in series here. Cutting 4.43 down to 4 and adding it twice would give 8,
    // two samples short of the measured 10. These fixed numbers also pin down the reference that
    // the other latency test relies on.
    EXPECT_EQ (expectedLatency (48000.0, true, true), 10);
    EXPECT_EQ (expectedLatency (96000.0, true, false), 4);
}

TEST (ProcessingChain, BypassIsTheInputDelayedByTheLatencyAndFullyDryTheInputThroughTheOversamplers)
{
    struct Case { double rate; bool os, hammer; bool bypass; };
    std::vector<Case> cases;
    for (const auto rate : { 44100.0, 96000.0 })
        for (const bool os : { false, true })
            for (const bool hammer : { false, true })
                for (const bool bypass : { true, false })
                    cases.push_back ({ rate, os, hammer, bypass });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + (c.os ? " OS" : "") + (c.hammer ? " Hammer" : "")
                      + (c.bypass ? " bypass" : " mix 100"));
        PluginProcessor p;
        setParameter (p, ControlIds::oversampling, c.os ? 1.0f : 0.0f);
        setParameter (p, ControlIds::hammerActive, c.hammer ? 1.0f : 0.0f);
        // Each case uses either bypass or full dry mix, never both, because the two are held to
        // different references: an exact delayed copy for bypass, a filtered copy for mix.
        setParameter (p, c.bypass ? ControlIds::bypass : ControlIds::mix, c.bypass ? 1.0f : 100.0f);
        p.prepareToPlay (c.rate, 128);

        const auto latency = p.getLatencySamples();
        juce::AudioBuffer<double> signal (2, 1024);
        auto input = noise (2, 1024, 7);
        signal.makeCopyOf (input);
        processInBlocks (p, signal, 128);

        // Mix 100: the dry copy has passed the same oversamplers as the wet path, with nothing inside.
        auto dry = input;
        // The reference must pass as many pairs as the chain does, two with Hammer and one
        // without. With oversampling off, dry stays equal to the input, so the output has to match
        // the input directly.
        if (c.os)
            throughOversamplerPairs (dry, oversamplingExponent (c.rate), c.hammer ? 2 : 1, 128);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 1024; ++i)
            {
                if (c.bypass)
                {
                    // Bypass is compared bit for bit, so it may only delay and not filter. With a
                    // latency of 5, output samples 0 to 4 must be exact zeros and sample 7 must
                    // equal input sample 2.
                    const auto expected = i >= latency ? input.getSample (ch, i - latency) : 0.0;
                    ASSERT_EQ (signal.getSample (ch, i), expected) << "ch " << ch << " sample " << i << " latency " << latency;
                }
                else
                {
                    // (The chain applies the pairs' response up to where it has decayed below 1e-10.)
                    ASSERT_NEAR (signal.getSample (ch, i), dry.getSample (ch, i), 1e-8) << "ch " << ch << " sample " << i;
                }
            }
    }
}

TEST (ProcessingChain, PolarityGivesTheExactNegative)
{
    // Kept alive for the whole test, as in the other test that compares two processors. Such a
    // comparison only holds if both instances vary in the same way while they run.
    DeterministicDrift drift;

    for (const auto& config : configurations())
    {
        SCOPED_TRACE (config.name);
        PluginProcessor plain, inverted;
        for (auto* p : { &plain, &inverted })
        {
            apply (*p, config);
            p->prepareToPlay (48000.0, 256);
        }
        // Set after both processors were prepared alike and before either has run, so polarity is
        // the only difference between them.
        setParameter (inverted, ControlIds::polarity, 1.0f);

        auto a = noise (2, 2048, 3);
        auto b = a;
        processInBlocks (plain, a, 256);
        processInBlocks (inverted, b, 256);

        // No tolerance is needed, because negating a floating-point number loses no bits, and -0.0
        // compares equal to 0.0. A difference of even one bit means that the switch changed more
        // than the sign.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 2048; ++i)
                ASSERT_EQ (b.getSample (ch, i), -a.getSample (ch, i)) << "ch " << ch << " sample " << i;
    }
}

TEST (ProcessingChain, GainsAtMinus100DecibelsMute)
{
    for (const auto* id : { ControlIds::mainOut, ControlIds::trimOut })
    {
        SCOPED_TRACE (id);
        PluginProcessor p;
        p.prepareToPlay (44100.0, 256);

        // Below the parameters' range: reachable only through the router itself.
        p.getMainChain().parameterChanged (id, -100.0f);

        auto signal = noise (2, 1024);
        processInBlocks (p, signal, 256);
        // The first two blocks are left unchecked, so a gain still gliding down does not fail the
        // test. After that the output must be exactly 0: -100 dB taken as a plain factor would be
        // 0.00001 and would let noise through.
        for (int i = 512; i < 1024; ++i)
            ASSERT_EQ (signal.getSample (0, i), 0.0) << i;
    }
}

TEST (ProcessingChain, DisabledMixControlGivesTheProcessedSignal)
{
    DeterministicDrift drift;
    PluginProcessor wet, disabledMix;
    for (auto* p : { &wet, &disabledMix })
    {
        apply (*p, configurations()[1]);
        p->prepareToPlay (44100.0, 256);
    }
    // The two mixes are set to opposite ends on purpose. If the disabled flag were ignored, the
    // second processor would give the dry signal and the comparison would fail clearly. Both calls
    // replace the mix of 20 that the configuration brought.
    setParameter (wet, ControlIds::mix, 0.0f);
    setParameter (disabledMix, ControlIds::mix, 100.0f);
    disabledMix.setControlEnabled ("vx_k580_mix_sldr", 0);
    EXPECT_FALSE (disabledMix.isControlEnabled ("vx_k580_mix_sldr"));

    auto a = noise (2, 2048, 5);
    auto b = a;
    processInBlocks (wet, a, 256);
    processInBlocks (disabledMix, b, 256);

    for (int i = 0; i < 2048; ++i)
        ASSERT_NEAR (b.getSample (0, i), a.getSample (0, i), 1e-12) << i;
}

TEST (ProcessingChain, ControlFlagsIgnoreIdsWithoutAFlag)
{
    PluginProcessor p;
    // An id without a flag reads as enabled and cannot be switched off, so this call must have no
    // effect, while the filter button below does change state.
    p.setControlEnabled (ControlIds::polarity, 0);
    EXPECT_TRUE (p.isControlEnabled (ControlIds::polarity));
    EXPECT_TRUE (p.isControlEnabled ("vx_k580_lpf_btn"));
    p.setControlEnabled ("vx_k580_lpf_btn", 0);
    EXPECT_FALSE (p.isControlEnabled ("vx_k580_lpf_btn"));
}

TEST (ProcessingChain, StepSwitchSnapsTheBandToItsActualSteps)
{
    struct Case { int band; const char* freqId; const char* stepId; float value; float actual; };
    // The value column is what the host sets and the actual column is what the band must then
    // hold, for example 100 becoming 99. The steps are on by default, so the first check needs no
    // switch. The 420 row covers a value that is already an actual step.
    const Case cases[] = {
        { 0, ControlIds::eq1Freq, ControlIds::lbStep, 100.0f, 99.0f },
        { 0, ControlIds::eq1Freq, ControlIds::lbStep, 20.0f, 21.213f },
        { 0, ControlIds::eq1Freq, ControlIds::lbStep, 420.0f, 420.0f },
        { 1, ControlIds::eq2Freq, ControlIds::lmbStep, 250.0f, 245.601f },
        { 2, ControlIds::eq3Freq, ControlIds::hmbStep, 2000.0f, 1956.528f },
        { 3, ControlIds::eq4Freq, ControlIds::hbStep, 18000.0f, 18500.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.freqId + juce::String (" ") + juce::String (c.value));
        PluginProcessor p;
        auto& chain = p.getMainChain();
        const EqBand* bands[] = { &chain.equaliserSection().band (0), &chain.equaliserSection().band (1),
                                  &chain.equaliserSection().band (2), &chain.equaliserSection().band (3) };

        // Only the band gets the snapped frequency; the parameter keeps the value that was set.
        // That is why turning the steps off can bring back 100 rather than 99.
        setParameter (p, c.freqId, c.value);
        EXPECT_FLOAT_EQ (bands[c.band]->frequency.load(), c.actual);

        setParameter (p, c.stepId, 0.0f);   // switching the steps off re-routes the value at once
        EXPECT_FLOAT_EQ (bands[c.band]->frequency.load(), c.value);
    }

    // Midway between two actual entries the lower index wins.
    EXPECT_FLOAT_EQ (SubProcessor::findNearestStep (lbStepFreqsActual, 45), 42.0f);
}

TEST (ProcessingChain, HuntingForcesTheBandGainUntilCleared)
{
    PluginProcessor p;
    auto& chain = p.getMainChain();
    setParameter (p, ControlIds::eq1Gain, 2.0f);

    // The first argument counts bands from 1, so 1 means band (0). The second picks the direction:
    // 0 forces +12 and 1 forces -12.
    p.setHuntingBand (1, 0);
    EXPECT_FLOAT_EQ (chain.equaliserSection().band (0).gain.load(), 12.0f);
    // While a band is hunted, a change to its gain must not reach it, yet has to be remembered for
    // later. The other bands keep following their parameters.
    setParameter (p, ControlIds::eq1Gain, -5.0f);
    EXPECT_FLOAT_EQ (chain.equaliserSection().band (0).gain.load(), 12.0f);
    setParameter (p, ControlIds::eq2Gain, 3.0f);
    EXPECT_FLOAT_EQ (chain.equaliserSection().band (1).gain.load(), 3.0f);

    p.setHuntingBand (1, 1);
    EXPECT_FLOAT_EQ (chain.equaliserSection().band (0).gain.load(), -12.0f);

    // Clearing restores the latest parameter value, -5, and not the 2 that was set when hunting
    // began. Both chains must get it, or they would hold different curves.
    p.clearHunting();
    EXPECT_FLOAT_EQ (chain.equaliserSection().band (0).gain.load(), -5.0f);
    EXPECT_FLOAT_EQ (p.getIirChain().equaliserSection().band (0).gain.load(), -5.0f);
}

TEST (ProcessingChain, EveryConfigurationProcessesMonoAndStereo)
{
    for (const auto& config : configurations())
        for (const int channels : { 1, 2 })
            for (const double rate : { 44100.0, 96000.0 })
            {
                SCOPED_TRACE (juce::String (config.name) + ", " + juce::String (channels) + " ch, " + juce::String (rate));
                PluginProcessor p;
                const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
                // Input and output get the same layout, and this happens before prepareToPlay so
                // that the processor is prepared for the right channel count.
                ASSERT_TRUE (p.setChannelLayoutOfBus (true, 0, set));
                ASSERT_TRUE (p.setChannelLayoutOfBus (false, 0, set));
                apply (p, config);
                p.prepareToPlay (rate, 512);

                auto signal = noise (channels, 8192);
                processInBlocks (p, signal, 512);
                ASSERT_TRUE (allFinite (signal));

                double energy = 0.0;
                // Only the second half is summed, which leaves out the start-up. Over 4096
                // samples, an energy of 1 is an RMS of about 0.016 and the upper limit is an RMS
                // of 4, so the test catches both a muted chain and a runaway one.
                for (int i = 4096; i < 8192; ++i)
                    energy += signal.getSample (0, i) * signal.getSample (0, i);
                EXPECT_GT (energy, 1.0);
                EXPECT_LT (energy, 4096.0 * 16.0);
            }
}

TEST (ProcessingChain, NoAllocationWhileProcessing)
{
    for (const auto& config : configurations())
        for (const bool useFloat : { false, true })
        {
            PluginProcessor p;
            apply (p, config);
            p.setProcessingPrecision (useFloat ? juce::AudioProcessor::singlePrecision : juce::AudioProcessor::doublePrecision);

            for (const double rate : { 44100.0, 48000.0, 96000.0 })
                for (const int blockSize : { 64, 512 })
                {
                    SCOPED_TRACE (juce::String (config.name) + (useFloat ? " float " : " double ")
                                  + juce::String (rate) + " Hz, " + juce::String (blockSize));
                    p.prepareToPlay (rate, blockSize);

                    // Buffers and parameter pointers are set up before the counter starts, so that
                    // only the processor's own allocations are counted.
                    juce::AudioBuffer<double> d (2, blockSize);
                    juce::AudioBuffer<float> f (2, blockSize);
                    juce::MidiBuffer midi;

                    // Host automation may arrive on the audio thread between blocks: that path
                    // allocates nothing either.
                    auto* gain = p.getValueTreeState().getParameter (ControlIds::eq3Gain);
                    auto* hp = p.getValueTreeState().getParameter (ControlIds::hpFreq);

                    ScopedAllocationCounter counter;
                    for (int b = 0; b < 12; ++b)
                    {
                        gain->setValueNotifyingHost ((float) b / 12.0f);
                        hp->setValueNotifyingHost ((float) (b % 13) / 12.0f);

                        if (useFloat) p.processBlock (f, midi);
                        else          p.processBlock (d, midi);
                    }
                    // Both bypass overloads run whichever precision was chosen, so neither may
                    // allocate on its first use.
                    p.processBlockBypassed (d, midi);
                    p.processBlockBypassed (f, midi);
                    EXPECT_EQ (counter.count(), 0u);
                }
        }
}

TEST (ProcessingChain, NoAllocationWhileAnotherThreadChangesParameters)
{
    // Counting is per thread: what the automation thread allocates does not count, what it makes
    // the audio thread do does, including the oversampling switches that take the callback lock.
    const char* ids[] = { ControlIds::eq1Gain, ControlIds::eq2Freq, ControlIds::eq4Gain, ControlIds::hpFreq,
                          ControlIds::lpFreq, ControlIds::lsGain, ControlIds::hsFreq, ControlIds::voicing,
                          ControlIds::mix, ControlIds::oversampling, ControlIds::hammerActive, ControlIds::lbType,
                          ControlIds::hbType, ControlIds::tremorGain, ControlIds::polarity, ControlIds::bypass };

    for (const bool useFloat : { false, true })
    {
        SCOPED_TRACE (useFloat ? "float" : "double");
        PluginProcessor p;
        apply (p, configurations().back());
        p.setProcessingPrecision (useFloat ? juce::AudioProcessor::singlePrecision : juce::AudioProcessor::doublePrecision);
        p.prepareToPlay (44100.0, 256);

        juce::AudioBuffer<double> d (2, 256);
        juce::AudioBuffer<float> f (2, 256);
        juce::MidiBuffer midi;
        std::atomic<int> changes { 0 };
        std::atomic<bool> stop { false };

        std::thread automation ([&]
        {
            juce::Random r (7);
            while (! stop.load())
            {
                auto* param = p.getValueTreeState().getParameter (ids[r.nextInt ((int) std::size (ids))]);
                // This takes the normalised 0 to 1 value, unlike setParameter. A random float
                // therefore covers the whole range of a control and can flip the switches.
                param->setValueNotifyingHost (r.nextFloat());
                ++changes;
            }
        });

        std::size_t allocations = 0;
        // Runs at least 40 blocks, then stops once 200 changes have been made, or after 400 blocks
        // if the other thread gets little time. This gives real overlap without an open-ended
        // test.
        for (int b = 0; b < 400 && (b < 40 || changes.load() < 200); ++b)
        {
            d.clear(); f.clear();
            d.setSample (0, 0, 0.5);  f.setSample (1, 0, 0.5f);
            // The counter lives for one block only, so clearing and filling the buffers stays
            // outside the count.
            ScopedAllocationCounter counter;
            if (useFloat) p.processBlock (f, midi);
            else          p.processBlock (d, midi);
            allocations += counter.count();
        }

        // The thread uses locals by reference, and destroying a std::thread that is still joinable
        // ends the program. It is therefore stopped and joined before any result is checked.
        stop = true;
        automation.join();
        EXPECT_GT (changes.load(), 0);
        EXPECT_EQ (allocations, 0u);
    }
}

TEST (ProcessingChain, ParameterAutomationFromAnotherThreadWhileProcessing)
{
    PluginProcessor p;
    setParameter (p, ControlIds::oversampling, 1.0f);
    p.prepareToPlay (44100.0, 256);

    std::atomic<bool> stop { false };
    std::thread automation ([&]
    {
        juce::Random r (42);
        const char* ids[] = { ControlIds::eq1Gain, ControlIds::eq3Freq, ControlIds::hpFreq, ControlIds::lpFreq,
                              ControlIds::lsGain, ControlIds::hsFreq, ControlIds::voicing, ControlIds::mix,
                              ControlIds::hammerActive, ControlIds::lbType, ControlIds::hbType, ControlIds::tremorGain };
        // The stop flag works both ways: this thread sets it after its last change, which ends the
        // audio loop, and the audio side sets it on leaving, which ends this loop early if a block
        // was not finite.
        for (int n = 0; n < 20000 && ! stop.load(); ++n)
        {
            auto* param = p.getValueTreeState().getParameter (ids[r.nextInt ((int) std::size (ids))]);
            param->setValueNotifyingHost (r.nextFloat());
        }
        stop = true;
    });

    juce::MidiBuffer midi;
    juce::AudioBuffer<double> block (2, 256);
    bool finite = true;
    while (! stop.load() && finite)
    {
        auto signal = noise (2, 256);
        block.makeCopyOf (signal, true);
        p.processBlock (block, midi);
        finite = allFinite (block);
    }
    stop = true;
    automation.join();
    EXPECT_TRUE (finite);

    // The last value set is the one both chains hold.
    setParameter (p, ControlIds::eq1Gain, 7.5f);
    // The automation thread has been joined by now, so no other writer can replace 7.5 before both
    // chains are read.
    EXPECT_FLOAT_EQ (p.getMainChain().value (ControlIds::iEq1Gain), 7.5f);
    EXPECT_FLOAT_EQ (p.getIirChain().equaliserSection().band (0).gain.load(), 7.5f);
}

namespace
{
    enum class Hostile { nan, plusInfinity, minusInfinity, denormal, squareFullScale, nyquistFullScale, dcFullScale };

    // Every channel gets the same pattern, and the index starts at 0 on each call. The square is
    // therefore not continuous across blocks of 512: one ends with 12 positive samples and the
    // next begins with 50 more.
    void fillHostile (juce::AudioBuffer<double>& b, Hostile kind)
    {
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
            {
                double v = 0.0;
                switch (kind)
                {
                    case Hostile::nan:              v = std::numeric_limits<double>::quiet_NaN(); break;
                    case Hostile::plusInfinity:     v = std::numeric_limits<double>::infinity(); break;
                    case Hostile::minusInfinity:    v = -std::numeric_limits<double>::infinity(); break;
                    // Alternates in sign and grows by one smallest step per sample: +1, -2, +3 and
                    // so on. Even at sample 511 the factor is only 512, so the value is still
                    // denormal.
                    case Hostile::denormal:         v = (i % 2 == 0 ? 1.0 : -1.0) * std::numeric_limits<double>::denorm_min() * (double) (i + 1); break;
                    case Hostile::squareFullScale:  v = (i / 50) % 2 == 0 ? 1.0 : -1.0; break;
                    case Hostile::nyquistFullScale: v = i % 2 == 0 ? 1.0 : -1.0; break;
                    case Hostile::dcFullScale:      v = 1.0; break;
                }
                b.setSample (ch, i, v);
            }
    }

    // A NaN is skipped, because std::max keeps its first argument when the comparison is false.
    // The result therefore does not show that a buffer is finite, and the hostile-input tests
    // check allFinite before they bound the peak. An empty buffer gives 0.
    double peakOf (const juce::AudioBuffer<double>& b)
    {
        double peak = 0.0;
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                peak = std::max (peak, std::abs (b.getSample (ch, i)));
        return peak;
    }
}

TEST (ProcessingChain, HostileAudioLeavesFiniteOutputAndTheChainRecovers)
{
    // Non-finite input becomes silence at the door; finite input of any shape stays bounded.
    struct Case { const char* name; Hostile kind; bool finiteInput; };
    const Case cases[] = {
        { "NaN", Hostile::nan, false },
        { "+inf", Hostile::plusInfinity, false },
        { "-inf", Hostile::minusInfinity, false },
        { "denormals", Hostile::denormal, true },
        { "full-scale square", Hostile::squareFullScale, true },
        { "full-scale Nyquist", Hostile::nyquistFullScale, true },
        { "full-scale DC", Hostile::dcFullScale, true },
    };
    constexpr int blockSize = 512;

    for (const auto& config : configurations())
    {
        // One processor takes all the cases in turn, so each starts from the state the previous
        // one left. A chain that does not recover would spoil the cases after it.
        PluginProcessor p;
        apply (p, config);
        p.prepareToPlay (44100.0, blockSize);
        juce::MidiBuffer midi;

        // The level that clean noise reaches here, once settled, is what recovery is measured against.
        auto clean = noise (2, blockSize, 3);
        juce::AudioBuffer<double> block;
        double settled = 0.0;
        // Only the peak of the last of the 40 blocks is kept, which gives filters and smoothing
        // about 0.46 seconds to settle first.
        for (int b = 0; b < 40; ++b)
        {
            block.makeCopyOf (clean, true);
            p.processBlock (block, midi);
            settled = peakOf (block);
        }

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (config.name) + ", " + c.name);

            for (int b = 0; b < 3; ++b)
            {
                block.setSize (2, blockSize, false, false, true);
                fillHostile (block, c.kind);
                p.processBlock (block, midi);
                ASSERT_TRUE (allFinite (block)) << "hostile block " << b;
                if (c.finiteInput)
                {
                    EXPECT_LT (peakOf (block), 16.0) << "hostile block " << b;
                }
            }

            // Every block is finite; the first clean block may still carry the tail, from the second
            // on the output is back at the level that clean input gives.
            for (int b = 0; b < 4; ++b)
            {
                block.makeCopyOf (clean, true);
                p.processBlock (block, midi);
                ASSERT_TRUE (allFinite (block)) << "clean block " << b;
                // The limits scale with the settled level: a level of 1.0 allows peaks between 0.1
                // and 4.5. The lower limit catches a chain that stays silent after bad input, and
                // the added 0.5 keeps the upper one from being too tight when the level is small.
                if (b >= 1)
                {
                    EXPECT_LT (peakOf (block), 4.0 * settled + 0.5) << "clean block " << b;
                    EXPECT_GT (peakOf (block), 0.1 * settled) << "clean block " << b;
                }
            }
        }
    }
}

TEST (ProcessingChain, HostilePrepareCallsAtAnyRateAndBlockSize)
{
    const double rates[] = { 8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0 };
    const int blockSizes[] = { 1, 2, 7, 64, 441, 1024, 8192 };

    for (const bool useFloat : { false, true })
    {
        PluginProcessor p;
        apply (p, configurations()[3]);     // everything on with OS and Hammer: every oversampler runs
        p.setProcessingPrecision (useFloat ? juce::AudioProcessor::singlePrecision : juce::AudioProcessor::doublePrecision);
        juce::MidiBuffer midi;
        juce::Random r (11);

        for (const auto rate : rates)
            for (const auto blockSize : blockSizes)
            {
                SCOPED_TRACE (juce::String (useFloat ? "float " : "double ") + juce::String (rate) + " Hz, " + juce::String (blockSize));

                // Back to back, then once more between blocks.
                p.prepareToPlay (rate, blockSize);
                // The call in the middle uses another rate and block size, so the last call must
                // undo whatever it set up. The fixed seed repeats the same sequence on every run.
                p.prepareToPlay (rates[r.nextInt ((int) std::size (rates))], blockSizes[r.nextInt ((int) std::size (blockSizes))]);
                p.prepareToPlay (rate, blockSize);

                // A full block, a shorter one and an empty one; long blocks once, short ones a few times.
                const int lengths[] = { blockSize, juce::jmax (1, blockSize / 3), 0 };
                for (int round = 0; round < (blockSize >= 1024 ? 1 : 3); ++round)
                    for (const auto n : lengths)
                    {
                        auto signal = noise (2, n, round + 1);
                        if (useFloat)
                        {
                            // Float output is copied back into the double buffer so that both
                            // precisions go through the same checks below.
                            juce::AudioBuffer<float> f (2, n);
                            for (int ch = 0; ch < 2; ++ch)
                                for (int i = 0; i < n; ++i)
                                    f.setSample (ch, i, (float) signal.getSample (ch, i));
                            p.processBlock (f, midi);
                            for (int ch = 0; ch < 2; ++ch)
                                for (int i = 0; i < n; ++i)
                                    signal.setSample (ch, i, (double) f.getSample (ch, i));
                        }
                        else
                        {
                            p.processBlock (signal, midi);
                        }
                        ASSERT_TRUE (allFinite (signal));
                        EXPECT_LT (peakOf (signal), 16.0);
                    }

                if (blockSize == 64)
                    p.prepareToPlay (rate, blockSize);    // between blocks of one run
            }
    }
}
