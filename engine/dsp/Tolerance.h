#pragma once

// Component tolerances: random deviations of analogue parts and the wall clock that paces their
// drift. Both reach the stages through the small seam below, so a test can make the audio chain
// deterministic (a fixed clock, a fixed random source) without touching the stages.
//
// Every function here is real-time safe: no lock, no allocation, on any thread.

#include <juce_core/juce_core.h>

#include <span>

/** A value in [0, percent / 100): n / 10000 / 100 x percent with n uniform in 0 .. 9999, drawn from
    the shared wait-free generator (or the seam's random source). Any thread. */
double randomTolerance (double percent) noexcept;

/** The tolerance (percent) of the first [low, high) pair of ranges that holds the gain; 30 when no
    pair holds it. ranges holds the pairs flat; pair k selects tolerances[k]. Any thread. */
float lookupRangeTolerance (std::span<const float> ranges, std::span<const float> tolerances, float gain) noexcept;

namespace DriftSource
{
    /** A millisecond counter that wraps at 2^32. */
    using Clock = juce::uint32 (*)() noexcept;

    /** A uniform integer in [0, range). */
    using RandomInt = int (*) (int range) noexcept;

    /** The wall clock every drift reads: juce::Time::getMillisecondCounter unless a test set another. */
    juce::uint32 now() noexcept;

    /** Milliseconds from earlier to later, modulo 2^32, so a wrapped counter never stalls the drift. */
    constexpr juce::uint32 elapsed (juce::uint32 earlier, juce::uint32 later) noexcept   { return later - earlier; }

    /** Replaces the clock for the whole process; nullptr restores JUCE's millisecond counter. */
    void setClock (Clock clock) noexcept;

    /** Replaces the generator for the whole process; nullptr restores it. */
    void setRandomSource (RandomInt source) noexcept;

    /** Seeds the shared generator, so that the draws that follow repeat. */
    void seed (juce::int64 seed) noexcept;
}
