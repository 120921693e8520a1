/*
 * Gathers one channel of audio into fixed blocks and queues them, with two helpers that mix double
 * audio to mono and pick an FFT order. push() fills stagingBuffer across calls and copies it to a
 * slot when full. reset() has to run first, as push() returns at once while the staging buffer
 * lacks its size.
 */
#include "engine/AnalyserFifo.h"

void AnalyserFifo::reset()
{
    if (stagingBuffer.getNumChannels() != 1 || stagingBuffer.getNumSamples() != blockSize)
        stagingBuffer.setSize (1, blockSize);

    stagingBuffer.clear();

    // The reader may be looking at a slot while a host prepares again, so slots that already have
    // their size are left alone: each is overwritten in full before it is handed out.
    for (auto& slot : slots)
    {
        if (slot.getNumChannels() != 1 || slot.getNumSamples() != blockSize)
        {
            slot.setSize (1, blockSize);
            slot.clear();
        }
    }

    // Drops the partly filled block. The fifo's positions stay untouched, so blocks already queued
    // remain for the reader.
    stagingPosition = 0;
}

void AnalyserFifo::push (const juce::AudioBuffer<float>& block) noexcept
{
    if (sourceChannel >= block.getNumChannels() || stagingBuffer.getNumSamples() != blockSize)
        return;

    const auto* source = block.getReadPointer (sourceChannel);
    auto remaining = block.getNumSamples();

    // With 200 samples staged, a block of 512 is taken as 56, 256 and 200, which completes two
    // blocks and leaves 200 staged.
    while (remaining > 0)
    {
        const auto count = juce::jmin (blockSize - stagingPosition, remaining);
        stagingBuffer.copyFrom (0, stagingPosition, source, count);
        source += count;
        remaining -= count;
        stagingPosition += count;

        if (stagingPosition == blockSize)
        {
            int start1, size1, start2, size2;
            fifo.prepareToWrite (1, start1, size1, start2, size2);

            if (size1 > 0)
                slots[(size_t) start1].copyFrom (0, 0, stagingBuffer, 0, 0, blockSize);
            else if (size2 > 0)
                slots[(size_t) start2].copyFrom (0, 0, stagingBuffer, 0, 0, blockSize);

            // With the fifo full both sizes are 0, so nothing is committed and the next line
            // discards the block without waiting.
            fifo.finishedWrite (size1 + size2);
            stagingPosition = 0;
        }
    }
}

void mixToMonoFloat (const juce::AudioBuffer<double>& source, juce::AudioBuffer<float>& destination) noexcept
{
    const auto numSamples = source.getNumSamples();

    if (destination.getNumChannels() != 1 || destination.getNumSamples() != numSamples)
        destination.setSize (1, numSamples, false, false, true);

    auto* out = destination.getWritePointer (0);

    if (source.getNumChannels() < 1)
    {
        juce::FloatVectorOperations::clear (out, numSamples);
        return;
    }

    const auto* left = source.getReadPointer (0);

    if (source.getNumChannels() < 2)
    {
        for (int i = 0; i < numSamples; ++i)
            out[i] = (float) left[i];
        return;
    }

    const auto* right = source.getReadPointer (1);
    for (int i = 0; i < numSamples; ++i)
        out[i] = (float) ((left[i] + right[i]) * 0.5);
}

// The FFT size is two to this power: a host block of 1000 gives 10, so 1024 points, and above 4096
// it stays at 8192.
int analyserFftOrderForBlockSize (int blockSize) noexcept
{
    if (blockSize <= 512)   return 9;
    if (blockSize <= 1024)  return 10;
    if (blockSize <= 2048)  return 11;
    if (blockSize <= 4096)  return 12;
    return 13;
}
