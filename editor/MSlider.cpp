/*
 * Decides which points of a slider take the mouse and routes presses around two value boxes. Drags
 * on the slider's own box are fed back into the slider by a listener, while a plain click over the
 * box of the knob underneath opens that box. hitTest strokes the path from channelCurve and keeps
 * the result for later tests, and snapValue puts the chosen interval back as values come in.
 */
#include "editor/MSlider.h"

MSlider::MSlider (const juce::String& nameOfComponent)
    : juce::Slider (nameOfComponent)
{
    // With true the listener also hears nested children, so a value box that juce::Slider creates
    // later is covered. The slider's own events arrive as well; isValueBox drops them, or each
    // would be handled twice.
    addMouseListener (&valueBoxDragForwarder, true);
}

MSlider::~MSlider()
{
    // The forwarder is a member and dies before the base class, so it is unregistered first.
    removeMouseListener (&valueBoxDragForwarder);
}

bool MSlider::ValueBoxDragForwarder::isValueBox (const juce::MouseEvent& e) const
{
    // The box itself, not the text editor it shows while typing (a press there places the caret).
    return e.eventComponent != nullptr && e.eventComponent->getParentComponent() == &slider
           && dynamic_cast<juce::Label*> (e.eventComponent) != nullptr;
}

void MSlider::ValueBoxDragForwarder::mouseDown (const juce::MouseEvent& e)
{
    // The event's position is relative to the box; the slider's drag logic needs it in its own
    // coordinates.
    if (isValueBox (e))
        slider.mouseDown (e.getEventRelativeTo (&slider));
}

void MSlider::ValueBoxDragForwarder::mouseDrag (const juce::MouseEvent& e)
{
    if (isValueBox (e))
        slider.mouseDrag (e.getEventRelativeTo (&slider));
}

void MSlider::ValueBoxDragForwarder::mouseUp (const juce::MouseEvent& e)
{
    if (isValueBox (e))
        slider.mouseUp (e.getEventRelativeTo (&slider));
}

bool MSlider::inLabelArea (int x, int y) const
{
    // The area is given in fractions of the size: the default on a 100 by 100 control covers x
    // from 10 to 90 and y from 80 to 100.
    const auto w = (float) getWidth(), h = (float) getHeight();
    const juce::Rectangle<float> label { w * labelArea.getX(), h * labelArea.getY(),
                                         w * labelArea.getWidth(), h * labelArea.getHeight() };
    return label.contains ((float) x, (float) y);
}

juce::Label* MSlider::knobValueBoxAt (juce::Point<int> position) const
{
    auto* knob = knobBelow.getComponent();
    if (knob == nullptr || ! knob->isVisible())
        return nullptr;

    for (auto* child : knob->getChildren())
        if (auto* box = dynamic_cast<juce::Label*> (child); box != nullptr && box->isVisible()
                                                           && box->getLocalBounds().contains (box->getLocalPoint (this, position)))
            return box;
    return nullptr;
}

void MSlider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);

    // The box below would open on this click itself if this slider did not lie over it.
    if (e.mouseWasDraggedSinceMouseDown() || e.mods.isPopupMenu())
        return;
    // A disabled box, or one that does not open on a single click, stays closed here too.
    if (auto* box = knobValueBoxAt (e.getPosition()); box != nullptr && box->isEnabled() && box->isEditableOnSingleClick())
        box->showEditor();
}

juce::Path MSlider::channelCurve (int variant, float w, float h)
{
    struct Curve { float x0, y0, x1, y1, x2, y2, x3, y3; };
    static constexpr Curve curves[] = {
        { 0.8f, 0.05f, 0.3f, 0.2f, 0.3f, 0.6f, 0.7f, 0.85f },    // high-pass and low-pass slots
        { 0.2f, 0.05f, 0.7f, 0.2f, 0.7f, 0.6f, 0.3f, 0.85f },    // band gain slots
        { 0.1f, 0.15f, 0.3f, 0.55f, 0.7f, 0.55f, 0.93f, 0.2f },  // the Tremor slot
    };
    // A variant out of range takes the nearest curve: -1 gives the first, 5 the third.
    const auto& c = curves[juce::jlimit (0, 2, variant)];
    juce::Path path;
    path.startNewSubPath (c.x0 * w, c.y0 * h);
    path.cubicTo (c.x1 * w, c.y1 * h, c.x2 * w, c.y2 * h, c.x3 * w, c.y3 * h);
    return path;
}

bool MSlider::hitTest (int x, int y)
{
    // A press in the knob's open value box places the caret there.
    if (auto* box = knobValueBoxAt ({ x, y }); box != nullptr && box->isBeingEdited())
        return false;

    const int w = getWidth(), h = getHeight();

    if (hitMode == circleOrLabel)
    {
        // The centre factors count half sizes, so 1.0 is the middle. A 100 by 80 control with both
        // at 1.0 and a radius factor of 0.5 has its circle at (50, 40) with radius 20.
        const float dx = (float) x - (float) w * 0.5f * circleCentreX;
        const float dy = (float) y - (float) h * 0.5f * circleCentreY;
        const float r = (float) juce::jmin (h / 2, w / 2) * radiusFactor;
        return dx * dx + dy * dy <= r * r || inLabelArea (x, y);
    }

    if (hitMode == curveOrLabel)
    {
        if (strokedFor != getLocalBounds() || strokedVariant != curveVariant)
        {
            strokedChannel.clear();
            // The stroke is 20 units wide at any control size, reaching 10 to either side of the
            // centre line.
            juce::PathStrokeType (20.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
                .createStrokedPath (strokedChannel, channelCurve (curveVariant, (float) w, (float) h));
            strokedFor = getLocalBounds();
            strokedVariant = curveVariant;
        }
        return strokedChannel.contains ((float) x, (float) y, 1.0f) || inLabelArea (x, y);
    }

    return juce::Slider::hitTest (x, y);
}

// An ownInterval of -1 means none. The float is widened the same way for the comparison and for
// setRange, so after one correction the two compare equal and the range is not set again on each
// drag step.
double MSlider::snapValue (double attemptedValue, DragMode)
{
    // An attachment (or a range change) replaces the interval; the panel's choice comes back here.
    if (ownInterval != -1.0f && (double) ownInterval != getInterval())
        setRange (getMinimum(), getMaximum(), (double) ownInterval);
    return attemptedValue;
}
