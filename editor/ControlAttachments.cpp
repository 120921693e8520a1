/*
 * Ties a slider or a toggle button to a host parameter so that a change on either side reaches the
 * other. A parameter change enters through parameterValueChanged, which shows it directly on the
 * message thread or leaves it in atomics for the next timer tick; both routes end in show, which
 * converts to plain units and calls the control's own show. A user's edit goes back through
 * setAsPartOfGesture or setAsCompleteGesture. The showing flag keeps the two directions from
 * feeding each other.
 */
#include "editor/ControlAttachments.h"

#include <algorithm>
#include <memory>
#include <vector>

//==============================================================================
// The one timer of all bindings in this module: it runs while any binding exists. Added to,
// removed from and ticked on the message thread only.
class ParameterFollower::Follow : private juce::Timer
{
public:
    ~Follow() override  { stopTimer(); }

    void add (ParameterFollower& f)
    {
        followers.push_back (&f);
        if (! isTimerRunning())
            startTimerHz (followRateHz);
    }

    // Erasing moves later entries down one place. If that happens during a tick, the entry that
    // slides into the current index is passed over, but its flag stays raised and the next tick,
    // 20 ms later at 50 Hz, shows it.
    void remove (ParameterFollower& f)
    {
        followers.erase (std::remove (followers.begin(), followers.end(), &f), followers.end());
        if (followers.empty())
            stopTimer();
    }

    void tick()
    {
        // By index: a control's reaction may open or close another binding.
        for (size_t i = 0; i < followers.size(); ++i)
            followers[i]->showPendingValue();
    }

private:
    void timerCallback() override  { tick(); }

    std::vector<ParameterFollower*> followers;
};

//==============================================================================
ParameterFollower::ParameterFollower (juce::RangedAudioParameter& p, std::function<void (float)> show,
                                      juce::UndoManager* um)
    : parameter (p), undoManager (um), showValue (std::move (show)), latestValue (p.getValue())
{
    follow->add (*this);
    parameter.addListener (this);
}

ParameterFollower::~ParameterFollower()
{
    // The parameter calls its listeners under its own lock: once removed, no other thread is still
    // inside ours.
    parameter.removeListener (this);
    follow->remove (*this);
}

void ParameterFollower::followPendingChanges()
{
    juce::SharedResourcePointer<Follow>()->tick();
}

void ParameterFollower::parameterValueChanged (int, float newValue)
{
    latestValue.store (newValue, std::memory_order_relaxed);

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        changePending.store (false, std::memory_order_relaxed);
        show (newValue);
        return;
    }

    // Released after the value, so the tick that sees the flag reads this value or a later one.
    changePending.store (true, std::memory_order_release);
}

void ParameterFollower::showPendingValue()
{
    // The flag is lowered before the value is read: a change that arrives in between raises it
    // again and is shown on the next tick. Several changes within one tick show as the latest one.
    if (changePending.exchange (false, std::memory_order_acquire))
        show (latestValue.load (std::memory_order_relaxed));
}

void ParameterFollower::showCurrentValue()
{
    changePending.store (false, std::memory_order_relaxed);
    show (parameter.getValue());
}

void ParameterFollower::show (float normalisedValue)
{
    if (showValue != nullptr)
        showValue (parameter.convertFrom0to1 (normalisedValue));
}

void ParameterFollower::beginGesture()
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();
    parameter.beginChangeGesture();
}

void ParameterFollower::endGesture()
{
    parameter.endChangeGesture();
}

void ParameterFollower::setAsPartOfGesture (float plainValue)
{
    const auto normalised = parameter.convertTo0to1 (plainValue);
    if (normalised != parameter.getValue())
        parameter.setValueNotifyingHost (normalised);
}

void ParameterFollower::setAsCompleteGesture (float plainValue)
{
    const auto normalised = parameter.convertTo0to1 (plainValue);
    if (normalised == parameter.getValue())
        return;

    // Opened after the comparison, so a click that changes nothing leaves no empty gesture at the
    // host and no new undo transaction.
    beginGesture();
    parameter.setValueNotifyingHost (normalised);
    endGesture();
}

//==============================================================================
namespace
{
    /** The slider's own range, mapped through the parameter's: a drag and a typed value land where
        the parameter's skew and steps put them. The slider may be given other ends later; the
        mapping then runs over those ends. */
    juce::NormalisableRange<double> sliderRangeFor (const juce::NormalisableRange<float>& parameterRange)
    {
        // The three functions below, and copies of the range, share this one object. Each call
        // writes its own ends first, because the previous call may have used others, so the range
        // must stay on one thread.
        auto mapping = std::make_shared<juce::NormalisableRange<float>> (parameterRange);
        auto over = [mapping] (double start, double end) -> juce::NormalisableRange<float>&
        {
            mapping->start = (float) start;
            mapping->end = (float) end;
            return *mapping;
        };

        juce::NormalisableRange<double> range (
            (double) parameterRange.start, (double) parameterRange.end,
            [over] (double start, double end, double proportion) { return (double) over (start, end).convertFrom0to1 ((float) proportion); },
            [over] (double start, double end, double value)      { return (double) over (start, end).convertTo0to1 ((float) value); },
            [over] (double start, double end, double value)      { return (double) over (start, end).snapToLegalValue ((float) value); });

        // The functions above do the mapping; these fields serve code that reads them directly, as
        // Slider::getInterval does.
        range.interval = (double) parameterRange.interval;
        range.skew = (double) parameterRange.skew;
        range.symmetricSkew = parameterRange.symmetricSkew;
        return range;
    }
}

SliderControlAttachment::SliderControlAttachment (juce::RangedAudioParameter& p, juce::Slider& s,
                                                  juce::UndoManager* um)
    : slider (s), follower (p, [this] (float v) { show (v); }, um)
{
    // These functions stay in the slider after the attachment is gone and refer to the parameter,
    // so the parameter must outlive the slider's use of them.
    slider.textFromValueFunction = [&p] (double value) { return p.getText (p.convertTo0to1 ((float) value), 0); };
    slider.valueFromTextFunction = [&p] (const juce::String& text) { return (double) p.convertFrom0to1 (p.getValueForText (text)); };
    slider.setDoubleClickReturnValue (true, (double) p.convertFrom0to1 (p.getDefaultValue()));
    slider.setNormalisableRange (sliderRangeFor (p.getNormalisableRange()));

    follower.showCurrentValue();
    // The value box shows the parameter's text even where the value did not move.
    slider.valueChanged();
    slider.addListener (this);
}

SliderControlAttachment::~SliderControlAttachment()
{
    // This runs before follower is destroyed, so the slider can no longer call into it. The slider
    // itself must still exist here.
    slider.removeListener (this);
}

void SliderControlAttachment::show (float plainValue)
{
    // The notification is synchronous, so sliderValueChanged runs inside setValue while the flag
    // is set. An asynchronous one would arrive after the guard had reset it and go back to the
    // host as an edit.
    const juce::ScopedValueSetter<bool> guard (showing, true);
    slider.setValue ((double) plainValue, juce::sendNotificationSync);
}

void SliderControlAttachment::sliderValueChanged (juce::Slider*)
{
    if (! showing)
        follower.setAsPartOfGesture ((float) slider.getValue());
}

void SliderControlAttachment::sliderDragStarted (juce::Slider*)  { follower.beginGesture(); }
void SliderControlAttachment::sliderDragEnded (juce::Slider*)    { follower.endGesture(); }

//==============================================================================
ButtonControlAttachment::ButtonControlAttachment (juce::RangedAudioParameter& p, juce::Button& b,
                                                  juce::UndoManager* um)
    : button (b), follower (p, [this] (float v) { show (v); }, um)
{
    follower.showCurrentValue();
    button.addListener (this);
}

ButtonControlAttachment::~ButtonControlAttachment()
{
    button.removeListener (this);
}

void ButtonControlAttachment::show (float plainValue)
{
    const juce::ScopedValueSetter<bool> guard (showing, true);
    // A changed state is reported as a click before this call returns, so buttonClicked sees the
    // flag and sends nothing. A value of 0.5 turns the button on, 0.49 turns it off.
    button.setToggleState (plainValue >= 0.5f, juce::sendNotificationSync);
}

void ButtonControlAttachment::buttonClicked (juce::Button*)
{
    if (! showing)
        follower.setAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}
