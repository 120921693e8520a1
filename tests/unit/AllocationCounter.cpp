// Replaces the global allocation functions of the unit-test binary, so that tests can assert that
// the audio path allocates nothing.

#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace testing_support::allocationCounting
{
    // One flag and one count per thread, so that allocations made meanwhile by other threads do
    // not enter a test's result.
    thread_local bool counting = false;
    thread_local std::size_t calls = 0;

    bool isAvailable() noexcept  { return true; }
}

namespace
{
    using testing_support::allocationCounting::counting;
    using testing_support::allocationCounting::calls;

    // The call is counted before the memory is asked for, so a failed allocation counts too.
    void* allocate (std::size_t size)
    {
        if (counting)
            ++calls;

        // malloc (0) may return null, which would pass for a failure here, while operator new owes
        // its caller a pointer even for zero bytes.
        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        if (counting)
            ++calls;

        const auto a = (std::size_t) alignment;
        // aligned_alloc takes sizes that are multiples of the alignment, so the size is rounded
        // up: 100 bytes at alignment 64 become (163 / 64) * 64 = 128.
        if (auto* p = std::aligned_alloc (a, ((size + a - 1) / a) * a))
            return p;

        throw std::bad_alloc();
    }
}

void* operator new (std::size_t size)                                   { return allocate (size); }
void* operator new[] (std::size_t size)                                 { return allocate (size); }
// Goes through the throwing path, so these calls are counted as well, and turns the exception into
// the null its callers expect.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept   { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t a)               { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)             { return allocateAligned (size, a); }
// Memory from malloc and from aligned_alloc is both given back with free, so all forms of delete
// are alike. Releases are not counted.
void operator delete (void* p) noexcept                                 { std::free (p); }
void operator delete[] (void* p) noexcept                               { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                    { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                  { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept               { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept             { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept  { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
