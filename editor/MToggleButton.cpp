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

// JUCE delivers a mouse click from inside these (on the press for a button that triggers on the
// press, on the release otherwise).
void MToggleButton::mouseDown (const juce::MouseEvent& e)
{
    const juce::ScopedValueSetter<bool> fromMouse (clickFromMouse, true);
    juce::ToggleButton::mouseDown (e);
}

void MToggleButton::mouseUp (const juce::MouseEvent& e)
{
    const juce::ScopedValueSetter<bool> fromMouse (clickFromMouse, true);
    juce::ToggleButton::mouseUp (e);
}
