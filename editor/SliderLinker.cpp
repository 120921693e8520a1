#include "editor/SliderLinker.h"

namespace
{
    struct LinkKeys { bool shiftOnly, shiftAlt; };

    LinkKeys currentLinkKeys()
    {
        const auto m = juce::ModifierKeys::currentModifiers;
        return { m.isShiftDown() && ! m.isCtrlDown() && ! m.isAltDown(),
                 m.isShiftDown() && m.isAltDown() && ! m.isCtrlDown() };
    }
}

SliderLinker::SliderLinker (juce::Slider& first, juce::Slider& second)
    : firstSlider (&first), secondSlider (&second)
{
    second.addListener (this);
    first.addListener (this);
    first.addMouseListener (this, true);
    second.addMouseListener (this, true);
}

void SliderLinker::recordStart()
{
    firstStartValue = firstSlider->getValue();
    secondStartValue = secondSlider->getValue();
}

void SliderLinker::setPressed (const juce::Component* c)
{
    if (c == firstSlider)
        pressedSlider = 0;
    else if (c == secondSlider)
        pressedSlider = 1;
}

void SliderLinker::mouseDown (const juce::MouseEvent& e)
{
    const auto keys = currentLinkKeys();
    if (keys.shiftOnly || keys.shiftAlt)
    {
        recordStart();
        setPressed (e.eventComponent);
        // The keys are known from here on: the drag's first change must count from this start,
        // not start the link again (which would lose that first step and let the sum drift).
        lastShiftOnly = keys.shiftOnly;
        lastShiftAlt = keys.shiftAlt;
    }
}

void SliderLinker::sliderValueChanged (juce::Slider* changed)
{
    // The link is the user's drag: automation or a loaded state that moves a knob while Shift
    // happens to be held (a capital letter typed elsewhere) must not write the other knob.
    if (! firstSlider->isMouseButtonDown (true) && ! secondSlider->isMouseButtonDown (true))
        return;

    const auto keys = currentLinkKeys();

    // Pressing or releasing a key mid-drag starts a new link from where both sliders stand now.
    if (keys.shiftOnly != lastShiftOnly || keys.shiftAlt != lastShiftAlt)
    {
        recordStart();
        setPressed (changed);
    }
    lastShiftOnly = keys.shiftOnly;
    lastShiftAlt = keys.shiftAlt;

    if (! keys.shiftOnly && ! keys.shiftAlt)
        return;

    const bool changedIsFirst = changed == firstSlider;
    const double delta = changed->getValue() - (changedIsFirst ? firstStartValue : secondStartValue);
    const double sign = keys.shiftOnly ? -1.0 : 1.0;

    // The follower's own change comes back here and stops, as it is not the pressed slider.
    if (changedIsFirst && pressedSlider == 0)
        secondSlider->setValue (secondStartValue + sign * delta, juce::sendNotification);
    else if (changed == secondSlider && pressedSlider == 1)
        firstSlider->setValue (firstStartValue + sign * delta, juce::sendNotification);
}
