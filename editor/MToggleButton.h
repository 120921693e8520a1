#pragma once

// The panel's on/off button: a juce::ToggleButton that takes clicks only inside a part of its
// bounds (fractions of its width and height), so the LED of a band switch does not steal clicks
// from the knob beside it. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

class MToggleButton : public juce::ToggleButton
{
public:
    MToggleButton() = default;
    explicit MToggleButton (const juce::String& nameOfComponent);

    bool hitTest (int x, int y) override;

    juce::Rectangle<float> hitArea { 0.0f, 0.0f, 1.0f, 1.0f };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MToggleButton)
};
