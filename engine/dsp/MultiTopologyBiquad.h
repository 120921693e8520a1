#pragma once

// One second-order peaking section (transposed direct form II) with a prescribed gain at the
// Nyquist frequency, so a bell keeps its shape near half the sample rate. Owned by DualBiquad and
// used only on the thread that runs the chain, which also recomputes its coefficients.

#include <juce_dsp/juce_dsp.h>

#include <vector>

class MultiTopologyBiquad
{
public:
    MultiTopologyBiquad();

    /** Prepare thread: stores the rate, sizes and clears the state, sets the frequency limits
        (rate / 24576 .. rate / 2.125) and recomputes the coefficients. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears the state of every channel. */
    void reset() noexcept;

    /** Chain thread: frequency in Hz (limited to the section's limits), relative bandwidth (1 / Q)
        and linear peak gain. Recomputes the coefficients once when any of them changed. */
    void setParameters (double frequency, double relativeBandwidth, double gain) noexcept;

    /** Recomputes b0 b1 b2 a1 a2 from the stored frequency, bandwidth and gain. */
    void updateCoefficients() noexcept;

    /** Audio thread: one sample of one channel (0 .. prepared channels - 1). */
    double processSample (int channel, double x) noexcept;

    /** Audio thread: one channel's samples in place, then flushes tiny and non-finite state. */
    void process (double* samples, int numSamples, int channel) noexcept;

    /** Audio thread: `left` runs channel 0 of its state over l, `right` channel 1 of its state over r,
        the two in step (the same values as a process call on each). */
    static void processStereo (MultiTopologyBiquad& left, MultiTopologyBiquad& right,
                               double* l, double* r, int numSamples) noexcept;

    double getFrequency() const noexcept          { return frequency; }
    double getRelativeBandwidth() const noexcept  { return bandwidth; }
    double getGain() const noexcept               { return gain; }
    double getLowerLimit() const noexcept         { return lowerLimit; }
    double getUpperLimit() const noexcept         { return upperLimit; }

    struct Coefficients { double b0 = 1, b1 = 0, b2 = 0, minusA1 = 0, minusA2 = 0; };
    const Coefficients& getCoefficients() const noexcept   { return coefficients; }

private:
    void flushState() noexcept;

    double sampleRate = 44100.0;
    std::vector<double> s1, s2;
    Coefficients coefficients;
    double lowerLimit = 20.0, upperLimit = 20000.0;
    double frequency = 20.0, bandwidth = 0.5, gain = 1.0;
    double radiansPerHertz = juce::MathConstants<double>::twoPi / 44100.0;
};
