#pragma once

// The settings store: the "EXTRA" entries of the live state (window size, preset name, the editor's
// options; keys in ExtraKeys), each an element of the given type with an "id" and a "value". Writes
// go through the undo manager. Any thread that may take the state lock; it is taken here.

#include <juce_audio_processors/juce_audio_processors.h>

class SettingsStore
{
public:
    SettingsStore (juce::AudioProcessorValueTreeState& parameterState, juce::UndoManager& undo,
                   const juce::CriticalSection& lock) noexcept
        : state (parameterState), undoManager (undo), stateLock (lock) {}

    /** Sets (or creates) the entry id of the given type. */
    void setValue (const juce::var& value, const juce::String& id, const juce::String& type);

    /** The stored value, or the string "-1" when there is no such entry. */
    juce::var getValue (const juce::String& id, const juce::String& type) const;

    /** Whether the state holds any "EXTRA" entry. */
    static bool stateHasExtra (juce::AudioProcessorValueTreeState& state);

    /** A type a stored element may carry (a valid XML name). */
    static bool isUsableType (const juce::String& type);

    static inline const juce::Identifier idProperty { "id" }, valueProperty { "value" };

private:
    juce::AudioProcessorValueTreeState& state;
    juce::UndoManager& undoManager;
    const juce::CriticalSection& stateLock;
};
