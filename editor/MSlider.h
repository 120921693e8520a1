#pragma once

// The panel's rotary slider: a juce::Slider whose clickable area is a circle, a curved channel or
// a label rectangle instead of its whole bounds (so neighbouring controls can overlap their boxes),
// and which keeps an interval of its own on its range. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

class MSlider : public juce::Slider
{
public:
    enum HitMode { wholeBounds = 0, circleOrLabel = 2, curveOrLabel = 4 };

    explicit MSlider (const juce::String& nameOfComponent);
    ~MSlider() override;

    bool hitTest (int x, int y) override;
    double snapValue (double attemptedValue, DragMode dragMode) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** Lays this slider over another one's picture, as a stepped selector lies over its frequency
        knob, value box included. The presses stay this slider's, drags and all; only a click
        without a drag on the knob's value box opens that box for typing, and while it is being
        typed into, the box takes its own presses. */
    void liesOver (MSlider& knob)  { knobBelow = &knob; }

    /** The centre line of a curved channel (variant 0, 1 or 2) in a control of the given size. */
    static juce::Path channelCurve (int variant, float width, float height);

    int curveVariant = 0;
    float circleCentreX = 0.0f;
    float circleCentreY = 0.0f;
    float radiusFactor = 0.0f;
    int hitMode = wholeBounds;
    juce::Rectangle<float> labelArea { 0.1f, 0.8f, 0.8f, 0.2f };
    float ownInterval = -1.0f;

private:
    bool inLabelArea (int x, int y) const;
    juce::Label* knobValueBoxAt (juce::Point<int> position) const;

    juce::Component::SafePointer<MSlider> knobBelow;

    // The value box lies over the bottom of the control, where a slot's thumb stands at one end of
    // its range: a press and drag on the box moves the thumb as on the control itself, and a click
    // without a drag still opens the box for typing. Only the press, drag and release go on (the
    // box passes an unused wheel to the slider by itself).
    struct ValueBoxDragForwarder : juce::MouseListener
    {
        explicit ValueBoxDragForwarder (MSlider& s) : slider (s) {}
        bool isValueBox (const juce::MouseEvent& e) const;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        MSlider& slider;
    };
    ValueBoxDragForwarder valueBoxDragForwarder { *this };

    // The stroked channel is rebuilt only when the size or the variant changes.
    juce::Path strokedChannel;
    juce::Rectangle<int> strokedFor;
    int strokedVariant = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MSlider)
};
