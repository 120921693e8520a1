#pragma once

// The look of the window's corner resizer: a few engraved ridges in the panel's greys, drawn only in
// the corner triangle that the help box leaves free, so the grip never lies on the box. The editor
// gives it that triangle's size whenever the window's size changes. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

class CornerGrip : public juce::LookAndFeel_V4
{
public:
    /** The legs of the free triangle in the corner's bottom-right, in pixels. */
    void setFreeCorner (float legs) noexcept  { freeCorner = legs; }
    float getFreeCorner() const noexcept      { return freeCorner; }

    /** The legs of the triangle in the bottom-right of a size x size corner at the window's
        bottom-right that stays at least margin pixels off an obstacle (window coordinates). */
    static float freeCornerFor (juce::Rectangle<int> window, float size, juce::Rectangle<float> obstacle, float margin);

    void drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging) override;

private:
    float freeCorner = 18.0f;
};
