/*
 * Delays up to two channels by whole samples with a ring buffer per channel. Both positions step
 * backwards together, so a sample written d steps ago lies d places above the read position.
 * prepare sets the ring's size from the sample rate, and setDelay keeps each delay inside it.
 */
#include "engine/dsp/CompensationDelayLine.h"

CompensationDelayLine::CompensationDelayLine (int maximumDelay)
    : size (juce::jmax (maximumDelay + 1, 4))
{
    storage.setSize (maxChannels, size);
    storage.clear();
}

void CompensationDelayLine::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    size = juce::jmax (4, (int) spec.sampleRate);
    storage.setSize (maxChannels, size);
    storage.clear();
    writePosition.fill (0);
    readPosition.fill (0);

    // A delay longer than the new storage would read stale positions.
    for (int ch = 0; ch < maxChannels; ++ch)
        setDelay (delay[(size_t) ch], ch);
}

void CompensationDelayLine::reset() noexcept
{
    storage.clear();   // a no-op when nothing was written since the last clear
    writePosition.fill (0);
    readPosition.fill (0);
}

void CompensationDelayLine::setDelay (double samples, int channel)
{
    // The limited value replaces the request: at a size of 48000, 60000 becomes 47999, and a
    // later, larger size does not bring it back.
    const auto limited = juce::jlimit (0.0, (double) (size - 1), samples);

    for (int ch = 0; ch < maxChannels; ++ch)
    {
        if (channel == -1 || channel == ch)
        {
            delay[(size_t) ch] = limited;
            integerDelay[(size_t) ch] = (int) limited;
        }
    }
}

void CompensationDelayLine::process (juce::AudioBuffer<double>& buffer) noexcept
{
    const auto numChannels = juce::jmin (buffer.getNumChannels(), maxChannels);
    const auto numSamples = buffer.getNumSamples();

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* data = buffer.getWritePointer (ch);   // also marks the buffer as not clear
        auto* line = storage.getWritePointer (ch);
        auto& w = writePosition[(size_t) ch];
        auto& r = readPosition[(size_t) ch];
        const auto d = integerDelay[(size_t) ch];

        for (int i = 0; i < numSamples; ++i)
        {
            // Writing before reading lets a delay of 0 return the current sample. With size 4 and
            // delay 1, the second sample is written at 3 and line[(1 + 3) % 4] = line[0] gives the
            // first.
            line[w] = data[i];
            w = (w - 1 + size) % size;
            data[i] = line[(d + r) % size];
            r = (r - 1 + size) % size;
        }
    }
}
