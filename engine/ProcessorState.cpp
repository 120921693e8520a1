// The saved state: the state blob that hosts keep with the session and that every preset file holds,
// and the restore that accepts only what this plug-in could have written. The settings store and the
// preset-file patching forward to classes of their own.
//
// Lock order: stateLock first, then the parameter state's own lock (taken inside copyState and
// replaceState). Nothing that runs inside these operations takes stateLock on another thread, and
// the parameter callbacks that replaceState triggers take no lock of ours.

#include "engine/PluginProcessor.h"
#include "engine/StateBlob.h"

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

    /** What a restore keeps of a parameter the blob gives no usable value for: the plain value, or
        for a switch the value the host set (the state keeps that, see below). */
    float currentStoredValue (juce::AudioProcessorValueTreeState& valueTreeState, const juce::String& id)
    {
        auto* parameter = valueTreeState.getParameter (id);
        return parameter != nullptr && parameter->isBoolean() ? parameter->getValue()
                                                              : valueTreeState.getRawParameterValue (id)->load();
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
                const auto current = currentStoredValue (valueTreeState, id);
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
                param.setProperty (valueProperty, currentStoredValue (valueTreeState, id), nullptr);
                result.appendChild (param, nullptr);
            }
        }

        return result;
    }

    // A host may set a switch anywhere between 0 and 1, and the switch acts on which side of 0.5 the
    // value lies. The parameter state keeps only the snapped 0 or 1, so a host that reads its values
    // back after restoring a session would find 1 where it had set 0.591. The state therefore keeps the
    // host's value of a switch that is off the grid; an on-grid switch is written exactly as before.
    // Either form reads back on any version: a restore snaps the value for the audio, as it always did.
    juce::ValueTree withSwitchesAsTheHostSetThem (juce::AudioProcessorValueTreeState& valueTreeState, juce::ValueTree state)
    {
        for (auto child : state)
        {
            if (! child.hasType (paramType))
                continue;

            auto* parameter = valueTreeState.getParameter (child.getProperty (idProperty).toString());

            if (parameter == nullptr || ! parameter->isBoolean())
                continue;

            const auto hostValue = parameter->getValue();

            if (hostValue != 0.0f && hostValue != 1.0f && std::isfinite (hostValue))
                child.setProperty (valueProperty, juce::jlimit (0.0f, 1.0f, hostValue), nullptr);
        }

        return state;
    }

    /** The value a restored state holds for a switch (its range is 0 to 1, so plain and normalised
        agree); `fallback` where the entry is missing or unreadable. */
    float storedSwitchValue (const juce::ValueTree& restored, const char* id, float fallback)
    {
        const auto entry = restored.getChildWithProperty (idProperty, juce::String (id));
        const auto value = parseFiniteNumber (entry.getProperty (valueProperty).toString());
        return value.has_value() ? juce::jlimit (0.0f, 1.0f, (float) *value) : fallback;
    }
}

//==============================================================================
void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    try
    {
        const juce::ScopedLock lock (stateLock);
        destData = StateBlob::write (withSwitchesAsTheHostSetThem (valueTreeState, valueTreeState.copyState()));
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
            // The parameter state shares the tree it is given and writes its snapped values into it.
            const auto asStored = restored.createCopy();
            valueTreeState.replaceState (restored);
            resendParametersThatDifferFromTheState (asStored);
        }
    }
    catch (...)
    {
    }
}

void PluginProcessor::resendParametersThatDifferFromTheState (const juce::ValueTree& restored)
{
    // The parameter state skips a value whose plain, snapped form did not change. A switch that a host
    // had set to 0.46 (plainly off) then keeps reading 0.46 after a state with it at 0 was restored;
    // here every parameter is set to exactly the value the state holds: the snapped value, or for a
    // switch the host's own value that the state kept.
    for (size_t i = 0; i < ControlIds::numParameters; ++i)
    {
        auto* parameter = valueTreeState.getParameter (ControlIds::parameterOrder[i]);
        const auto stored = parameter->isBoolean()
                                ? storedSwitchValue (restored, ControlIds::parameterOrder[i], rawParameters[i]->load())
                                : parameter->convertTo0to1 (rawParameters[i]->load());

        if (std::abs (parameter->getValue() - stored) > 1.0e-6f)
            parameter->setValueNotifyingHost (stored);
    }
}


//==============================================================================
void PluginProcessor::setExtraValue (const juce::var& value, const juce::String& id, const juce::String& type)
{
    settings.setValue (value, id, type);
}

juce::var PluginProcessor::getExtraValue (const juce::String& id, const juce::String& type)
{
    return settings.getValue (id, type);
}

bool PluginProcessor::stateHasExtra (juce::AudioProcessorValueTreeState& state)
{
    return SettingsStore::stateHasExtra (state);
}

juce::var PluginProcessor::getDefaultPresetValue (const juce::String& id, const juce::String& type)
{
    return presetFiles.getDefaultPresetValue (id, type);
}

bool PluginProcessor::setDefaultPresetValue (const juce::var& value, const juce::String& id, const juce::String& type)
{
    return presetFiles.setDefaultPresetValue (value, id, type);
}

bool PluginProcessor::setValueInAllPresets (const juce::var& value, const juce::String& id,
                                            const juce::String& type, const juce::var& initial,
                                            std::function<void (bool)> onDone)
{
    return presetFiles.setValueInAllPresets (value, id, type, initial, std::move (onDone));
}

void PluginProcessor::waitForPresetPatches()
{
    presetFiles.waitUntilIdle();
}
