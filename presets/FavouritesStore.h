#pragma once

// The favourites store: the favourite presets' full paths, one a line, as the "favoritePresets" value
// of a properties file in XML (the layout juce::PropertiesFile writes) in the user's configuration
// folder. It is the user's file: it is read only when it is a regular file of at most maxBytes that
// parses, and a store that exists but cannot be read, parsed or written is never replaced; changes
// are refused until it can be used again. Every change is a read-change-write under an advisory
// lock on the store's folder, so that instances in several processes keep each other's stars.
// Message thread (the preset browser).

#include <juce_core/juce_core.h>

#include <functional>

class FavouritesStore
{
public:
    /** 4 MiB: some 40,000 paths, far beyond any library, and read in a few milliseconds. */
    static constexpr juce::int64 maxBytes = 4 * 1024 * 1024;
    static constexpr const char* key = "favoritePresets";

    enum class Status
    {
        missing,    // no store yet: empty, made by the first change
        usable,
        readOnly,   // read, but the user (or the file's mode) keeps it from being written
        unusable    // exists but is no regular file, too large, unreadable or not a store
    };

    explicit FavouritesStore (const juce::File& storeFile);

    /** Reads the store afresh; the paths of an unusable store are empty. */
    Status reload();
    Status getStatus() const noexcept                 { return status; }
    /** The paths as last read: no empty lines, no exact duplicates (the first stays). */
    const juce::StringArray& getPaths() const noexcept { return paths; }
    const juce::File& getFile() const noexcept         { return file; }

    /** Re-reads the store, lets edit change the paths and writes them back (atomically), all under
        the lock. False, with the store as it was, when it is read-only or unusable or the write
        failed; getPaths() then holds what the store holds. */
    bool change (const std::function<void (juce::StringArray&)>& edit);

    /** What the user is told when a change was refused. */
    juce::String refusalMessage() const;

    /** lines without empty ones and exact duplicates, the first of each kept; linear time. */
    static juce::StringArray cleanPaths (const juce::StringArray& lines);

private:
    juce::File file;
    Status status = Status::missing;
    juce::StringArray paths;
    std::unique_ptr<juce::XmlElement> document;   // the store as read, other values kept on writing
    bool lastWriteFailed = false;

    JUCE_DECLARE_NON_COPYABLE (FavouritesStore)
};
