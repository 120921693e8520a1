#include "editor/CornerGrip.h"

float CornerGrip::freeCornerFor (juce::Rectangle<int> window, float size, juce::Rectangle<float> obstacle, float margin)
{
    const auto right = (float) window.getRight(), bottom = (float) window.getBottom();
    const auto cornerX = right - size, cornerY = bottom - size;
    const auto avoid = obstacle.expanded (margin);

    // An obstacle that ends left of or above the corner square leaves it whole.
    if (avoid.isEmpty() || avoid.getRight() <= cornerX || avoid.getBottom() <= cornerY
        || avoid.getX() >= right || avoid.getY() >= bottom)
        return size;

    // The triangle's hypotenuse must pass beyond the obstacle's bottom-right corner.
    const auto legs = 2.0f * size - (avoid.getRight() - cornerX) - (avoid.getBottom() - cornerY);
    return juce::jlimit (0.0f, size, legs);
}

void CornerGrip::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    const auto legs = juce::jmin (freeCorner, (float) w, (float) h);
    if (legs < 3.0f)
        return;

    // Three ridges parallel to the hypotenuse, each a light edge over a dark groove; the outermost
    // keeps half a groove's width inside the free triangle.
    const auto right = (float) w, bottom = (float) h;
    const auto light = juce::Colour (0xff8c8c8c).withAlpha (isMouseOver || isMouseDragging ? 1.0f : 0.75f);
    const auto dark = juce::Colour (0xff101010);
    const auto thickness = juce::jlimit (1.0f, 2.0f, legs / 9.0f);

    for (int ridge = 1; ridge <= 3; ++ridge)
    {
        const auto d = (legs - thickness) * (float) ridge / 3.0f;
        g.setColour (light);
        g.drawLine (right - d, bottom, right, bottom - d, thickness);
        if (d > thickness)
        {
            g.setColour (dark);
            g.drawLine (right - d + thickness, bottom, right, bottom - d + thickness, thickness);
        }
    }
}
