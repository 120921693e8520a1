#pragma once

// A small tmpfs mounted on an empty folder for one test, so that a folder inside the preset root lies
// on another file system. Needs the right to mount (tests run as root here); ok() is false otherwise
// and the test skips. Unmounted (lazily, so an open handle cannot keep it) when the object goes.

#include <juce_core/juce_core.h>

#include <sys/mount.h>

class ScopedTmpfs
{
public:
    ScopedTmpfs (const juce::File& mountPoint, const char* size)
        : folder (mountPoint)
    {
        if (! folder.createDirectory().wasOk())
            return;

        const auto options = juce::String ("size=") + size + ",mode=0755";
        mounted = ::mount ("k580-test", folder.getFullPathName().toRawUTF8(), "tmpfs",
                           MS_NOSUID | MS_NODEV, options.toRawUTF8()) == 0;
    }

    ~ScopedTmpfs()
    {
        if (mounted)
            ::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH);
    }

    bool ok() const noexcept  { return mounted; }

private:
    juce::File folder;
    bool mounted = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedTmpfs)
};
