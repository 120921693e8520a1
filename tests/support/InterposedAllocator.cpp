// The allocator of the host-test binary: malloc, calloc, realloc, free, the aligned forms and the
// global operator new and delete, all counting the calls of the thread that has a counter open. The
// binary exports them (ENABLE_EXPORTS), so the dynamic linker binds the loaded VST3 module's calls,
// JUCE's copy inside it included, to these rather than to the C library's. The memory itself comes
// from glibc's own entry points.
//
// A sanitizer brings an allocator of its own; under one, nothing is replaced and counters report
// that they cannot count.

#include "support/AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
 #define K580_REPLACE_ALLOCATOR 0
#else
 #define K580_REPLACE_ALLOCATOR 1
#endif

namespace testing_support::allocationCounting
{
    thread_local bool counting = false;
    thread_local std::size_t calls = 0;

    bool isAvailable() noexcept  { return K580_REPLACE_ALLOCATOR != 0; }
}

namespace
{
    using testing_support::allocationCounting::counting;
    using testing_support::allocationCounting::calls;

    inline void noteCall() noexcept
    {
        if (counting)
            ++calls;
    }
}

#if K580_REPLACE_ALLOCATOR
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void  __libc_free (void*);

    #define K580_EXPORT __attribute__ ((visibility ("default")))

    K580_EXPORT void* malloc (std::size_t size)                       { noteCall(); return __libc_malloc (size); }
    K580_EXPORT void* calloc (std::size_t count, std::size_t size)    { noteCall(); return __libc_calloc (count, size); }
    K580_EXPORT void* realloc (void* p, std::size_t size)             { noteCall(); return __libc_realloc (p, size); }
    K580_EXPORT void* memalign (std::size_t alignment, std::size_t size) { noteCall(); return __libc_memalign (alignment, size); }
    K580_EXPORT void* aligned_alloc (std::size_t alignment, std::size_t size) { noteCall(); return __libc_memalign (alignment, size); }

    K580_EXPORT int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        noteCall();

        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        auto* p = __libc_memalign (alignment, size);
        if (p == nullptr)
            return ENOMEM;

        *result = p;
        return 0;
    }

    K580_EXPORT void free (void* p)
    {
        if (p != nullptr)
            noteCall();

        __libc_free (p);
    }
}

namespace
{
    void* allocate (std::size_t size)
    {
        noteCall();

        if (auto* p = __libc_malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        noteCall();

        if (auto* p = __libc_memalign ((std::size_t) alignment, size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void release (void* p) noexcept
    {
        if (p != nullptr)
            noteCall();

        __libc_free (p);
    }
}

K580_EXPORT void* operator new (std::size_t size)                                   { return allocate (size); }
K580_EXPORT void* operator new[] (std::size_t size)                                 { return allocate (size); }
K580_EXPORT void* operator new (std::size_t size, const std::nothrow_t&) noexcept   { try { return allocate (size); } catch (...) { return nullptr; } }
K580_EXPORT void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
K580_EXPORT void* operator new (std::size_t size, std::align_val_t a)               { return allocateAligned (size, a); }
K580_EXPORT void* operator new[] (std::size_t size, std::align_val_t a)             { return allocateAligned (size, a); }
K580_EXPORT void operator delete (void* p) noexcept                                 { release (p); }
K580_EXPORT void operator delete[] (void* p) noexcept                               { release (p); }
K580_EXPORT void operator delete (void* p, std::size_t) noexcept                    { release (p); }
K580_EXPORT void operator delete[] (void* p, std::size_t) noexcept                  { release (p); }
K580_EXPORT void operator delete (void* p, std::align_val_t) noexcept               { release (p); }
K580_EXPORT void operator delete[] (void* p, std::align_val_t) noexcept             { release (p); }
K580_EXPORT void operator delete (void* p, std::size_t, std::align_val_t) noexcept  { release (p); }
K580_EXPORT void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
#endif
