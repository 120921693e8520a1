#pragma once

// The plug-in's warning box: a title, a message and one OK button on the browser panel's colours,
// with its warning mark drawn whole beside the text (JUCE's own box puts a large mark half outside
// its top-left corner). The window owns its look-and-feel, so it may outlive whoever opened it.
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

class PanelAlertLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PanelAlertLookAndFeel();

    /** Where the warning mark sits: inside the space the alert window leaves left of its text. */
    static juce::Rectangle<float> markArea() noexcept  { return { 16.0f, 26.0f, 48.0f, 44.0f }; }

    static const juce::Colour background, frame, text, mark;

    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
};

class PanelAlertWindow : public juce::AlertWindow
{
public:
    PanelAlertWindow (const juce::String& title, const juce::String& message);
    ~PanelAlertWindow() override;

    /** Shows a new box, not modal to anything; it deletes itself when dismissed. */
    static void showWarning (const juce::String& title, const juce::String& message);

private:
    PanelAlertLookAndFeel look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelAlertWindow)
};
