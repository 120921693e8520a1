/*
 * Keeps id/value entries as children of the parameter state's tree, matched on type and id with
 * stateLock held; setValue changes matches in place or appends a new entry through the undo
 * manager, and getValue answers "-1" where nothing matches.
 */
#include "engine/SettingsStore.h"

#include "engine/ControlIds.h"

bool SettingsStore::isUsableType (const juce::String& type)
{
    return juce::XmlElement::isValidXmlName (type);
}

void SettingsStore::setValue (const juce::var& value, const juce::String& id, const juce::String& type)
{
    if (! isUsableType (type))
        return;

    const juce::ScopedLock lock (stateLock);
    auto& tree = state.state;
    bool found = false;

    // There is no early exit: every entry that matches, ignoring case, gets the new value, so
    // duplicates stay in agreement.
    for (auto child : tree)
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
        // Appended only after both properties are set, so a listener told of the new child finds a
        // complete entry.
        tree.appendChild (entry, &undoManager);
    }
}

juce::var SettingsStore::getValue (const juce::String& id, const juce::String& type) const
{
    if (! isUsableType (type))
        return "-1";

    const juce::ScopedLock lock (stateLock);
    const auto& tree = state.state;

    if (! tree.getChildWithName (type).isValid())
        return "-1";

    for (const auto& child : tree)
        if (child.getType().toString().equalsIgnoreCase (type)
            && child.getProperty (idProperty).toString().equalsIgnoreCase (id))
            return child.getProperty (valueProperty);

    return "-1";
}

bool SettingsStore::stateHasExtra (juce::AudioProcessorValueTreeState& s)
{
    // Looks at a copy, so the live tree is not searched here.
    return s.copyState().getChildWithName (extraType).isValid();
}
