#pragma once

// Names typed by the user for presets and folders, turned into entries of a chosen folder and
// never anything else: cleaned of characters a file name cannot hold, capped to what the file
// system takes, with the preset extension appended (a dot inside the name stays part of it). The
// result always lies directly in the folder meant. Message thread (the preset browser).

#include <juce_core/juce_core.h>

namespace PresetNames
{
    /** The longest file name, in bytes, that the file systems take. */
    inline constexpr int maxFileNameBytes = 255;

    /** The typed text made usable as a name: trimmed, without control characters, without
        "\"#@,;:<>*^|?\\/", without trailing dots, without leading dots, spaces and "~", and short
        enough to take the preset extension. Empty when nothing usable is left. */
    juce::String makeLegal (const juce::String& typed);

    /** The preset file called cleanName in folder (extension appended), or an empty File when the
        name is not one usable component. */
    juce::File presetFileIn (const juce::File& folder, const juce::String& cleanName);

    /** The entry called cleanName in folder, without extension (a folder), or an empty File. */
    juce::File entryIn (const juce::File& folder, const juce::String& cleanName);

    /** cleanName's preset file when free, else "cleanName (2)", "(3)" and so on: the first that no
        entry of folder uses (the base is shortened when a number would not fit). */
    juce::File firstFreePresetFile (const juce::File& folder, const juce::String& cleanName);

    /** "Default" in any letter case: the name kept for the Default preset. */
    bool isDefaultName (const juce::String& name);

    /** text shortened, by whole characters, to at most maxBytes bytes of UTF-8. */
    juce::String limitBytes (const juce::String& text, int maxBytes);
}
