#pragma once

// Integer delay that keeps the dry copy and the bypassed signal aligned with the latency of the
// oversampling. Its delay changes only under the chain's oversampling lock, between blocks.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

class CompensationDelayLine
{
public:
    static constexpr int maxChannels = 2;

    explicit CompensationDelayLine (int maximumDelay);

    /** Allocates one second of storage per channel and clears it; the delay keeps its value. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Chain thread: silence in the whole line, positions back to the start; the delay is kept.
        No allocation. */
    void reset() noexcept;

    /** Channel -1 sets both channels. The delay is limited to 0 .. size - 1; its integer part is used. */
    void setDelay (double samples, int channel);

    int getDelay (int channel) const noexcept   { return integerDelay[(size_t) juce::jlimit (0, maxChannels - 1, channel)]; }
    int getSize() const noexcept                { return size; }

    /** Audio thread: delays the first two channels the buffer has in place; further channels pass. */
    void process (juce::AudioBuffer<double>& buffer) noexcept;

private:
    double sampleRate = 44100.0;
    int size;
    juce::AudioBuffer<double> storage;
    std::array<int, maxChannels> writePosition {}, readPosition {};
    std::array<double, maxChannels> delay {};
    std::array<int, maxChannels> integerDelay {};
};
