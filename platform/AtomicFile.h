#pragma once

// Checked, atomic replacement of a whole file: the bytes go to a hidden temporary file in the same
// folder, are flushed to disk, and the temporary file is then renamed over the target. A failure at
// any step (full disk, file-size limit, read-only folder, a path component that is a file) removes
// the temporary file, leaves the target byte for byte as it was, and is returned as a failed Result.
// Message thread (preset and Default preset writes); never the audio thread.

#include <juce_core/juce_core.h>

#include <optional>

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

    /** Publishes data under target only while no entry has that name: the final step is a rename
        that never replaces, so a name another process took since it was found free is kept, and
        nameTaken is then set. */
    juce::Result writeNew (const juce::File& target, const juce::MemoryBlock& data, bool& nameTaken);

    /** Which file an entry is, and in what version: changes when the file is replaced or written. */
    struct Identity
    {
        juce::uint64 device = 0, inode = 0;
        juce::int64 size = -1, modifiedNs = 0;
        bool operator== (const Identity& other) const noexcept;
    };

    /** The identity of a regular file that is no link; an empty optional otherwise. */
    std::optional<Identity> identityOf (const juce::File& file);

    /** Replaces target only when it is still the regular file (no link) that expected describes,
        so that a rewrite never lands on a file another writer replaced, renamed or made a link. */
    juce::Result replaceUnchanged (const juce::File& target, const juce::MemoryBlock& data, const Identity& expected);
}
