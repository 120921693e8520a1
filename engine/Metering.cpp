/*
 * Sends each chunk to the level meters and, mixed to mono, to one of two analyser FIFOs, before
 * the chain and again after it. Both sides mix into the same mono buffer, so they have to run one
 * after the other.
 */
#include "engine/Metering.h"

void Metering::prepareAnalyser (int blockSize)
{
    analyserFftOrder = analyserFftOrderForBlockSize (blockSize);

    inputFifo.reset();
    outputFifo.reset();

    juce::AudioBuffer<float> silence (1, blockSize);
    silence.clear();
    inputFifo.push (silence);
    outputFifo.push (silence);
}

void Metering::prepareMonoBuffer (int blockSize)
{
    // An unchanged size skips the call, and with it any reallocation.
    if (monoBuffer.getNumChannels() != 1 || monoBuffer.getNumSamples() != blockSize)
        monoBuffer.setSize (1, blockSize);
}

void Metering::pushToAnalyserFifo (const juce::AudioBuffer<double>& block, AnalyserFifo& fifo, bool silent) noexcept
{
    mixToMonoFloat (block, monoBuffer);

    // A silent feed still pushes a block, so the FIFO keeps receiving data during bypass.
    if (silent)
        monoBuffer.clear();

    fifo.push (monoBuffer);
}

void Metering::measureInput (const juce::AudioBuffer<double>& chunk, int numChannels, bool analyserSilent) noexcept
{
    levelMeters.updateInputMetersLeft (chunk, numChannels);
    levelMeters.updateInputMetersRight (chunk, numChannels);
    pushToAnalyserFifo (chunk, inputFifo, analyserSilent);
}

void Metering::measureOutput (const juce::AudioBuffer<double>& chunk, int numChannels, bool analyserSilent) noexcept
{
    pushToAnalyserFifo (chunk, outputFifo, analyserSilent);
    levelMeters.updateOutputMeters (chunk, numChannels);
}
