#pragma once

// Which oversamplers run and at which exponent, and the latency that follows: decided together, by
// the chain's updateOversampling under its oversampling lock, wherever a switch that matters changes
// (OS, Hammer, bypass, tremor or Voicing enabled), so that the audio and the latency the host
// compensates always agree. Read lock-free by any thread.

#include <atomic>

class OversamplingPlan
{
public:
    /** The exponent for a rate: x4 below 88.2 kHz, x2 up to 96 kHz, none above or with OS off. */
    static int exponentFor (bool oversamplingOn, double sampleRate) noexcept
    {
        if (oversamplingOn && sampleRate < 88200.0)   return 2;
        if (oversamplingOn && sampleRate <= 96000.0)  return 1;
        return 0;
    }

    int exponent() const noexcept           { return chosenExponent.load(); }
    bool inputRuns() const noexcept         { return inputOversamplerRuns.load(); }
    bool hammerRuns() const noexcept        { return hammerOversamplerRuns.load(); }
    /** Oversampler pairs in the wet path, which the dry copy passes as well. */
    int pairs() const noexcept              { return (inputRuns() ? 1 : 0) + (hammerRuns() ? 1 : 0); }
    int latencySamples() const noexcept     { return latency.load(); }

    /** Returns whether the exponent changed (its oversamplers then start from silence). */
    bool setExponent (int e) noexcept       { return chosenExponent.exchange (e) != e; }
    void setRunning (bool input, bool hammer, int latencyInSamples) noexcept
    {
        inputOversamplerRuns = input;
        hammerOversamplerRuns = hammer;
        latency = latencyInSamples;
    }

private:
    std::atomic<int> chosenExponent { 0 }, latency { 0 };
    std::atomic<bool> inputOversamplerRuns { false }, hammerOversamplerRuns { false };
};
