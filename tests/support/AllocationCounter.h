#pragma once

// Counts heap allocations made by the calling thread while a scope is active. The test binary that
// includes AllocationCounter.cpp replaces the global operator new to do the counting.

#include <cstddef>

namespace testing_support
{
    class ScopedAllocationCounter
    {
    public:
        ScopedAllocationCounter();
        ~ScopedAllocationCounter();

        std::size_t count() const noexcept;

    private:
        std::size_t startCount;
        bool wasCounting;
    };
}
