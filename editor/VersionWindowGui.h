#pragma once

// The about window: logo, product, version, build date, the host's plug-in format and the operating
// system, and a link to the maker's site, drawn over the editor's blurred snapshot. A child of the
// editor, which shows and hides it by its show request on its 100 ms timer; the link opens through
// the platform's document launcher. Message thread.

#include <juce_audio_processors/juce_audio_processors.h>

class PluginProcessor;

class VersionWindowGui : public juce::AudioProcessorEditor
{
public:
    explicit VersionWindowGui (PluginProcessor& processor);
    ~VersionWindowGui() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The editor's mouse press anywhere in the window: every press but one on the link asks for
        the about window to close. */
    void handleWindowPress();

    /** The landscape layout (logo left, text right) when the parent, or else the screen, is wider
        than high; the portrait layout (logo on top) otherwise. */
    bool isLandscape() const;
    juce::Rectangle<float> getLogoArea() const;
    juce::Rectangle<float> getTextArea() const;

    /** The lines of the text area, top to bottom. */
    juce::StringArray getTextLines() const;

    /** The editor's backdrop for the about window: a snapshot of the editor, blurred. */
    static juce::Image makeBlurredBackdrop (juce::Component& editor);

    /** A link that opens its address without a shell. */
    class LinkButton : public juce::HyperlinkButton
    {
    public:
        using juce::HyperlinkButton::HyperlinkButton;
        void clicked() override;
        void clicked (const juce::ModifierKeys&) override  { clicked(); }
    };

    LinkButton linkButton;
    juce::String versionText;
    juce::String buildDate;
    juce::String buildYear;
    int showRequest = 0;
    int shownState = -1;
    int referenceHeight = 250;

private:
    PluginProcessor* processor;
    juce::Image logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VersionWindowGui)
};
