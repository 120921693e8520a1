#pragma once

// Hands the signal to the editor's spectrum analyser: samples are collected into blocks of 256 and
// every full block takes one of 1000 slots until the analyser takes it out. One writer (the audio
// thread, push) and one reader (the analyser's timer on the message thread) share only the positions
// of the juce::AbstractFifo; a slot is written only between prepareToWrite and finishedWrite.

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

struct AnalyserFifo
{
    static constexpr int numSlots = 1000;
    static constexpr int blockSize = 256;

    AnalyserFifo() = default;

    /** Prepare or construction thread: sizes the staging buffer and the slots, empties the staging. */
    void reset();

    /** Audio thread: appends the block's source channel; full blocks that find no free slot are dropped. */
    void push (const juce::AudioBuffer<float>& block) noexcept;

    int sourceChannel = 0;
    int stagingPosition = 0;
    std::array<juce::AudioBuffer<float>, numSlots> slots;
    juce::AbstractFifo fifo { numSlots };
    juce::AudioBuffer<float> stagingBuffer;

    JUCE_DECLARE_NON_COPYABLE (AnalyserFifo)
};

/** Audio thread: the mean of the first two channels (or channel 0 alone) as one float channel. The
    destination keeps its allocation when large enough. */
void mixToMonoFloat (const juce::AudioBuffer<double>& source, juce::AudioBuffer<float>& destination) noexcept;

/** The analyser's FFT order for a host block size: 9 up to 512 samples, one more per doubling, at most 13. */
int analyserFftOrderForBlockSize (int blockSize) noexcept;
