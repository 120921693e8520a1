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

    /** True while a click the user made with the mouse is being delivered to the listeners; false
        for a state set by an attachment (automation, a restored state) or by the program. */
    bool isClickFromMouse() const noexcept  { return clickFromMouse; }

    juce::Rectangle<float> hitArea { 0.0f, 0.0f, 1.0f, 1.0f };

protected:
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    bool clickFromMouse = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MToggleButton)
};
