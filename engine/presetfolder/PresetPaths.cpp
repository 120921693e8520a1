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

        // Each part becomes one literal component (childOf), so ":" and a leading "~" are as safe as
        // any other character: folders and presets made elsewhere may carry them.
        for (const auto& part : parts)
        {
            if (part.isEmpty() || part == "." || part == ".." || part.containsChar (0))
                return {};

            file = childOf (file, part);

            if (file == juce::File())
                return {};
        }

        const auto folder = file.getParentDirectory();
        const auto base = file.getFileName();
        file = childOf (folder, base + presetExtension);

        if (file == juce::File() || ! file.isAChildOf (root))
            return {};

        // The list also shows presets whose extension differs in letter case; the stored name drops
        // the extension, so the file it was made from is the one with the same name and any case
        // of the extension (the usual spelling first).
        if (! file.exists() && ! file.isSymbolicLink())
            if (const auto other = findExtensionVariant (folder, base); other != juce::File())
                return other;

        return file;
    }

    juce::File findExtensionVariant (const juce::File& folder, const juce::String& base)
    {
        const auto wanted = base + presetExtension;
        juce::StringArray found;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        {
            const auto name = entry.getFile().getFileName();

            if (name.length() == wanted.length() && name.startsWith (base) && name.equalsIgnoreCase (wanted))
                found.add (name);
        }

        if (found.isEmpty())
            return {};

        // Several spellings: the same one every time.
        found.sort (false);
        return childOf (folder, found[0]);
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
