// The audio callback as a DAW drives it: the built bundle's whole process call, JUCE's VST3 wrapper
// included, on a thread of its own, with the allocator calls of that thread counted (the binary's
// malloc, free and operator new replace the C library's for the loaded module too).

#include "support/AllocationCounter.h"
#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
    juce::AudioProcessorParameter* findByName (juce::AudioProcessor& processor, const juce::String& name)
    {
        for (auto* parameter : processor.getParameters())
            if (parameter->getName (64) == name)
                return parameter;
        return nullptr;
    }

    struct Played
    {
        std::size_t allocatorCalls = 0;
        bool finite = true;
    };

    /** Plays `blocks` blocks on a new thread, the host setting "OS" and "Hammer SW" between blocks
        (they reach the plug-in as parameter changes of the next process call), and counts that
        thread's allocator calls from the first block to the last. */
    template <typename Sample>
    Played playSwitchingOnAnAudioThread (juce::AudioPluginInstance& plugin, int channels, int blockSize, int blocks,
                                         juce::AudioProcessorParameter& os, juce::AudioProcessorParameter& hammer)
    {
        Played played;
        juce::AudioBuffer<Sample> buffer (channels, blockSize);
        juce::MidiBuffer midi;

        std::thread audioThread ([&]
        {
            testing_support::ScopedAllocationCounter counter;

            for (int b = 0; b < blocks; ++b)
            {
                // Different periods, so that every combination of the two switches follows every other.
                os.setValue ((b / 5) % 2 == 1 ? 1.0f : 0.0f);
                hammer.setValue ((b / 3) % 2 == 0 ? 1.0f : 0.0f);

                for (int ch = 0; ch < channels; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (ch, i, (Sample) (0.5 * std::sin (0.03 * (b * blockSize + i) + ch)));

                plugin.processBlock (buffer, midi);

                for (int ch = 0; ch < channels; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        played.finite = played.finite && std::isfinite (buffer.getSample (ch, i));
            }

            played.allocatorCalls = counter.count();
        });

        audioThread.join();
        return played;
    }
}

TEST (HostAudioThread, AThousandBlocksWithTheOversamplingAndHammerSwitchingCallNoAllocator)
{
    if (! testing_support::ScopedAllocationCounter::canCount())
        GTEST_SKIP() << "the allocator is the sanitizer's";

    struct Case { bool doublePrecision; int channels; };
    const Case cases[] = { { false, 1 }, { false, 2 }, { true, 1 }, { true, 2 } };

    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.doublePrecision ? "double, " : "float, ") + (c.channels == 1 ? "mono" : "stereo"));

        juce::String error;
        auto plugin = testing_support::loadBuiltPlugin (rate, blockSize, error);
        ASSERT_NE (plugin, nullptr) << error;

        const auto set = c.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        ASSERT_TRUE (plugin->setBusesLayout (layout));
        plugin->setProcessingPrecision (c.doublePrecision ? juce::AudioProcessor::doublePrecision
                                                          : juce::AudioProcessor::singlePrecision);
        plugin->prepareToPlay (rate, blockSize);
        testing_support::OpenEditor editor (*plugin);   // the plug-in's messages run on this thread's loop
        ASSERT_TRUE (editor.isOpen());
        juce::MidiBuffer midi;

        // JUCE's hosting grows its own channel lists in its first block: that block is played before
        // counting, on this thread, so that only the plug-in's calls are counted.
        if (c.doublePrecision)
        {
            juce::AudioBuffer<double> first (c.channels, blockSize);
            first.clear();
            plugin->processBlock (first, midi);
        }
        else
        {
            juce::AudioBuffer<float> first (c.channels, blockSize);
            first.clear();
            plugin->processBlock (first, midi);
        }

        auto* os = findByName (*plugin, "OS");
        auto* hammer = findByName (*plugin, "Hammer SW");
        ASSERT_NE (os, nullptr);
        ASSERT_NE (hammer, nullptr);

        const auto played = c.doublePrecision
                                ? playSwitchingOnAnAudioThread<double> (*plugin, c.channels, blockSize, 1000, *os, *hammer)
                                : playSwitchingOnAnAudioThread<float> (*plugin, c.channels, blockSize, 1000, *os, *hammer);

        EXPECT_EQ (played.allocatorCalls, 0u);
        EXPECT_TRUE (played.finite);

        // The switches did reach the plug-in: the last block left "OS" on, whose latency the host learns.
        for (int slice = 0; slice < 100 && plugin->getLatencySamples() == 0; ++slice)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        EXPECT_GT (plugin->getLatencySamples(), 0);

        plugin->releaseResources();
    }
}
