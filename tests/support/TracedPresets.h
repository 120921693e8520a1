#pragma once

// Preset blobs that name where they were first written, so that a test can trace every copy and
// move of a preset file by its bytes.

#include "engine/StateBlob.h"

#include <juce_core/juce_core.h>

inline juce::MemoryBlock presetBytes (const juce::String& origin)
{
    juce::ValueTree tree { "K580" };
    tree.setProperty ("origin", origin, nullptr);
    return StateBlob::write (tree);
}

/** The origin a preset file's bytes name, "missing" or "unreadable". */
inline juce::String originOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return "missing";
    const auto tree = StateBlob::read (bytes);
    return tree.has_value() ? tree->getProperty ("origin").toString() : "unreadable";
}
