/*
 * Locates the preset folder and converts between preset files and their stored names, which are
 * relative to a root, separated by backslashes and without the extension.
 */
#include "platform/PresetPaths.h"

#include "engine/ControlIds.h"
#include "platform/SpecialFolders.h"

namespace PresetPaths
{
    juce::File getPresetRoot()
    {
        return SpecialFolders::getDocumentsFolder()
                   .getChildFile (makerName)
                   .getChildFile (productName)
                   .getChildFile ("Presets");
    }

    juce::String storedNameForFile (const juce::File& root, const juce::File& presetFile)
    {
        if (root == juce::File() || ! presetFile.isAChildOf (root))
            return {};

        auto name = presetFile.getRelativePathFrom (root).replaceCharacter ('/', '\\');

        if (presetFile.hasFileExtension (presetExtension))
            name = name.dropLastCharacters ((int) juce::String (presetExtension).length());

        return name;
    }

    juce::File fileForStoredName (const juce::File& root, const juce::String& storedName)
    {
        if (root == juce::File() || storedName.isEmpty())
            return {};

        juce::StringArray parts;
        parts.addTokens (storedName.replaceCharacter ('/', '\\'), "\\", {});

        auto file = root;

        for (const auto& part : parts)
        {
            // One bad part refuses the whole name: a leading or doubled separator gives an empty
            // part, and ".." would climb out of root.
            if (part.isEmpty() || part == "." || part == ".." || part.containsChar (':')
                || part.containsChar (0))
                return {};

            file = file.getChildFile (part);
        }

        // Appended, not substituted, so a preset called "Pad 1.5" keeps its ".5".
        file = file.getSiblingFile (file.getFileName() + presetExtension);
        // JUCE takes a part starting with "~" as an absolute path, which can leave root, hence
        // this last check.
        return file.isAChildOf (root) ? file : juce::File();
    }
}
