#pragma once

// Checked, atomic replacement of a whole file: the bytes go to a hidden temporary file in the same
// folder, are flushed to disk, and the temporary file is then renamed over the target. A failure at
// any step (full disk, file-size limit, read-only folder, a path component that is a file) removes
// the temporary file, leaves the target byte for byte as it was, and is returned as a failed Result.
// Message thread (preset and Default preset writes); never the audio thread.

#include <juce_core/juce_core.h>

namespace AtomicFile
{
    /** Writes all size bytes to the open file fd, through short writes and interrupted calls; on
        failure error holds the reason (ENOSPC for a write that takes nothing). */
    bool writeAll (int fd, const void* data, size_t size, int& error);

    /** Replaces target with exactly size bytes of data. The target's folder must exist. */
    juce::Result write (const juce::File& target, const void* data, size_t size);

    inline juce::Result write (const juce::File& target, const juce::MemoryBlock& data)
    {
        return write (target, data.getData(), data.getSize());
    }
}
