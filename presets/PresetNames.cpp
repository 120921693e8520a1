/*
 * Turns text typed by the user into names and entries for presets and folders. makeLegal cleans
 * and shortens the text, presetFileIn and entryIn place the clean name in a folder, and
 * firstFreePresetFile numbers it when it is taken. An empty String or File means that no usable
 * result exists, so callers test for it before touching the disk.
 */
#include "presets/PresetNames.h"

#include "engine/ControlIds.h"
#include "engine/presetfolder/PresetPaths.h"

namespace
{
    const int extensionBytes = (int) juce::String (presetExtension).getNumBytesAsUTF8();

    bool entryExists (const juce::File& entry)
    {
        // exists() follows links, so a link whose target is gone would look like a free name
        // without the second test.
        return entry.exists() || entry.isSymbolicLink();
    }
}

namespace PresetNames
{
    juce::String limitBytes (const juce::String& text, int maxBytes)
    {
        auto result = text;

        // Dropping whole characters keeps the UTF-8 valid: "aé" is 3 bytes, so a limit of 2 gives
        // "a". maxBytes must not be negative, because an emptied string still counts 0.
        while ((int) result.getNumBytesAsUTF8() > maxBytes)
            result = result.dropLastCharacters (1);

        return result;
    }

    juce::String makeLegal (const juce::String& typed)
    {
        juce::String kept;

        for (auto p = typed.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;
            if (c >= 0x20 && c != 0x7f && ! (c >= 0x80 && c < 0xa0))
                kept << juce::String::charToString (c);
        }

        auto name = kept.trim().removeCharacters ("\"#@,;:<>*^|?\\/");

        // Each pass can expose more of the others ("~ .x", "x. ").
        for (juce::String previous; previous != name;)
        {
            // "x. ." becomes "x. " in the first pass and "x" in the second; the third changes
            // nothing and ends the loop.
            previous = name;
            name = name.trim().trimCharactersAtEnd (".").trimCharactersAtStart (". ~");
        }

        name = limitBytes (name, maxFileNameBytes - extensionBytes);
        // The byte limit can cut just after a space or dot, so the end is trimmed again.
        return name.trimEnd().trimCharactersAtEnd (".").trimEnd();
    }

    juce::File presetFileIn (const juce::File& folder, const juce::String& cleanName)
    {
        if (cleanName.isEmpty() || (int) cleanName.getNumBytesAsUTF8() + extensionBytes > maxFileNameBytes)
            return {};

        return PresetPaths::childOf (folder, cleanName + presetExtension);
    }

    juce::File entryIn (const juce::File& folder, const juce::String& cleanName)
    {
        if ((int) cleanName.getNumBytesAsUTF8() > maxFileNameBytes)
            return {};

        return PresetPaths::childOf (folder, cleanName);
    }

    juce::File firstFreePresetFile (const juce::File& folder, const juce::String& cleanName)
    {
        const auto first = presetFileIn (folder, cleanName);

        if (first == juce::File() || ! entryExists (first))
            return first;

        for (int n = 2; n < 100000; ++n)
        {
            const auto suffix = " (" + juce::String (n) + ")";
            // The number's own bytes come off the limit first: " (2)" takes 4, " (10)" takes 5.
            const auto base = limitBytes (cleanName, maxFileNameBytes - extensionBytes - (int) suffix.getNumBytesAsUTF8());
            const auto candidate = presetFileIn (folder, base + suffix);

            if (candidate != juce::File() && ! entryExists (candidate))
                return candidate;
        }

        return {};
    }

    bool isDefaultName (const juce::String& name)
    {
        return name.equalsIgnoreCase ("Default");
    }
}
