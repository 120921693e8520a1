/*
 * Follows audio on its way to the analyser: the processor mixes its input and its output down to
 * mono and pushes each into a FIFO of its own. There samples are staged until 256 of them fill a
 * slot, which then waits for the reader. The tests play that reader through drain(). Since
 * prepareToPlay() stages silence of its own, tests that want just their own samples empty the
 * FIFOs first.
 */
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    /** Takes every waiting block out of a FIFO, as the analyser's reader does. */
    std::vector<std::vector<float>> drain (AnalyserFifo& fifo)
    {
        std::vector<std::vector<float>> blocks;
        int start1, size1, start2, size2;
        // The waiting slots may wrap round the end of the ring, hence two ranges; the second is
        // empty when they do not.
        fifo.fifo.prepareToRead (fifo.fifo.getNumReady(), start1, size1, start2, size2);

        for (auto [start, size] : { std::pair { start1, size1 }, std::pair { start2, size2 } })
            for (int i = start; i < start + size; ++i)
            {
                const auto* data = fifo.slots[(size_t) i].getReadPointer (0);
                blocks.emplace_back (data, data + AnalyserFifo::blockSize);
            }

        // Hands the slots back to the writer, so it has to come after the copying.
        fifo.fifo.finishedRead (size1 + size2);
        return blocks;
    }

    // Consecutive values, so that a lost, repeated or swapped sample shows up as a wrong number.
    juce::AudioBuffer<float> rampBlock (int numSamples, float first)
    {
        juce::AudioBuffer<float> block (1, numSamples);
        for (int i = 0; i < numSamples; ++i)
            block.setSample (0, i, first + (float) i);
        return block;
    }

    // Takes the block by value because processBlock() writes its output into it; the caller's
    // block can be used again.
    void process (PluginProcessor& p, juce::AudioBuffer<double> block)
    {
        juce::MidiBuffer midi;
        p.processBlock (block, midi);
    }
}

TEST (AnalyserFeed, FftOrderFollowsTheBlockSize)
{
    PluginProcessor p;
    EXPECT_EQ (p.analyserFftOrder.load(), 9);

    struct Case { int blockSize, order; };
    // The order is the smallest n with 2^n at least the block size, kept within 9 to 13. A block
    // of 513 no longer fits 512 and gets 10; 16384 would need 14 and stays at 13.
    const Case cases[] = { { 64, 9 }, { 512, 9 }, { 513, 10 }, { 1024, 10 }, { 1025, 11 },
                           { 2048, 11 }, { 2049, 12 }, { 4096, 12 }, { 4097, 13 }, { 16384, 13 } };

    for (const auto& c : cases)
    {
        p.prepareToPlay (44100.0, c.blockSize);
        EXPECT_EQ (p.analyserFftOrder.load(), c.order) << c.blockSize;
    }
}

TEST (AnalyserFeed, PrepareStagesOneSilentHostBlock)
{
    PluginProcessor p;
    p.prepareToPlay (48000.0, 100);
    EXPECT_EQ (p.inputFifo.stagingPosition, 100);
    EXPECT_EQ (p.outputFifo.stagingPosition, 100);
    // The 100 staged zeros do not fill a slot, so this yields nothing and leaves them staged.
    drain (p.inputFifo);

    // Stereo with different channels: the feed carries their mean.
    for (int blockIndex = 0; blockIndex < 2; ++blockIndex)
    {
        juce::AudioBuffer<double> block (2, 100);
        for (int i = 0; i < 100; ++i)
        {
            // n runs from 1 to 200 over the two blocks; with n on the left and 3n on the right,
            // the mean is 2n.
            const auto n = (double) (blockIndex * 100 + i + 1);
            block.setSample (0, i, n);
            block.setSample (1, i, 3.0 * n);
        }
        process (p, block);
    }

    const auto blocks = drain (p.inputFifo);
    ASSERT_EQ (blocks.size(), 1u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (blocks[0][(size_t) i], 0.0f) << i;
    // The 100 zeros are followed by the first 156 samples, from 2 at index 100 to 312 at index
    // 255. The other 44 of the 200 stay staged.
    for (int i = 100; i < AnalyserFifo::blockSize; ++i)
        ASSERT_EQ (blocks[0][(size_t) i], 2.0f * (float) (i - 99)) << i;
    EXPECT_EQ (p.inputFifo.stagingPosition, 44);
}

TEST (AnalyserFeed, PushCutsBlocksOfAnyLengthInto256)
{
    struct Case { std::vector<int> pushes; int slots, staged; };
    // Slots and remainder follow from the sum alone: 255 + 1 + 256 + 257 = 769 = 3 * 256 + 1.
    const Case cases[] = {
        { { 1024 }, 4, 0 },
        { { 100, 100 }, 0, 200 },
        { { 200, 100 }, 1, 44 },
        { { 255, 1, 256, 257 }, 3, 1 },
        { { 1 }, 0, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.slots << " slots, " << c.staged << " staged");
        AnalyserFifo fifo;
        fifo.reset();
        float next = 0.0f;
        for (auto length : c.pushes)
        {
            fifo.push (rampBlock (length, next));
            next += (float) length;
        }

        const auto blocks = drain (fifo);
        ASSERT_EQ ((int) blocks.size(), c.slots);
        EXPECT_EQ (fifo.stagingPosition, c.staged);

        // The samples come out in order, none lost or repeated.
        for (size_t b = 0; b < blocks.size(); ++b)
            for (int i = 0; i < AnalyserFifo::blockSize; ++i)
                ASSERT_EQ (blocks[b][(size_t) i], (float) (b * AnalyserFifo::blockSize + (size_t) i));
    }
}

TEST (AnalyserFeed, FullFifoDropsNewBlocksAndKeepsTheWaitingOnes)
{
    AnalyserFifo fifo;
    fifo.reset();

    for (int b = 0; b < 1005; ++b)
        fifo.push (rampBlock (AnalyserFifo::blockSize, (float) b * 1000.0f));

    // JUCE's ring keeps one place free to tell full from empty. The first sample of block b is
    // 1000 b, so a last block starting with 998000 shows that the six newest were dropped.
    EXPECT_EQ (fifo.fifo.getNumReady(), 999);

    const auto blocks = drain (fifo);
    ASSERT_EQ (blocks.size(), 999u);
    EXPECT_EQ (blocks.front()[0], 0.0f);
    EXPECT_EQ (blocks.back()[0], 998.0f * 1000.0f);

    // Once the reader has made room, new blocks are queued again.
    fifo.push (rampBlock (AnalyserFifo::blockSize, 5.0f));
    const auto after = drain (fifo);
    ASSERT_EQ (after.size(), 1u);
    EXPECT_EQ (after[0][0], 5.0f);
}

TEST (AnalyserFeed, MonoMixPassesMonoAndAveragesStereo)
{
    juce::AudioBuffer<double> mono (1, 3), stereo (2, 3), wide (3, 3);
    // Means such as (0.25 - 0.75) / 2 = -0.25 are exact in binary, which allows comparison without
    // a tolerance.
    const double left[] = { 0.5, -1.0, 0.25 }, right[] = { 0.5, 1.0, -0.75 };
    for (int i = 0; i < 3; ++i)
    {
        mono.setSample (0, i, left[i]);
        stereo.setSample (0, i, left[i]);
        stereo.setSample (1, i, right[i]);
        wide.setSample (0, i, left[i]);
        wide.setSample (1, i, right[i]);
        wide.setSample (2, i, 100.0);
    }

    struct Case { const juce::AudioBuffer<double>* source; std::vector<float> expected; };
    const Case cases[] = {
        { &mono, { 0.5f, -1.0f, 0.25f } },
        { &stereo, { 0.5f, 0.0f, -0.25f } },
        { &wide, { 0.5f, 0.0f, -0.25f } },   // channels beyond two are ignored
    };

    // Larger than the sources on purpose: the mix has to shrink it to their 3 samples.
    juce::AudioBuffer<float> destination (1, 512);
    for (const auto& c : cases)
    {
        mixToMonoFloat (*c.source, destination);
        ASSERT_EQ (destination.getNumSamples(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (destination.getSample (0, i), c.expected[(size_t) i]) << i;
    }
}

TEST (AnalyserFeed, BypassFeedsSilenceToBothFifos)
{
    PluginProcessor p;
    p.prepareToPlay (48000.0, 512);
    // The 512 silent samples staged by prepareToPlay() fill two slots exactly. With those gone,
    // each later call delivers two blocks of its own.
    drain (p.inputFifo);
    drain (p.outputFifo);

    juce::AudioBuffer<double> loud (2, 512);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            loud.setSample (ch, i, 0.5);

    // The run without bypass comes first and shows that the same input is not silent by itself.
    for (float bypass : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (bypass);
        p.getValueTreeState().getParameter (ControlIds::bypass)->setValueNotifyingHost (bypass);
        process (p, loud);

        for (auto* fifo : { &p.inputFifo, &p.outputFifo })
        {
            const auto blocks = drain (*fifo);
            ASSERT_EQ (blocks.size(), 2u);
            for (const auto& block : blocks)
                for (auto sample : block)
                    ASSERT_EQ (sample == 0.0f, bypass != 0.0f);
        }
    }
}
