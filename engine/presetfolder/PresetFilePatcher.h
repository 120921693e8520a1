#pragma once

// Settings kept in preset files: reads and patches the root's Default preset, and patches every
// preset that holds settings of a type. A file is rewritten (atomically) only when its bytes change;
// files that are not presets of this plug-in are left alone. Message thread, synchronous file access.

#include "engine/presetfolder/PresetFolder.h"

class PresetFilePatcher
{
public:
    explicit PresetFilePatcher (const PresetFolder& presetFolder) noexcept : folder (presetFolder) {}

    /** The value stored for id in the root's Default preset, or the string "InvalidTree". */
    juce::var getDefaultPresetValue (const juce::String& id, const juce::String& type) const;

    /** Patches the root's Default preset; false when it is missing, unreadable or not rewritten. */
    bool setDefaultPresetValue (const juce::var& value, const juce::String& id, const juce::String& type) const;

    /** Patches every preset that holds settings of that type; false when any rewrite failed. */
    bool setValueInAllPresets (const juce::var& value, const juce::String& id, const juce::String& type,
                               const juce::var& initial) const;

private:
    const PresetFolder& folder;
};
