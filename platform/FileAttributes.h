#pragma once

// What the file system says about one entry: a file, a folder, or nothing usable (missing or not
// stat-able, which listings skip), whether it is hidden (a name that begins with ".") and whether it
// is read-only. Any thread.

#include <juce_core/juce_core.h>

namespace FileAttributes
{
    enum class Kind { unusable, file, folder };

    struct Info
    {
        Kind kind = Kind::unusable;
        bool hidden = false;
        bool readOnly = false;   // no write permission bit set, or none for this user
    };

    Info read (const juce::File& entry);
}
