#pragma once

// The current values of every control the help texts look at, refilled from the processor for each
// text (so a text always describes the moment it was asked for). IDs and values index for index;
// lookups match an ID exactly. Switches are stored as 0 or 1. Message thread.

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

struct ControlSnapshot
{
    juce::StringArray ids;
    juce::Array<float> values;

    void add (const juce::String& id, float value);
    void clear();

    /** The value stored for id, or nothing when the snapshot has no such entry. */
    std::optional<float> find (const juce::String& id) const;
    float valueOr (const juce::String& id, float whenAbsent) const;
    /** A switch is on when its entry is above 0.5. */
    bool isOn (const juce::String& id, bool whenAbsent) const;

    /** 0 Contour, 1 Contour X2, 2 Bell; Bell for an absent entry or a band outside 0-3. */
    int getBandType (int band) const;
    /** The band's switch; a band without an entry counts as on. */
    bool isBandActive (int band) const;
    float getBandGain (int band) const;
    float getBandFrequency (int band) const;

    /** How fillControlSnapshot reads an entry: a parameter's value, or a switch as 0 or 1. */
    enum class Reading { value, switchState };
    struct Entry { const char* id; Reading reading; };

    /** The 40 entries in the order they are filled. */
    static const std::array<Entry, 40>& fillOrder();
};
