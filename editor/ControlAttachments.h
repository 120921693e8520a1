#pragma once

// Binds the window's sliders and buttons to their host parameters, both ways.
//
// A host automates on its audio thread, and a parameter tells its listeners on the thread that set
// it. The listener here only stores the new value in an atomic and raises an atomic flag: nothing on
// that thread allocates, locks or posts a message. One timer on the message thread, shared by every
// binding of every open window, brings the flagged controls up to date. A change made on the message
// thread itself (the window's own edits, a restored state, a preset) reaches its control at once.
//
// The user's edits go to the host as JUCE's own attachments send them: a drag is one change gesture
// (with a new undo transaction at its start), a click is a complete gesture, and the parameter is
// set only when its value actually changes. Message thread only, except where said.

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

class ParameterFollower : private juce::AudioProcessorParameter::Listener
{
public:
    /** `showValue` gets the parameter's plain (denormalised) value, on the message thread. */
    ParameterFollower (juce::RangedAudioParameter& parameter, std::function<void (float)> showValue,
                       juce::UndoManager* undoManager);
    ~ParameterFollower() override;

    /** Shows the parameter's value now (used once the control is set up). */
    void showCurrentValue();

    void beginGesture();
    void endGesture();
    /** Inside a gesture the caller began: sets the parameter to this plain value if it differs. */
    void setAsPartOfGesture (float plainValue);
    /** A gesture of its own around the change, if the value differs. */
    void setAsCompleteGesture (float plainValue);

    /** What the shared timer does on each tick: every control whose parameter moved on another
        thread shows its latest value. Tests call it in place of waiting for the timer. */
    static void followPendingChanges();

    /** How often the shared timer looks for changes: often enough that a knob follows automation
        smoothly. */
    static constexpr int followRateHz = 50;

private:
    void parameterValueChanged (int, float newValue) override;   // any thread
    void parameterGestureChanged (int, bool) override {}
    void showPendingValue();
    void show (float normalisedValue);

    juce::RangedAudioParameter& parameter;
    juce::UndoManager* const undoManager;
    const std::function<void (float)> showValue;

    std::atomic<float> latestValue;
    std::atomic<bool> changePending { false };

    class Follow;
    juce::SharedResourcePointer<Follow> follow;

    JUCE_DECLARE_NON_COPYABLE (ParameterFollower)
};

/** A slider that takes the parameter's range (skew and steps included), texts and default. */
class SliderControlAttachment : private juce::Slider::Listener
{
public:
    SliderControlAttachment (juce::RangedAudioParameter& parameter, juce::Slider& slider,
                             juce::UndoManager* undoManager);
    ~SliderControlAttachment() override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void show (float plainValue);

    juce::Slider& slider;
    ParameterFollower follower;
    bool showing = false;   // set while the parameter moves the slider, so the move is not sent back

    JUCE_DECLARE_NON_COPYABLE (SliderControlAttachment)
};

/** A toggle button that is on while the parameter is at 0.5 or above. */
class ButtonControlAttachment : private juce::Button::Listener
{
public:
    ButtonControlAttachment (juce::RangedAudioParameter& parameter, juce::Button& button,
                             juce::UndoManager* undoManager);
    ~ButtonControlAttachment() override;

private:
    void buttonClicked (juce::Button*) override;
    void show (float plainValue);

    juce::Button& button;
    ParameterFollower follower;
    bool showing = false;

    JUCE_DECLARE_NON_COPYABLE (ButtonControlAttachment)
};
