#include "engine/dsp/Tolerance.h"

#include <atomic>

namespace
{
    std::atomic<DriftSource::Clock> clockOverride { nullptr };
    std::atomic<DriftSource::RandomInt> randomOverride { nullptr };

    // One generator per thread, so the audio chain and the measuring chain never share one.
    juce::Random& threadGenerator() noexcept
    {
        thread_local juce::Random generator;
        return generator;
    }
}

double randomTolerance (double percent) noexcept
{
    constexpr int range = 10000;
    auto* source = randomOverride.load (std::memory_order_acquire);
    auto n = source != nullptr ? source (range) : threadGenerator().nextInt (range);
    n = juce::jlimit (0, range - 1, n);
    return (double) n / 10000.0 / 100.0 * percent;
}

float lookupRangeTolerance (std::span<const float> ranges, std::span<const float> tolerances, float gain) noexcept
{
    for (size_t k = 0; k < tolerances.size() && 2 * k + 1 < ranges.size(); ++k)
        if (ranges[2 * k] <= gain && gain < ranges[2 * k + 1])
            return tolerances[k];

    return 30.0f;
}

namespace DriftSource
{
    juce::uint32 now() noexcept
    {
        if (auto* clock = clockOverride.load (std::memory_order_acquire))
            return clock();

        return juce::Time::getMillisecondCounter();
    }

    void setClock (Clock clock) noexcept               { clockOverride.store (clock, std::memory_order_release); }
    void setRandomSource (RandomInt source) noexcept   { randomOverride.store (source, std::memory_order_release); }
    void seedThisThread (juce::int64 seed) noexcept    { threadGenerator().setSeed (seed); }
}
