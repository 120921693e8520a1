#pragma once

// Hands memory that the heap keeps after a burst of large, short-lived allocations (the decoders'
// buffers on worker threads, each with an arena of its own) back to the operating system. Any
// thread; a no-op where the C library offers no such call.

#if defined(__GLIBC__)
 #include <malloc.h>
#endif

namespace HeapTrim
{
    inline void releaseUnusedHeap() noexcept
    {
       #if defined(__GLIBC__)
        ::malloc_trim (0);
       #endif
    }
}
