#pragma once

// What the file system says about one entry: a file, a folder, or nothing usable (missing or not
// stat-able, which listings skip), and whether it is hidden (a name that begins with "."). Any thread.

#include <juce_core/juce_core.h>

namespace FileAttributes
{
    enum class Kind { unusable, file, folder };

    struct Info
    {
        Kind kind = Kind::unusable;
        bool hidden = false;
    };

    Info read (const juce::File& entry);
}
