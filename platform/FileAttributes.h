#pragma once

// What the file system says about one entry: a file, a folder, or nothing usable (missing or not
// stat-able, which listings skip), whether it is hidden (a name that begins with "."), whether it
// is read-only and whether the entry itself is a symbolic link (kind is then what the link leads
// to). Any thread.

#include <juce_core/juce_core.h>

namespace FileAttributes
{
    enum class Kind { unusable, file, folder };

    struct Info
    {
        Kind kind = Kind::unusable;
        bool hidden = false;
        bool readOnly = false;   // no write permission bit set, or none for this user
        bool link = false;       // the entry itself is a symbolic link
    };

    Info read (const juce::File& entry);

    enum class ReadOutcome { read, missing, unusable };

    /** Reads file when it is a regular file (links followed) of at most maxBytes that this user can
        read; unusable for anything else (a folder, a FIFO or device, too large, no permission).
        Never blocks on a FIFO. */
    ReadOutcome readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes);

    /** entry with every link resolved (realpath); an empty File when it cannot be resolved. */
    juce::File resolved (const juce::File& entry);

    /** folder's entry called name, joined as plain text: never JUCE's shortcuts ("~name" as a home
        folder, "/name" as an absolute path). An empty File unless name is one component ("", ".",
        "..", "/" and NUL refused) whose result lies directly in folder. */
    juce::File childNamed (const juce::File& folder, const juce::String& name);
}
