#pragma once

// Counts heap allocations made by the calling thread while a scope is active. The unit-test binary
// (unit/AllocationCounter.cpp) replaces the global operator new to do the counting; the host-test
// binary (support/InterposedAllocator.cpp) replaces malloc and free as well, for the loaded module.

#include <cstddef>

namespace testing_support
{
    class ScopedAllocationCounter
    {
    public:
        ScopedAllocationCounter();
        ~ScopedAllocationCounter();

        std::size_t count() const noexcept;

        /** False where the binary's allocator could not be replaced (under a sanitizer). */
        static bool canCount() noexcept;

    private:
        std::size_t startCount;
        bool wasCounting;
    };
}
