#pragma once

// A gain that glides linearly across one block, from where the last block ended to its target.
// The chain drives the Hammer section's drive in and out with two of these.

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

class RampedGain
{
public:
    /** Any thread: the gain the next block glides to. */
    void setGain (double g) noexcept            { target.exchange (g); }

    /** Chain thread, between blocks: jump to g with no glide. */
    void setGainImmediate (double g) noexcept   { previous = g; target.exchange (g); }

    /** Chain thread: the next block starts at the target (no glide left). */
    void reset() noexcept                       { previous = target.load(); }

    double getTarget() const noexcept           { return target.load(); }
    double getPrevious() const noexcept         { return previous; }

    /** Chain thread: sample k of n is scaled by previous + k (target - previous) / n. */
    void process (juce::AudioBuffer<double>& buffer) noexcept;

private:
    std::atomic<double> target { 0.0 };
    double previous = 0.0;
};
