#include "engine/dsp/DryOversamplingTwin.h"

#include <cmath>
#include <vector>

namespace
{
    int impulsePeak (int exponent, int numPairs)
    {
        // Well past the pairs' main lobe (under 20 samples at every exponent).
        constexpr int length = 256;
        std::vector<std::unique_ptr<juce::dsp::Oversampling<double>>> chain;
        for (int p = 0; p < numPairs; ++p)
        {
            chain.push_back (DryOversamplingTwin::makeOversampler (exponent));
            chain.back()->initProcessing ((size_t) length);
        }

        juce::AudioBuffer<double> impulse (1, length);
        impulse.clear();
        impulse.setSample (0, 0, 1.0);
        juce::dsp::AudioBlock<double> block (impulse);

        for (auto& os : chain)
        {
            os->processSamplesUp (block);
            os->processSamplesDown (block);
        }

        int peak = 0;
        for (int i = 1; i < length; ++i)
            if (std::abs (impulse.getSample (0, i)) > std::abs (impulse.getSample (0, peak)))
                peak = i;

        return peak;
    }
}

std::unique_ptr<juce::dsp::Oversampling<double>> DryOversamplingTwin::makeOversampler (int exponent)
{
    // Built for two channels once: a mono chain uses the first channel.
    return std::make_unique<juce::dsp::Oversampling<double>> (
        2, (size_t) exponent, juce::dsp::Oversampling<double>::filterHalfBandPolyphaseIIR, true, false);
}

DryOversamplingTwin::DryOversamplingTwin()
{
    for (int e = 0; e < numExponents; ++e)
    {
        for (auto& os : pairs[(size_t) e])
        {
            os = makeOversampler (e);
            os->reset();
        }

        for (int p = 1; p <= maxPairs; ++p)
            delays[(size_t) e][(size_t) p] = e == 0 ? 0 : impulsePeak (e, p);
    }
}

void DryOversamplingTwin::prepare (int blockSize)
{
    for (auto& bank : pairs)
        for (auto& os : bank)
            os->initProcessing ((size_t) juce::jmax (1, blockSize));

    reset();
}

void DryOversamplingTwin::reset() noexcept
{
    for (auto& bank : pairs)
        for (auto& os : bank)
            os->reset();

    running = false;
}

void DryOversamplingTwin::process (juce::AudioBuffer<double>& block, int exponent, int numPairs) noexcept
{
    exponent = juce::jlimit (0, numExponents - 1, exponent);
    numPairs = exponent == 0 ? 0 : juce::jlimit (0, maxPairs, numPairs);

    if (! running || exponent != runningExponent || numPairs != runningPairs)
    {
        // A pair joining now has nothing of the blocks before: it starts from silence.
        for (auto& os : pairs[(size_t) exponent])
            os->reset();

        running = true;
        runningExponent = exponent;
        runningPairs = numPairs;
    }

    juce::dsp::AudioBlock<double> base (block);

    for (int p = 0; p < numPairs; ++p)
    {
        auto& os = *pairs[(size_t) exponent][(size_t) p];
        os.processSamplesUp (base);
        os.processSamplesDown (base);
    }
}

int DryOversamplingTwin::delayOf (int exponent, int numPairs) const noexcept
{
    if (exponent < 0 || exponent >= numExponents || numPairs < 0 || numPairs > maxPairs)
        return 0;

    return delays[(size_t) exponent][(size_t) numPairs];
}
