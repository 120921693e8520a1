/*
 * Drives a plugin processor the way a host does and checks its answers, its parameter flow and its
 * audio without opening an editor. Parameter edits go through the value tree state, and the tests
 * read the result back at once from the two chains, the response timer flags or the modified flag,
 * so the listener work has to finish inside the call that sets the value. The audio tests feed a
 * fixed ramp through the normal and the bypassed block calls and compare samples exactly. Where a
 * prepared processor is needed, the order is parameters first, then prepareToPlay, then blocks.
 */
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
    // Takes the value in the parameter's own units and converts it to the 0..1 form that
    // setValueNotifyingHost expects, so listeners run as they would for a host edit. The id must
    // name an existing parameter, as the pointer is used unchecked.
    void setParam (PluginProcessor& p, const char* id, float plain)
    {
        auto* param = p.getValueTreeState().getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
    }

    // A repeating ramp of 97 steps from -0.75 to 0.75, with the other channels inverted at half
    // level: sample 0 is -0.75 on channel 0 and 0.375 on channel 1. 97 shares no factor with the
    // block sizes used here, so a repeated or shifted block shows up. The values are multiples of
    // 1/128, which float holds exactly, so the tests can compare with ASSERT_EQ.
    juce::AudioBuffer<float> ramp (int channels, int samples)
    {
        juce::AudioBuffer<float> b (channels, samples);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < samples; ++i)
                b.setSample (ch, i, (float) ((i % 97) - 48) / 64.0f * (ch == 0 ? 1.0f : -0.5f));
        return b;
    }

    // JUCE hands the wrapper type to the next processor constructed, so the scope has to be
    // declared before the processor. The destructor puts the type back to undefined, which keeps
    // it from leaking into later tests.
    struct WrapperTypeScope
    {
        explicit WrapperTypeScope (juce::AudioProcessor::WrapperType t) { juce::AudioProcessor::setTypeOfNextNewPlugin (t); }
        ~WrapperTypeScope() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }
    };
}

TEST (ProcessorCore, HostFacingAnswers)
{
    PluginProcessor p;
    EXPECT_EQ (p.getName(), "K580 Morvid");
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    // VST3 validators fail a program without a name: the one program carries the product's.
    EXPECT_EQ (p.getProgramName (0), "K580 Morvid");
    // An index past the single program still gets the name instead of an empty string.
    EXPECT_EQ (p.getProgramName (5), "K580 Morvid");
    // Selecting a program that does not exist must leave the current one at 0.
    p.setCurrentProgram (3);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.supportsDoublePrecisionProcessing());
    // This already holds straight after construction, before any prepareToPlay; a plain JUCE
    // processor starts in single precision.
    EXPECT_TRUE (p.isUsingDoublePrecision());
    // Compares pointers: the host must get the very parameter object that the state owns, not a
    // second one with the same meaning.
    EXPECT_EQ (p.getBypassParameter(), p.getValueTreeState().getParameter (ControlIds::bypass));
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.operatingSystemName, juce::SystemStats::getOperatingSystemName());
}

TEST (ProcessorCore, StoresItsWrapperTypeName)
{
    {
        WrapperTypeScope scope (juce::AudioProcessor::wrapperType_AAX);
        PluginProcessor aax;
        EXPECT_EQ (aax.wrapperTypeName, "AAX");
    }
    {
        WrapperTypeScope scope (juce::AudioProcessor::wrapperType_VST3);
        PluginProcessor vst3;
        EXPECT_EQ (vst3.wrapperTypeName, "VST3");
    }
}

TEST (ProcessorCore, ChainsReceiveTheValueTheStateHolds)
{
    PluginProcessor p;
    setParam (p, ControlIds::eq2Gain, 4.5f);
    EXPECT_FLOAT_EQ (p.getMainChain().value (ControlIds::iEq2Gain), 4.5f);
    EXPECT_FLOAT_EQ (p.getIirChain().value (ControlIds::iEq2Gain), 4.5f);

    // Whatever the listener is told, the chains get the parameter's current value.
    p.parameterChanged (ControlIds::eq2Gain, -7.0f);
    EXPECT_FLOAT_EQ (p.getMainChain().value (ControlIds::iEq2Gain), 4.5f);

    // Every change schedules a response measurement.
    p.responseTimerRequest = false;
    // The flag was cleared just above because the earlier edit may have left it set; what is seen
    // now comes from this edit alone.
    setParam (p, ControlIds::hsFreq, 5000.0f);
    EXPECT_TRUE (p.responseTimerRequest.load());
    EXPECT_EQ (p.responseCountdown.load(), 20);
}

TEST (ProcessorCore, EveryParameterReachesBothChainsAndStartsAtItsDefault)
{
    PluginProcessor p;
    auto& state = p.getValueTreeState();

    // The position in parameterOrder is also the index under which the chains store the value, so
    // a swapped entry would fail here under its own id.
    for (size_t i = 0; i < ControlIds::numParameters; ++i)
    {
        const auto* id = ControlIds::parameterOrder[i];
        SCOPED_TRACE (id);
        auto* param = state.getParameter (id);
        const auto& range = param->getNormalisableRange();

        // Before any change each chain holds the parameter's own default (Dump Info holds nothing),
        // up to the rounding of the default's trip through the normalised range.
        const auto defaultValue = i == ControlIds::iInfoDump ? 0.0f : range.convertFrom0to1 (param->getDefaultValue());
        // The tolerance grows with the span of the range: a parameter spanning 20000 units may be
        // off by 0.02, one spanning 20 units by 0.00002.
        const auto tolerance = 1.0e-6f * (range.end - range.start);
        EXPECT_NEAR (p.getMainChain().value ((int) i), defaultValue, tolerance);
        EXPECT_NEAR (p.getIirChain().value ((int) i), defaultValue, tolerance);

        if (i == ControlIds::iInfoDump)
            continue;

        // The far end of the range from the default reaches both chains as the state holds it.
        const auto target = param->getDefaultValue() < 0.5f ? range.end : range.start;
        // The target lies at least half the normalised range away from the default, so this is a
        // real change; setting the value already held could pass without anything reaching the
        // chains.
        setParam (p, id, target);
        EXPECT_FLOAT_EQ (p.getMainChain().value ((int) i), target);
        EXPECT_FLOAT_EQ (p.getIirChain().value ((int) i), target);
    }
}

TEST (ProcessorCore, EditsMarkThePresetModifiedOnlyWhileTrackingRuns)
{
    PluginProcessor p;
    p.prepareToPlay (44100.0, 128);

    setParam (p, ControlIds::eq1Gain, 3.0f);
    EXPECT_FALSE (p.presetModified.load()) << "before the browser starts tracking, nothing marks";

    p.startModifiedTimer();
    setParam (p, ControlIds::bypass, 1.0f);
    setParam (p, ControlIds::infoDump, 1.0f);
    EXPECT_FALSE (p.presetModified.load()) << "bypass and dump info never mark";

    // Re-preparing replays every parameter, which is not an edit.
    p.prepareToPlay (48000.0, 256);
    EXPECT_FALSE (p.presetModified.load());

    // The same parameter as in the first edit, now with tracking on, so the only difference is the
    // tracking.
    setParam (p, ControlIds::eq1Gain, -3.0f);
    EXPECT_TRUE (p.presetModified.load());

    p.stopModifiedTimer();
    // The flag still stands from the edit above, so it is cleared by hand after tracking stops;
    // otherwise the last check could not tell a new mark from the old one.
    p.presetModified = false;
    setParam (p, ControlIds::eq1Gain, 1.0f);
    EXPECT_FALSE (p.presetModified.load());
}

TEST (ProcessorCore, BlocksLongerThanPreparedAreProcessedInPieces)
{
    // Two instances, one fed the host's oversized block and one fed prepared-size blocks, must agree.
    PluginProcessor whole, pieces;
    for (auto* p : { &whole, &pieces })
    {
        // Both instances get the same settings before they are prepared for 64 samples, so the way
        // the blocks are cut is the only difference between them.
        setParam (*p, ControlIds::oversampling, 1.0f);
        setParam (*p, ControlIds::bypass, 1.0f);
        p->prepareToPlay (44100.0, 64);
    }

    juce::MidiBuffer midi;
    auto big = ramp (2, 1000);
    auto reference = big;

    whole.processBlock (big, midi);

    for (int start = 0; start < reference.getNumSamples(); start += 64)
    {
        // 1000 samples make 15 blocks of 64 and a last one of 40.
        const auto n = juce::jmin (64, reference.getNumSamples() - start);
        // The buffer refers to the memory of reference at this offset and owns nothing, so
        // processing writes its output straight into reference.
        juce::AudioBuffer<float> piece (reference.getArrayOfWritePointers(), 2, start, n);
        pieces.processBlock (piece, midi);
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < big.getNumSamples(); ++i)
            ASSERT_EQ (big.getSample (ch, i), reference.getSample (ch, i)) << "ch " << ch << " sample " << i;
}

TEST (ProcessorCore, EmptyAndBypassedBlocksLeaveTheAudioAlone)
{
    PluginProcessor p;
    p.prepareToPlay (44100.0, 256);
    juce::MidiBuffer midi;

    // There are no samples to compare here; the call only has to return and leave the processor
    // able to handle the next block.
    juce::AudioBuffer<float> empty (2, 0);
    p.processBlock (empty, midi);

    auto block = ramp (2, 256);
    const auto original = block;
    p.processBlockBypassed (block, midi);   // "OS" off: no latency to keep

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (block.getSample (ch, i), original.getSample (ch, i));
}

TEST (ProcessorCore, BlocksBeforeTheFirstPrepareAreLeftUnchanged)
{
    PluginProcessor p;
    juce::MidiBuffer midi;
    auto block = ramp (2, 512);
    const auto original = block;
    // No prepareToPlay has run, so the processor has no rate or block size yet and must pass the
    // input through.
    p.processBlock (block, midi);

    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (block.getSample (0, i), original.getSample (0, i));
}

TEST (ProcessorCore, HostBypassWithOversamplingKeepsTheReportedLatencyAndMovesNoMeter)
{
    for (const bool useFloat : { false, true })
    {
        SCOPED_TRACE (useFloat ? "float" : "double");
        PluginProcessor p;
        setParam (p, ControlIds::oversampling, 1.0f);
        setParam (p, ControlIds::hammerActive, 1.0f);
        p.prepareToPlay (44100.0, 128);
        const auto latency = p.getLatencySamples();
        // With a latency of zero the delay check below would shrink to a plain copy and prove
        // nothing about the delay.
        ASSERT_GT (latency, 0);

        const auto metersBefore = std::make_pair (p.getRmsLevel (0), p.getPeakLevel (1));
        const auto fifoBefore = std::make_pair (p.inputFifo.fifo.getNumReady(), p.outputFifo.fifo.getNumReady());
        // Samples can wait in the staging area before the FIFO counts them as ready, so the ready
        // count alone could miss a small push.
        const auto fifoStagingBefore = std::make_pair (p.inputFifo.stagingPosition, p.outputFifo.stagingPosition);

        // The bypassed signal comes out exactly as the input, late by what the host compensates.
        const auto input = ramp (2, 1024);
        auto output = input;
        juce::MidiBuffer midi;
        for (int start = 0; start < 1024; start += 128)
        {
            if (useFloat)
            {
                juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, 128);
                p.processBlockBypassed (block, midi);
            }
            else
            {
                // The double path works on a copy. Widening a float is exact, so after narrowing
                // back the samples can still be compared for equality.
                juce::AudioBuffer<double> block (2, 128);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 128; ++i)
                        block.setSample (ch, i, (double) output.getSample (ch, start + i));
                p.processBlockBypassed (block, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 128; ++i)
                        output.setSample (ch, start + i, (float) block.getSample (ch, i));
            }
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 1024; ++i)
                ASSERT_EQ (output.getSample (ch, i), i >= latency ? input.getSample (ch, i - latency) : 0.0f)
                    << "ch " << ch << " sample " << i;

        EXPECT_EQ (std::make_pair (p.getRmsLevel (0), p.getPeakLevel (1)), metersBefore);
        EXPECT_EQ (std::make_pair (p.inputFifo.fifo.getNumReady(), p.outputFifo.fifo.getNumReady()), fifoBefore);
        EXPECT_EQ (std::make_pair (p.inputFifo.stagingPosition, p.outputFifo.stagingPosition), fifoStagingBefore);
    }
}
