#pragma once

// The byte form of a saved state: the magic "VC2!", the 32-bit little-endian length of the XML text,
// the XML text in UTF-8 on one line, and a closing zero byte. Sessions, preset files and the A/B
// slots all hold it.
//
// The reader is strict and self-contained because its input comes from hosts' sessions and from
// files anyone can edit: it never trusts the length field, limits nesting, accepts only well-formed
// UTF-8 and the small XML subset the writer produces (elements, attributes, the XML declaration and
// white space; no text content, comments, DOCTYPE or processing instructions), and never raises a
// JUCE assertion. Any thread; no shared state.

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

namespace StateBlob
{
    /** The tree held by a blob, with whatever root type it names; nothing when the bytes are not a
        well-formed blob (null data, too short, wrong magic, a length that disagrees with the size,
        no closing zero byte, bad UTF-8 or bad XML). */
    std::optional<juce::ValueTree> read (const void* data, size_t size);

    inline std::optional<juce::ValueTree> read (const juce::MemoryBlock& block)
    {
        return read (block.getData(), block.getSize());
    }

    /** The blob of a tree, in the form read() accepts. */
    juce::MemoryBlock write (const juce::ValueTree& tree);

    /** Reads a whole file of at most maxFileSize bytes; nothing when it cannot be read. */
    std::optional<juce::MemoryBlock> readFile (const juce::File& file);

    /** Larger files are not state blobs of this plug-in and are never loaded whole. */
    inline constexpr juce::int64 maxFileSize = 8 * 1024 * 1024;
}
