#pragma once

// Where presets live and how a preset file is named in the saved state. The stored name is the
// file's path below the preset root with backslashes between folder names and no extension
// ("Default", "Sub\\Name") on every platform, so sessions and presets move between machines.
// Every caller computes the root and converts names here. Any thread.

#include <juce_core/juce_core.h>

namespace PresetPaths
{
    /** <documents>/Veltronic/K580 Morvid/Presets. */
    juce::File getPresetRoot();

    /** The stored name of a preset file below root; empty when the file does not lie below root. */
    juce::String storedNameForFile (const juce::File& root, const juce::File& presetFile);

    /** The preset file a stored name refers to, or an empty File when the name is empty or would
        leave the root (absolute paths, "." or ".." components, empty components). Each component
        is taken literally (":" and a leading "~" included). When no file has the usual extension,
        an existing file with the same name and the extension in another letter case is the one. */
    juce::File fileForStoredName (const juce::File& root, const juce::String& storedName);

    /** folder's file called base plus the preset extension in any letter case, or an empty File. */
    juce::File findExtensionVariant (const juce::File& folder, const juce::String& base);

    /** folder's entry called name, built without JUCE's shortcuts for names that begin with "~" or
        "/"; an empty File unless name is one plain component ("", ".", "..", "/" and NUL refused)
        whose result lies directly in folder. */
    juce::File childOf (const juce::File& folder, const juce::String& name);

    /** The favourites store: <configuration folder>/Veltronic/K580 Morvid_Presets.settings. */
    juce::File getFavouritesStoreFile();
}
