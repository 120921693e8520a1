// The processor's side of the context help: the snapshot of current control values and the text
// of a component name. Message thread; reads the parameters' atomic values and the live state's
// settings, and changes nothing.

#include "engine/PluginProcessor.h"
#include "engine/help/HelpText.h"

juce::String PluginProcessor::getHelpText (const juce::String& id)
{
    const auto index = getHelpIndex (id);

    if (index < 0)
        return {};

    fillControlSnapshot (controlSnapshot);
    return HelpText::build (controlSnapshot, index).joined();
}

int PluginProcessor::getHelpIndex (const juce::String& id)
{
    return HelpText::indexOf (id);
}

void PluginProcessor::fillControlSnapshot (ControlSnapshot& snapshot)
{
    snapshot.clear();

    for (const auto& entry : ControlSnapshot::fillOrder())
    {
        const auto value = entry.reading == ControlSnapshot::Reading::value
                               ? getControlValue (entry.id)
                               : (getSwitchState (entry.id) ? 1.0f : 0.0f);
        snapshot.add (entry.id, value);
    }
}

float PluginProcessor::getControlValue (const juce::String& id) const
{
    const auto index = ControlIds::parameterIndex (id.toRawUTF8());
    return index >= 0 ? rawParameters[(size_t) index]->load() : 0.0f;
}

bool PluginProcessor::getSwitchState (const juce::String& id)
{
    if (ControlIds::parameterIndex (id.toRawUTF8()) >= 0)
        return getControlValue (id) >= 0.5f;

    // Switch-like settings store 1 for off and 2 for on; a missing entry reads "-1".
    const auto stored = getExtraValue (id, extraType);

    if (stored.toString().getIntValue() < 1)
        return false;

    return stored.toString().getDoubleValue() - 1.0 >= 0.5;
}
