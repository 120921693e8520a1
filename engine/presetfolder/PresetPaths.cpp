#include "engine/presetfolder/PresetPaths.h"

#include "engine/ControlIds.h"
#include "platform/FileAttributes.h"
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
            // "~" first never comes from this program's names, which strip it.
            if (part.isEmpty() || part == "." || part == ".." || part.containsChar (':') || part.startsWithChar ('~')
                || part.containsChar (0))
                return {};

            file = childOf (file, part);

            if (file == juce::File())
                return {};
        }

        file = childOf (file.getParentDirectory(), file.getFileName() + presetExtension);
        return file != juce::File() && file.isAChildOf (root) ? file : juce::File();
    }

    juce::File childOf (const juce::File& folder, const juce::String& name)
    {
        return FileAttributes::childNamed (folder, name);
    }

    juce::File getFavouritesStoreFile()
    {
        return SpecialFolders::getConfigFolder()
                   .getChildFile (makerName)
                   .getChildFile (juce::String (productName) + "_Presets.settings");
    }
}
