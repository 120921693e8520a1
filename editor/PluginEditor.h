#pragma once

// The plug-in window. The host asks for it through createEditor; JUCE's client owns it and deletes
// it before the processor. It holds the main panel, the analyser panel to its right, its own three
// buttons (menu, high-pass position, analyser panel), the about window and the black fade of the
// analyser switch; it decides the window's size and fixed aspect ratio (narrow: the panel alone,
// 372 x 689 design units; wide: with the 720-unit analyser panel), shows the help box and keeps the
// window's size and shape in the plug-in state. Whatever size the host gives the window, the panel
// and the analyser are drawn at one scale at their design ratio, centred, and the spare strip shows
// the panel's ground. Message thread only.

#include "ui/ButtonLAF.h"
#include "editor/CornerGrip.h"
#include "editor/IRGraph.h"
#include "editor/KeyboardFocusKeeper.h"
#include "editor/MainMenu.h"
#include "editor/PluginGUI.h"
#include "ui/PopupMenuLookAndFeel.h"
#include "editor/TransitionComponent.h"
#include "editor/VersionWindowGui.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class PluginProcessor;

/** 1 while the help box is shown, 0 while hidden; shared by every editor window of the process. */
extern std::atomic<float> helpVisible;

class PluginEditor : public juce::AudioProcessorEditor,
                     public juce::Button::Listener,
                     public juce::Slider::Listener,
                     public juce::MultiTimer
{
public:
    explicit PluginEditor (PluginProcessor& processor);
    ~PluginEditor() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    void parentHierarchyChanged() override;
    int getControlParameterIndex (juce::Component& component) override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int timerId) override;

    enum TimerIds { controlsTimer = 0, helpTimer = 7, settleTimer = 9, widenTimer = 11 };

    // Sizing.
    void applyEditorSize (bool fromStoredSize);
    void updateResizeLimits();
    juce::Rectangle<int> getDisplayUserArea() const;
    void storeHeightAndRelayout();
    void relayout (bool fromStoredSize);

    /** The part of the window the panel (and the analyser panel) are drawn in: the largest
        rectangle of the design ratio that fits, centred. */
    juce::Rectangle<int> getContentArea() const noexcept { return contentArea; }

    /** The limits for the design width d on a display's user area: both ends at the design ratio,
        the upper one within 90 % of the area, the lower one the design height or less. */
    struct SizeLimits { int minW, minH, maxW, maxH; };
    static SizeLimits limitsFor (float d, juce::Rectangle<int> userArea);

    /** The colour of the strips beside the drawn panel: the ground of the panel's artwork. */
    static juce::Colour groundColour();

    /** While the window opens in the wide shape inside a host: it shows the narrow shape's size
        first, since a host may take its minimum from the first size it sees. */
    bool isWideningAfterAttach() const noexcept { return widenAfterAttach; }
    /** Shows the help of the named control (stepped selectors show their knob's); an empty name
        keeps the last text. */
    void updateHelpText (juce::String name);

    void stampVersion();

    /** Shows or hides everything but the about window (the about window hides them while shown). */
    void setMainControlsVisible (bool visible);

    // The menu and what sits behind it.
    void showMenu();
    void handleMenuResult (int id);
    void showAbout();

    /** The fade's black moment: the window takes its new shape unseen. */
    void onTransitionMidpoint();

    /** What the response graph draws: |H(k)| of the last measurement for bins 0 to 4095 (empty
        before the first), copied under the processor's responseLock. */
    std::function<std::vector<double>()> makeResponseProvider();

    /** The help box's name for the last control the mouse was over (the help texts key on it). */
    const juce::String& getHelpSubject() const noexcept  { return helpSubject; }
    juce::Rectangle<float> getHelpBoxArea() const noexcept { return helpBoxArea; }
    /** Where the help text goes in a help box: the box's middle 95 %, so a text at its least squeeze
        keeps the same margin to both sides of the box. */
    static juce::Rectangle<int> helpTextArea (juce::Rectangle<float> helpBox);
    const CornerGrip& getCornerGrip() const noexcept { return cornerGrip; }
    const juce::String& getLastPressedName() const noexcept { return lastPressedName; }
    const juce::String& getHelpText() const noexcept { return helpText; }
    const juce::Image& getBackdrop() const noexcept { return backdrop; }
    const MainMenu::GuidePaths& getGuidePaths() const noexcept { return guidePaths; }

    /** Where the editor's buttons go, in half design units. */
    struct ButtonRow { juce::ToggleButton PluginEditor::* button; LAFs::ButtonLAF PluginEditor::* lookAndFeel; int x, y, w, h; };
    static const std::array<ButtonRow, 3>& buttonTable();

    // The embedded typeface, installed as the default sans-serif face when the first window opens.
    static void installEmbeddedTypeface();
    static bool isEmbeddedTypefaceInstalled();

private:
    static bool preloadArtwork (PluginProcessor&);

    // First of all members: the artwork every look-and-feel below takes is decoded here, several
    // images at a time, before any of them asks for its own.
    bool artworkPreloaded;

    // Whether the state came without settings, read before the members below write theirs (the
    // analyser panel stores its level range when none is stored).
    bool stateHadNoSettings;

    void placeButton (int x, int y, int w, int h, juce::Button& button, LAFs::ButtonLAF& laf,
                      float imageX, float imageY, float imageW, float imageH);
    void setUpButton (juce::Button& button, LAFs::ButtonLAF& laf);
    static void removeButtonKeyboardFocus (juce::Component& parent);
    void drawMessageBox (juce::Graphics& g, const juce::String& text, float textOpacity);
    float designWidth() const noexcept;
    void storeShownSize();

    juce::Rectangle<int> contentArea;
    bool sizingInternally = false;   // our own size changes store their size themselves
    bool widenAfterAttach = false;

    juce::Rectangle<float> helpBoxArea;
    juce::String lastPressedName;
    juce::String helpText;
    juce::String helpSubject;
    float helpBoxDrawnVisible = -1.0f;   // helpVisible at the last paint

public:
    LAFs::ButtonLAF menuLookAndFeel { 18, true };
    juce::ToggleButton menuButton;
    LAFs::ButtonLAF hpfPositionLookAndFeel { 26, false };
    juce::ToggleButton hpfPositionButton;

private:
    int lastHammerMirror = -1;
    juce::Rectangle<int> lastDisplayArea;

public:
    PluginGUI panel;

private:
    juce::Image backdrop;
    juce::Colour veilColour { 0xff232323 };

public:
    VersionWindowGui aboutWindow;
    PopupMenuLookAndFeel popupMenuLookAndFeel;

private:
    MainMenu::GuidePaths guidePaths;
    PluginProcessor* pluginProcessor;

public:
    TransitionComponent transition;
    LAFs::ButtonLAF plotterLookAndFeel { 27, false };
    juce::ToggleButton plotterButton;
    IRGraph graph;

private:
    std::unique_ptr<ButtonControlAttachment> hpfPositionAttachment;

    // Hears the presses, releases and double-clicks on every descendant for the editor's own handlers. A separate listener rather than the
    // editor itself: as its own listener the editor would pass every wheel turn its children had
    // already used (or dropped while hunting) on to the host a second time.
    struct PressWatcher : juce::MouseListener
    {
        explicit PressWatcher (PluginEditor& e) : editor (e) {}
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void mouseDoubleClick (const juce::MouseEvent& e) override;
        PluginEditor& editor;
    };
    PressWatcher pressWatcher { *this };

    // The look of JUCE's corner resizer (which the editor base owns), kept off the help box.
    CornerGrip cornerGrip;
    void styleCornerResizer (bool attach);

public:
    KeyboardFocusKeeper focusKeeper { *this };

private:

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
