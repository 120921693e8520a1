#pragma once

// The processor's meters: the input and output level meters with their ballistics and peak holds
// (timers 4, 5 and 6), and the analyser feeds (the block mixed to mono into one FIFO each, silent
// while the chain is bypassed). The audio-thread functions write only atomics and the FIFOs; the
// readers run on the message thread without a lock.

#include "engine/AnalyserFifo.h"
#include "engine/LevelMeters.h"

#include <atomic>

class Metering
{
public:
    /** The construction or prepare thread. */
    void resetMeters (double sampleRate) noexcept   { levelMeters.reset (sampleRate); }
    void prepareAnalyser (int blockSize);
    /** Under the callback lock: the mono buffer for blocks of up to blockSize samples. */
    void prepareMonoBuffer (int blockSize);

    /** Audio thread: the chunk before the chain (input meters and feed) and after it (output). */
    void measureInput (const juce::AudioBuffer<double>& chunk, int numChannels, bool analyserSilent) noexcept;
    void measureOutput (const juce::AudioBuffer<double>& chunk, int numChannels, bool analyserSilent) noexcept;
    /** Audio thread: the block mixed to mono (silence when `silent`) into one analyser FIFO. */
    void pushToAnalyserFifo (const juce::AudioBuffer<double>& block, AnalyserFifo& fifo, bool silent) noexcept;

    LevelMeters levelMeters;
    AnalyserFifo inputFifo, outputFifo;
    std::atomic<int> analyserFftOrder { 11 };

private:
    juce::AudioBuffer<float> monoBuffer;
};
