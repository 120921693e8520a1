#pragma once

// Settings entries ("EXTRA" children {id, value}) of a state tree that is not the processor's live
// state: the first Default preset being made and a preset being written. Message thread.

#include "engine/ControlIds.h"

#include <juce_data_structures/juce_data_structures.h>

namespace StateEntries
{
    /** Sets the entry id of state, or appends it when there is none, so that no entry is doubled. */
    inline void set (juce::ValueTree& state, const juce::String& id, const juce::var& value, juce::UndoManager* undoManager)
    {
        for (auto child : state)
        {
            if (child.hasType (extraType) && child.getProperty ("id").toString() == id)
            {
                child.setProperty ("value", value, undoManager);
                return;
            }
        }

        juce::ValueTree entry { juce::Identifier (extraType) };
        entry.setProperty ("id", id, undoManager);
        entry.setProperty ("value", value, undoManager);
        state.appendChild (entry, undoManager);
    }
}
