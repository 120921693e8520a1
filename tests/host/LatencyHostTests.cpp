// The oversampling latency as a host sees it: the built VST3 bundle loaded through JUCE's own VST3
// hosting, compared with what the processor itself reports for the same settings.

#include "TestPaths.h"
#include "support/HostedPlugin.h"
#include "support/OversamplingReference.h"

#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
    constexpr double rate = 44100.0;
    constexpr int blockSize = 512;

    std::unique_ptr<juce::AudioPluginInstance> loadBundle()
    {
        const auto bundle = juce::File (K580_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, bundle.getFullPathName());

        if (types.isEmpty())
            return {};

        juce::String error;
        auto instance = format.createInstanceFromDescription (*types[0], rate, blockSize, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    juce::AudioProcessorParameter* findByName (juce::AudioProcessor& processor, const juce::String& name)
    {
        for (auto* parameter : processor.getParameters())
            if (parameter->getName (64) == name)
                return parameter;
        return nullptr;
    }

    void processBlocks (juce::AudioProcessor& processor, int count)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int i = 0; i < count; ++i)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
        }
    }

    /** The latency the processor reports for these settings, measured in-process. */
    int expectedLatency (bool oversampling)
    {
        PluginProcessor reference;
        reference.prepareToPlay (rate, blockSize);
        auto* os = reference.getValueTreeState().getParameter (ControlIds::oversampling);
        os->setValueNotifyingHost (oversampling ? 1.0f : 0.0f);
        reference.timerCallback (PluginProcessor::latencyTimerId);
        return reference.getLatencySamples();
    }
}

TEST (HostLatency, HostSeesTheOversamplingLatency)
{
    auto instance = loadBundle();
    ASSERT_NE (instance, nullptr);

    testing_support::OpenEditor editor (*instance);
    ASSERT_TRUE (editor.isOpen());

    instance->prepareToPlay (rate, blockSize);

    auto* os = findByName (*instance, "OS");
    ASSERT_NE (os, nullptr);

    for (bool on : { true, false })
    {
        SCOPED_TRACE (on ? "OS on" : "OS off");
        const auto expected = expectedLatency (on);

        os->setValueNotifyingHost (on ? 1.0f : 0.0f);
        processBlocks (*instance, 4);

        // The plug-in reports from its own timer; the host takes the news on its message thread.
        for (int slice = 0; slice < 200 && instance->getLatencySamples() != expected; ++slice)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        EXPECT_EQ (instance->getLatencySamples(), expected);
    }

    instance->releaseResources();
}

TEST (HostLatency, OutputCorrelatesBestWithTheInputDelayedByTheReportedLatency)
{
    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
        for (const bool hammer : { false, true })
        {
            SCOPED_TRACE (juce::String (sampleRate) + (hammer ? " OS + Hammer" : " OS"));
            juce::String error;
            auto instance = testing_support::loadBuiltPlugin (sampleRate, blockSize, error);
            ASSERT_NE (instance, nullptr) << error;

            testing_support::OpenEditor editor (*instance);
            ASSERT_TRUE (editor.isOpen());
            instance->prepareToPlay (sampleRate, blockSize);

            auto* os = findByName (*instance, "OS");
            auto* hammerSwitch = findByName (*instance, "Hammer SW");
            ASSERT_NE (os, nullptr);
            ASSERT_NE (hammerSwitch, nullptr);
            os->setValueNotifyingHost (1.0f);
            hammerSwitch->setValueNotifyingHost (hammer ? 1.0f : 0.0f);
            processBlocks (*instance, 4);

            // Settled when the host has taken the news of the new latency (it is never 0 with "OS" on).
            for (int slice = 0; slice < 200 && instance->getLatencySamples() == 0; ++slice)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
            const auto reported = instance->getLatencySamples();
            ASSERT_GT (reported, 0);

            // White noise through the neutral chain, block by block as a host plays it.
            constexpr int length = 32 * blockSize;
            juce::AudioBuffer<float> input (2, length), output (2, length);
            juce::Random random (17);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < length; ++i)
                    input.setSample (ch, i, (float) (random.nextDouble() - 0.5));

            juce::MidiBuffer midi;
            juce::AudioBuffer<float> block (2, blockSize);
            for (int start = 0; start < length; start += blockSize)
            {
                for (int ch = 0; ch < 2; ++ch)
                    block.copyFrom (ch, 0, input, ch, start, blockSize);
                instance->processBlock (block, midi);
                for (int ch = 0; ch < 2; ++ch)
                    output.copyFrom (ch, start, block, ch, 0, blockSize);
            }

            for (int ch = 0; ch < 2; ++ch)
                EXPECT_EQ (testing_support::crossCorrelationPeak (input.getReadPointer (ch), output.getReadPointer (ch), length, 64),
                           reported) << "channel " << ch;

            instance->releaseResources();
        }
}

TEST (HostLatency, EveryReportReachesTheHostOnItsMessageThreadWhileTheEditorOpensAndCloses)
{
    // The window opens and closes between stretches of blocks that switch "OS" and Hammer on an audio
    // thread, started as soon as it opens, while the host keeps running its messages. Opening it moves
    // JUCE's message thread onto the host's thread and stops the plug-in's own; JUCE's hosting asserts
    // on a report that reaches it on any other thread, and the last report must leave the host with
    // the latency of the last setting.
    auto instance = loadBundle();
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (rate, blockSize);
    auto* os = findByName (*instance, "OS");
    auto* hammer = findByName (*instance, "Hammer SW");
    ASSERT_NE (os, nullptr);
    ASSERT_NE (hammer, nullptr);
    const auto latencyWithOs = expectedLatency (true);

    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);   // the plug-in's timers run on its own thread

        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);

        testing_support::runOnAnotherThreadWhileDispatching ([&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;

            for (int b = 0; b < 200; ++b)
            {
                os->setValue (b % 2 == 0 || b == 199 ? 1.0f : 0.0f);
                hammer->setValue ((b / 2) % 2 == 0 ? 1.0f : 0.0f);
                buffer.clear();
                instance->processBlock (buffer, midi);
            }
        });

        for (int slice = 0; slice < 200 && instance->getLatencySamples() != latencyWithOs; ++slice)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        EXPECT_EQ (instance->getLatencySamples(), latencyWithOs);

        instance->editorBeingDeleted (editor.get());
        editor.reset();
    }

    instance->releaseResources();
}
