/*
 * Gives a signal the same filtering as one or two oversampler pairs with nothing inside, by
 * convolving it with their measured impulse response. The constructor measures a response for each
 * exponent and pair count, and prepare sizes the history from the longest one. process puts the
 * block behind the last taps - 1 input samples, convolves, and keeps the newest taps - 1 for the
 * next block. The running flag tells whether that history still belongs to the signal; clearing it
 * makes the next active block start from zeros.
 */
#include "engine/dsp/DryOversamplingTwin.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    constexpr double negligible = 1.0e-10;

    std::vector<double> pairResponse (int exponent, int numPairs)
    {
        constexpr int length = 2048;   // far past the decay below `negligible` at every exponent
        std::vector<std::unique_ptr<HalfBandOversampler>> chain;
        for (int p = 0; p < numPairs; ++p)
        {
            chain.push_back (DryOversamplingTwin::makeOversampler (exponent));
            chain.back()->initProcessing ((size_t) length);
        }

        juce::AudioBuffer<double> impulse (1, length);
        impulse.clear();
        impulse.setSample (0, 0, 1.0);
        juce::dsp::AudioBlock<double> block (impulse);

        // The pairs run in series on the same block: each takes the output of the one before, so
        // the impulse collects the response of the whole chain.
        for (auto& os : chain)
        {
            os->processSamplesUp (block);
            os->processSamplesDown (block);
        }

        // The cut falls after the last sample above the threshold, not at the first one below it,
        // because the response may pass through zero and rise again. With no such sample one tap
        // remains.
        int last = 0;
        for (int i = 0; i < length; ++i)
            if (std::abs (impulse.getSample (0, i)) > negligible)
                last = i;

        const auto* h = impulse.getReadPointer (0);
        return { h, h + last + 1 };
    }
}

std::unique_ptr<HalfBandOversampler> DryOversamplingTwin::makeOversampler (int exponent)
{
    // For two channels: a mono chain uses the first.
    return std::make_unique<HalfBandOversampler> (exponent);
}

DryOversamplingTwin::DryOversamplingTwin()
{
    for (int e = 0; e < numExponents; ++e)
        for (int p = 0; p <= maxPairs; ++p)
        {
            // Exponent 0 or no pairs is the identity: a single tap of 1, with a delay of 0.
            const auto h = e == 0 || p == 0 ? std::vector<double> { 1.0 } : pairResponse (e, p);
            reversedResponses[(size_t) e][(size_t) p] = { h.rbegin(), h.rend() };
            delays[(size_t) e][(size_t) p] = (int) (std::max_element (h.begin(), h.end(),
                                                                      [] (double a, double b) { return std::abs (a) < std::abs (b); })
                                                    - h.begin());
            longestResponse = juce::jmax (longestResponse, (int) h.size());
        }
}

void DryOversamplingTwin::prepare (int blockSize)
{
    // Room for the longest response's past plus one block: 400 taps and 512 samples need 399 + 512
    // = 911 values.
    for (auto& h : history)
        h.assign ((size_t) (longestResponse - 1 + juce::jmax (1, blockSize)), 0.0);

    reset();
}

void DryOversamplingTwin::reset() noexcept
{
    running = false;
}

// Cloned for AVX2 where the processor has it: the same operations in the same order on each output,
// so the values do not depend on the clone.
__attribute__ ((target_clones ("avx2", "default")))
void DryOversamplingTwin::convolve (const double* history, const double* kernel, int taps, double* out, int n) noexcept
{
    // No helper functions in here: one compiled for the default target would pass the vectors of the
    // AVX2 clone in the wrong registers.
    using V = double __attribute__ ((vector_size (32)));
    int i = 0;

    // Sixteen outputs at a time, four in each vector; for n = 100 this loop makes 96 and the
    // scalar loop the last 4.
    for (; i + 16 <= n; i += 16)
    {
        V a0 {}, a1 {}, a2 {}, a3 {};
        const auto* x = history + i;

        for (int j = 0; j < taps; ++j)
        {
            const V h = { kernel[j], kernel[j], kernel[j], kernel[j] };
            V x0, x1, x2, x3;
            // memcpy because x + j need not be aligned to 32 bytes.
            std::memcpy (&x0, x + j, sizeof (V));
            std::memcpy (&x1, x + j + 4, sizeof (V));
            std::memcpy (&x2, x + j + 8, sizeof (V));
            std::memcpy (&x3, x + j + 12, sizeof (V));
            a0 += h * x0;
            a1 += h * x1;
            a2 += h * x2;
            a3 += h * x3;
        }

        std::memcpy (out + i, &a0, sizeof (V));
        std::memcpy (out + i + 4, &a1, sizeof (V));
        std::memcpy (out + i + 8, &a2, sizeof (V));
        std::memcpy (out + i + 12, &a3, sizeof (V));
    }

    for (; i < n; ++i)
    {
        double a = 0.0;
        for (int j = 0; j < taps; ++j)
            a += kernel[j] * history[i + j];
        out[i] = a;
    }
}

void DryOversamplingTwin::process (juce::AudioBuffer<double>& block, int exponent, int numPairs) noexcept
{
    exponent = juce::jlimit (0, numExponents - 1, exponent);
    numPairs = exponent == 0 ? 0 : juce::jlimit (0, maxPairs, numPairs);

    if (numPairs == 0)
    {
        running = false;
        return;
    }

    const auto& kernel = reversedResponses[(size_t) exponent][(size_t) numPairs];
    const auto taps = (int) kernel.size();
    const auto numChannels = juce::jmin (block.getNumChannels(), maxChannels);
    const auto numSamples = block.getNumSamples();

    if (numSamples + taps - 1 > (int) history[0].size())
        return;   // longer than prepared: never from the chain, which runs in prepared-size pieces

    if (! running || exponent != runningExponent || numPairs != runningPairs)
    {
        // The pairs joining now have nothing of the blocks before: they start from silence.
        for (auto& h : history)
            std::fill (h.begin(), h.begin() + (taps - 1), 0.0);

        running = true;
        runningExponent = exponent;
        runningPairs = numPairs;
    }

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* past = history[(size_t) ch].data();
        auto* samples = block.getWritePointer (ch);

        // The kernel is reversed, so its last tap, h[0], meets the newest sample at past[i + taps
        // - 1]. Convolving from this copy lets the output overwrite the input.
        std::copy (samples, samples + numSamples, past + taps - 1);
        convolve (past, kernel.data(), taps, samples, numSamples);
        // With blocks shorter than taps - 1 the two ranges overlap; the copy runs forwards to a
        // lower place, so no value is overwritten before it is read.
        std::copy (past + numSamples, past + numSamples + taps - 1, past);
    }
}

int DryOversamplingTwin::delayOf (int exponent, int numPairs) const noexcept
{
    if (exponent < 0 || exponent >= numExponents || numPairs < 0 || numPairs > maxPairs)
        return 0;

    return exponent == 0 || numPairs == 0 ? 0 : delays[(size_t) exponent][(size_t) numPairs];
}
