#pragma once

// The wall clock the drift of component tolerances is paced by: a millisecond counter that wraps at
// 2^32 and never runs backwards. Real-time safe (no lock, no system call beyond the vDSO clock).

#include <juce_core/juce_core.h>

namespace PlatformClock
{
    inline juce::uint32 millisecondCounter() noexcept
    {
        return juce::Time::getMillisecondCounter();
    }
}
