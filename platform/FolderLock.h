#pragma once

// An advisory lock (flock) held on a folder or a file for the life of the object, so that a
// read-change-write of what it guards is never interleaved with another one, whether the other runs
// in this process (another thread or instance) or in another process. It creates nothing: a folder is
// locked through a descriptor of its own. Blocking; any thread but the audio thread.

#include <juce_core/juce_core.h>

class FolderLock
{
public:
    /** Takes the lock on entry (a folder or a regular file); locked() is false when it cannot be
        opened, which callers treat as an unusable entry. */
    explicit FolderLock (const juce::File& entry);
    ~FolderLock();

    bool locked() const noexcept  { return fd >= 0; }

private:
    int fd = -1;

    FolderLock (const FolderLock&) = delete;
    FolderLock& operator= (const FolderLock&) = delete;
};
