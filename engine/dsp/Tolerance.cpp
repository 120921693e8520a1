#include "engine/dsp/Tolerance.h"

#include "platform/Clock.h"

#include <atomic>

namespace
{
    std::atomic<DriftSource::Clock> clockOverride { nullptr };
    std::atomic<DriftSource::RandomInt> randomOverride { nullptr };

    // One wait-free generator for every thread: each draw takes its own step of a shared counter and
    // mixes it (splitmix64), so concurrent draws never race and nothing is created per thread (a
    // thread_local in a plug-in module would allocate on the audio thread's first draw).
    std::atomic<juce::uint64> generatorState { (juce::uint64) juce::Time::currentTimeMillis() * 0x9e3779b97f4a7c15ull };

    int nextInt (int range) noexcept
    {
        auto z = generatorState.fetch_add (0x9e3779b97f4a7c15ull, std::memory_order_relaxed) + 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        return (int) (((z >> 32) * (juce::uint64) range) >> 32);
    }
}

double randomTolerance (double percent) noexcept
{
    constexpr int range = 10000;
    auto* source = randomOverride.load (std::memory_order_acquire);
    auto n = source != nullptr ? source (range) : nextInt (range);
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

        return PlatformClock::millisecondCounter();
    }

    void setClock (Clock clock) noexcept               { clockOverride.store (clock, std::memory_order_release); }
    void setRandomSource (RandomInt source) noexcept   { randomOverride.store (source, std::memory_order_release); }
    void seed (juce::int64 seed) noexcept              { generatorState.store ((juce::uint64) seed, std::memory_order_relaxed); }
}
