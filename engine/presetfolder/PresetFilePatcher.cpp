#include "engine/presetfolder/PresetFilePatcher.h"

#include "engine/ControlIds.h"
#include "engine/SettingsStore.h"
#include "engine/StateBlob.h"
#include "platform/AtomicFile.h"

namespace
{
    const auto& idProperty = SettingsStore::idProperty;
    const auto& valueProperty = SettingsStore::valueProperty;

    /** First property's value of a stored element: the preset files name the entry first. */
    juce::String firstPropertyValue (const juce::ValueTree& child)
    {
        return child.getNumProperties() > 0 ? child.getProperty (child.getPropertyName (0)).toString()
                                            : juce::String();
    }

    std::optional<juce::ValueTree> readStateFile (const juce::File& file, juce::MemoryBlock& bytes)
    {
        auto data = StateBlob::readFile (file);
        if (! data.has_value())
            return {};

        bytes = std::move (*data);
        auto tree = StateBlob::read (bytes);

        if (! tree.has_value() || ! tree->getType().toString().equalsIgnoreCase (stateType))
            return {};

        return tree;
    }

    /** Writes the tree back unless its bytes are unchanged. */
    bool writeStateFileIfChanged (const juce::File& file, const juce::ValueTree& tree,
                                  const juce::MemoryBlock& original)
    {
        const auto bytes = StateBlob::write (tree);

        if (bytes.isEmpty())
            return false;

        if (bytes == original)
            return true;

        return AtomicFile::write (file, bytes).wasOk();
    }

    void setValueOfEntries (juce::ValueTree& root, const juce::String& id, const juce::String& type,
                            const juce::String& value)
    {
        for (auto child : root)
            if (child.getType().toString().equalsIgnoreCase (type) && firstPropertyValue (child) == id)
                child.setProperty (valueProperty, value, nullptr);
    }
}

//==============================================================================
juce::var PresetFilePatcher::getDefaultPresetValue (const juce::String& id, const juce::String& type) const
{
    const juce::var invalid ("InvalidTree");

    try
    {
        juce::MemoryBlock bytes;
        const auto tree = readStateFile (folder.findRootDefaultPreset(), bytes);

        if (! tree.has_value())
            return invalid;

        for (const auto& child : *tree)
            if (child.getType().toString().equalsIgnoreCase (type) && firstPropertyValue (child) == id)
                return child.getNumProperties() > 1 ? child.getProperty (child.getPropertyName (1)).toString()
                                                    : juce::String();
    }
    catch (...)
    {
    }

    return invalid;
}

bool PresetFilePatcher::setDefaultPresetValue (const juce::var& value, const juce::String& id, const juce::String& type) const
{
    try
    {
        if (! SettingsStore::isUsableType (type))
            return false;

        const auto file = folder.findRootDefaultPreset();
        juce::MemoryBlock bytes;
        auto tree = readStateFile (file, bytes);

        if (! tree.has_value())
            return false;

        bool found = false;
        for (const auto& child : *tree)
            found = found || (child.getType().toString().equalsIgnoreCase (type) && firstPropertyValue (child) == id);

        if (! found)
        {
            juce::ValueTree entry { juce::Identifier (type) };
            entry.setProperty (idProperty, id, nullptr);
            tree->appendChild (entry, nullptr);
        }

        setValueOfEntries (*tree, id, type, value.toString());
        return writeStateFileIfChanged (file, *tree, bytes);
    }
    catch (...)
    {
        return false;
    }
}

bool PresetFilePatcher::setValueInAllPresets (const juce::var& value, const juce::String& id,
                                              const juce::String& type, const juce::var& initial) const
{
    if (! SettingsStore::isUsableType (type))
        return false;

    bool allWritten = true;

    for (const auto& file : folder.findAllPresetFiles())
    {
        try
        {
            juce::MemoryBlock bytes;
            auto tree = readStateFile (file, bytes);

            // Files that are not presets of this plug-in, or hold no settings, are left alone.
            if (! tree.has_value())
                continue;

            bool hasType = false, hasId = false;
            for (const auto& child : *tree)
            {
                hasType = hasType || child.getType().toString().equalsIgnoreCase (type);
                hasId = hasId || firstPropertyValue (child) == id;
            }

            if (! hasType)
                continue;

            if (! hasId)
            {
                juce::ValueTree entry { juce::Identifier (type) };
                entry.setProperty (idProperty, id, nullptr);
                entry.setProperty (valueProperty, initial.toString(), nullptr);
                tree->appendChild (entry, nullptr);
            }

            setValueOfEntries (*tree, id, type, value.toString());
            allWritten = writeStateFileIfChanged (file, *tree, bytes) && allWritten;
        }
        catch (...)
        {
            allWritten = false;
        }
    }

    return allWritten;
}
