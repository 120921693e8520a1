#pragma once

// Counts heap allocations made by the calling thread while a scope is active. The unit-test binary
// (unit/AllocationCounter.cpp) replaces the global operator new to do the counting; the host-test
// binary (support/InterposedAllocator.cpp) replaces malloc and free as well, for the loaded module.

#include <cstddef>

namespace testing_support
{
    namespace allocationCounting
    {
        /** The calling thread's state, defined by the binary's replacement allocator (constant-
            initialised, so that reading it allocates nothing). */
        extern thread_local bool counting;
        extern thread_local std::size_t calls;

        /** False where the binary's allocator could not be replaced (under a sanitizer). */
        bool isAvailable() noexcept;
    }

    class ScopedAllocationCounter
    {
    public:
        ScopedAllocationCounter() noexcept
            : startCount (allocationCounting::calls), wasCounting (allocationCounting::counting)
        {
            allocationCounting::counting = true;
        }

        ~ScopedAllocationCounter()                     { allocationCounting::counting = wasCounting; }

        std::size_t count() const noexcept             { return allocationCounting::calls - startCount; }

        static bool canCount() noexcept                { return allocationCounting::isAvailable(); }

    private:
        std::size_t startCount;
        bool wasCounting;
    };
}
