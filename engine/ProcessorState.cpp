// The saved state and the settings store: the state blob that hosts keep with the session and that
// every preset file holds, the "EXTRA" settings of the live state, and the settings kept in the
// Default preset and in all preset files.
//
// Lock order: stateLock first, then the parameter state's own lock (taken inside copyState and
// replaceState). Nothing that runs inside these operations takes stateLock on another thread, and
// the parameter callbacks that replaceState triggers take no lock of ours.

#include "engine/PluginProcessor.h"
#include "engine/StateBlob.h"
#include "platform/AtomicFile.h"

#include <cmath>
#include <set>

namespace
{
    const juce::Identifier paramType { "PARAM" };
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };

    /** A plain decimal number as the state writes it ("-12", "0.5", "1e-05"); nothing for any other
        text or for a value that does not fit a float. */
    std::optional<double> parseFiniteNumber (const juce::String& text)
    {
        const auto t = text.trim();
        auto p = t.getCharPointer();

        if (*p == '-' || *p == '+')
            ++p;

        int digits = 0;
        while (p.isDigit()) { ++p; ++digits; }

        if (*p == '.')
        {
            ++p;
            while (p.isDigit()) { ++p; ++digits; }
        }

        if (digits == 0)
            return {};

        if (*p == 'e' || *p == 'E')
        {
            ++p;
            if (*p == '-' || *p == '+')
                ++p;

            int exponentDigits = 0;
            while (p.isDigit()) { ++p; ++exponentDigits; }

            if (exponentDigits == 0)
                return {};
        }

        if (! p.isEmpty())
            return {};

        const auto value = t.getDoubleValue();

        if (! std::isfinite (value) || std::abs (value) > (double) std::numeric_limits<float>::max())
            return {};

        return value;
    }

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

namespace
{
    bool isUsableType (const juce::String& type)
    {
        return juce::XmlElement::isValidXmlName (type);
    }

    juce::ValueTree makeRestorableState (juce::AudioProcessorValueTreeState& valueTreeState,
                                         const juce::StringArray& parameterIds,
                                         const juce::ValueTree& blob)
    {
        // An entry naming a parameter this plug-in does not have is left out, so that the rest of the
        // session still restores; a state naming one parameter twice was not written by us and is
        // refused whole. A value that is no finite number keeps the parameter's current value; one
        // outside the range is clamped to the range.
        juce::ValueTree result { juce::Identifier (stateType) };
        std::set<juce::String> seen;

        for (const auto& child : blob)
        {
            auto copy = child.createCopy();

            if (child.hasType (paramType))
            {
                const auto id = child.getProperty (idProperty).toString();
                auto* parameter = valueTreeState.getParameter (id);

                if (parameter == nullptr)
                    continue;

                if (! seen.insert (id).second)
                    return {};

                const auto& range = parameter->getNormalisableRange();
                const auto current = valueTreeState.getRawParameterValue (id)->load();
                const auto value = parseFiniteNumber (child.getProperty (valueProperty).toString());

                if (! value.has_value())
                    copy.setProperty (valueProperty, current, nullptr);
                else if (*value < range.start || *value > range.end)
                    copy.setProperty (valueProperty, juce::jlimit (range.start, range.end, (float) *value), nullptr);
            }

            result.appendChild (copy, nullptr);
        }

        // A parameter the blob leaves out keeps its value (appended, as the parameter state would).
        for (const auto& id : parameterIds)
        {
            if (seen.count (id) == 0)
            {
                juce::ValueTree param { paramType };
                param.setProperty (idProperty, id, nullptr);
                param.setProperty (valueProperty, valueTreeState.getRawParameterValue (id)->load(), nullptr);
                result.appendChild (param, nullptr);
            }
        }

        return result;
    }
}

//==============================================================================
void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    try
    {
        const juce::ScopedLock lock (stateLock);
        destData = StateBlob::write (valueTreeState.copyState());
    }
    catch (...)
    {
    }
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    try
    {
        if (data == nullptr || sizeInBytes <= 0)
            return;

        const auto blob = StateBlob::read (data, (size_t) sizeInBytes);

        if (! blob.has_value() || ! blob->getType().toString().equalsIgnoreCase (stateType))
            return;

        const juce::ScopedLock lock (stateLock);
        const auto restored = makeRestorableState (valueTreeState, parameterIds, *blob);

        if (restored.isValid())
        {
            valueTreeState.replaceState (restored);
            resendParametersThatDifferFromTheState();
        }
    }
    catch (...)
    {
    }
}

void PluginProcessor::resendParametersThatDifferFromTheState()
{
    // The parameter state skips a value whose plain, snapped form did not change. A switch that a host
    // had set to 0.46 (plainly off) then keeps reading 0.46 after a state with it at 0 was restored;
    // here every parameter is set to exactly the value the state holds.
    for (size_t i = 0; i < ControlIds::numParameters; ++i)
    {
        auto* parameter = valueTreeState.getParameter (ControlIds::parameterOrder[i]);
        const auto stored = parameter->convertTo0to1 (rawParameters[i]->load());

        if (std::abs (parameter->getValue() - stored) > 1.0e-6f)
            parameter->setValueNotifyingHost (stored);
    }
}


//==============================================================================
void PluginProcessor::setExtraValue (const juce::var& value, const juce::String& id, const juce::String& type)
{
    if (! isUsableType (type))
        return;

    const juce::ScopedLock lock (stateLock);
    auto& state = valueTreeState.state;
    bool found = false;

    for (auto child : state)
    {
        if (child.getType().toString().equalsIgnoreCase (type)
            && child.getProperty (idProperty).toString().equalsIgnoreCase (id))
        {
            child.setProperty (valueProperty, value, &undoManager);
            found = true;
        }
    }

    if (! found)
    {
        juce::ValueTree entry { juce::Identifier (type) };
        entry.setProperty (idProperty, id, &undoManager);
        entry.setProperty (valueProperty, value, &undoManager);
        state.appendChild (entry, &undoManager);
    }
}

juce::var PluginProcessor::getExtraValue (const juce::String& id, const juce::String& type)
{
    if (! isUsableType (type))
        return "-1";

    const juce::ScopedLock lock (stateLock);
    const auto& state = valueTreeState.state;

    if (! state.getChildWithName (type).isValid())
        return "-1";

    for (const auto& child : state)
        if (child.getType().toString().equalsIgnoreCase (type)
            && child.getProperty (idProperty).toString().equalsIgnoreCase (id))
            return child.getProperty (valueProperty);

    return "-1";
}

bool PluginProcessor::stateHasExtra (juce::AudioProcessorValueTreeState& state)
{
    return state.copyState().getChildWithName (extraType).isValid();
}

//==============================================================================
juce::var PluginProcessor::getDefaultPresetValue (const juce::String& id, const juce::String& type)
{
    const juce::var invalid ("InvalidTree");

    try
    {
        juce::MemoryBlock bytes;
        const auto tree = readStateFile (presetFolder.findRootDefaultPreset(), bytes);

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

bool PluginProcessor::setDefaultPresetValue (const juce::var& value, const juce::String& id, const juce::String& type)
{
    try
    {
        if (! isUsableType (type))
            return false;

        const auto file = presetFolder.findRootDefaultPreset();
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

bool PluginProcessor::setValueInAllPresets (const juce::var& value, const juce::String& id,
                                            const juce::String& type, const juce::var& initial)
{
    if (! isUsableType (type))
        return false;

    bool allWritten = true;

    for (const auto& file : presetFolder.findAllPresetFiles())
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
