#include "editor/MToggleButton.h"

MToggleButton::MToggleButton (const juce::String& nameOfComponent)
{
    setName (nameOfComponent);
}

bool MToggleButton::hitTest (int x, int y)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float left = w * hitArea.getX(), top = h * hitArea.getY();
    const auto px = (float) x, py = (float) y;
    return px >= left && py >= top && px < left + w * hitArea.getWidth() && py < top + h * hitArea.getHeight();
}
