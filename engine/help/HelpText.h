#pragma once

// The help box's texts: one or two short sentences on what the control under the mouse does at its
// current setting, chosen by fixed rules from the control's help index and a snapshot of the
// current values. The sentences are the product's own wording and are shown exactly as written
// here. Message thread (the editor asks every 30 ms through the processor's getHelpText).

#include "engine/ControlSnapshot.h"

struct HelpText
{
    juce::String title, line1, line2;

    /** The help index of a component name: 0-33, or -1 for every name without a text. */
    static int indexOf (const juce::String& id);

    /** The band an index describes (0-3), or 4 for indices that belong to no band. */
    static int bandOfIndex (int index);

    /** The texts of one index at the snapshot's values; three empty strings outside 0-33. */
    static HelpText build (const ControlSnapshot& snapshot, int index);

    /** Title, ": ", line 1, " ", line 2, leaving out the separators next to empty parts. */
    juce::String joined() const;

    /** The least horizontal squeeze the help box may apply (drawFittedText, two lines). The longest
        band texts need 0.76 in the embedded font; at 0.8 five of them would be cut short. */
    static constexpr float boxMinimumHorizontalScale = 0.75f;

    bool operator== (const HelpText& other) const
    {
        return title == other.title && line1 == other.line1 && line2 == other.line2;
    }
};
