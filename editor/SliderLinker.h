#pragma once

// Links two sliders while Shift is held: dragging one with Shift moves the other by the same
// amount the other way (their sum stays), with Shift+Alt both move together. Either slider can
// lead. It is a listener only: never added to a parent or shown. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

class SliderLinker : public juce::Component,
                     public juce::Slider::Listener
{
public:
    SliderLinker (juce::Slider& first, juce::Slider& second);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void sliderValueChanged (juce::Slider* changed) override;

private:
    void recordStart();
    void setPressed (const juce::Component* c);

    juce::Slider* firstSlider;
    juce::Slider* secondSlider;
    double firstStartValue = 0.0, secondStartValue = 0.0;
    bool lastShiftOnly = false, lastShiftAlt = false;
    int pressedSlider = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLinker)
};
