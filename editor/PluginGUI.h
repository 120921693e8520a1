#pragma once

// The control panel: the left-hand, 372 design units wide part of the window with every knob,
// switch, stepped selector, the level readouts and the A/B buttons, each control bound to its
// parameter. The editor owns it and gives it its bounds; the panel lays its children out from one
// table of rectangles in pixels of its 744 x 1378 background, so the whole panel scales with the
// window. Message thread only.

#include "ui/ButtonLAF.h"
#include "editor/ControlAttachments.h"
#include "editor/IOMeter.h"
#include "editor/MSlider.h"
#include "editor/MToggleButton.h"
#include "ui/EmbeddedImages.h"
#include "ui/SliderLAF.h"
#include "editor/SliderLinker.h"
#include "engine/ControlIds.h"
#include "presets/MPresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <BinaryData.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class PluginProcessor;

class PluginGUI : public juce::AudioProcessorEditor,
                  public juce::Button::Listener,
                  public juce::Slider::Listener,
                  public juce::MultiTimer
{
public:
    explicit PluginGUI (PluginProcessor& processor);
    ~PluginGUI() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics&) override {}
    void resized() override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void timerCallback (int timerId) override;

    enum TimerIds { controlsTimer = 0, labelsTimer = 1, huntingBlinkTimer = 7 };

    /** Shows or hides the value labels from the global option read afresh from the Default preset
        (Shift held shows them). */
    void applyLabelVisibility();
    /** Shows the labels option the user chose in the menu (1 off, 2 on), whether or not it could be
        stored: the panel keeps it until the option file changes again. */
    void setLabelOption (int option);
    /** The labels option on screen (Shift aside). */
    bool isLabelOptionOn() const noexcept  { return (int) ((double) labelOption - 1.0) != 0; }
    /** Stores the size the editor draws its panels at (its window's, unless a host imposed another
        ratio) as the instance's default size. */
    void storeEditorSize (int shownWidth, int shownHeight);
    /** Puts each stepped selector on the step nearest to its band's frequency, writing nothing. */
    void syncSteppedSliders();
    /** Shows the meter mode of a loaded state on both meter buttons and the readout, writing nothing. */
    void followMeterMode (bool peak);

    /** The two halves of the Ctrl+Alt gesture on one control group (a single control fills all
        three places). */
    void disableGroupUnderMouse (MSlider& a, MSlider& b, MSlider& c);
    void enableGroup (MSlider& a, MSlider& b, MSlider& c);

    /** Delivers a move (0), exit (1), enter (2), down (3) or up (4) at the target's centre. */
    static void sendSyntheticMouseEvent (juce::Component& target, int kind);

    /** Index of the band's nominal step nearest to the frequency (band 1 LB to 4 HB); ties go to
        the lower step. */
    float findNearestStep (int band, int frequency) const;

    // One row of the layout: where a control goes, in background pixels, and how it is placed.
    enum class Placement { component, button, slider };
    struct PlacementRow
    {
        Placement kind;
        juce::Component* (*control) (PluginGUI&);   // nullptr for a control this panel does not hold
        int x, y, w, h;
    };
    static const std::vector<PlacementRow>& placementTable();

    // The parameter bindings, in the order they are made.
    struct AttachmentRow { const char* parameterId; bool isButton; };
    static const std::vector<AttachmentRow>& attachmentTable();

    /** The control bound to a parameter, or nullptr. */
    juce::Component* findBoundControl (const juce::String& parameterId, bool isButton);

    MPresetManager presetManager;

private:
    PluginProcessor* pluginProcessor;

public:
    EmbeddedImages::StretchedPicture background { BinaryData::_K580_background_png, BinaryData::_K580_background_pngSize };

    LAFs::ButtonLAF typeButtonLookAndFeel { 0, false };

    LAFs::SliderLAF mixLookAndFeel { 9 };
    MSlider mixSlider { ControlIds::mix };
    LAFs::ButtonLAF lpSwitchLookAndFeel { 8, false };
    MToggleButton lpSwitch { ControlIds::lpActive };
    LAFs::SliderLAF lpfLookAndFeel { 11 };
    MSlider lpfSlider { ControlIds::lpFreq };

    LAFs::ButtonLAF hbSwitchLookAndFeel { 13, false };
    MToggleButton hbSwitch { ControlIds::eq4Active };
    LAFs::SliderLAF hbGainLookAndFeel { 8 };
    MSlider hbGainSlider { ControlIds::eq4Gain };
    LAFs::SliderLAF hbFreqLookAndFeel { 4 };
    MSlider hbFreqSlider { ControlIds::eq4Freq };
    LAFs::SliderLAF hbStepLookAndFeel { 0 };
    MSlider hbStepSlider { ControlIds::eq4StepFreq };
    LAFs::SliderLAF hbTypeLookAndFeel { 14 };
    MSlider hbTypeSlider { ControlIds::hbType };
    LAFs::ButtonLAF stepSwitchLookAndFeel { 12, false };
    MToggleButton hbStepSwitch { ControlIds::hbStep };
    std::array<MToggleButton, 3> hbTypeButtons { MToggleButton (ControlIds::hbType), MToggleButton (ControlIds::hbType),
                                                 MToggleButton (ControlIds::hbType) };

    LAFs::SliderLAF voicingLookAndFeel { 9 };
    MSlider voicingSlider { ControlIds::voicing };
    LAFs::ButtonLAF hmbSwitchLookAndFeel { 13, false };
    MToggleButton hmbSwitch { ControlIds::eq3Active };
    LAFs::SliderLAF hmbGainLookAndFeel { 7 };
    MSlider hmbGainSlider { ControlIds::eq3Gain };
    LAFs::SliderLAF hmbFreqLookAndFeel { 3 };
    MSlider hmbFreqSlider { ControlIds::eq3Freq };
    LAFs::SliderLAF hmbStepLookAndFeel { 0 };
    MSlider hmbStepSlider { ControlIds::eq3StepFreq };
    LAFs::SliderLAF hmbTypeLookAndFeel { 14 };
    MSlider hmbTypeSlider { ControlIds::hmbType };
    MToggleButton hmbStepSwitch { ControlIds::hmbStep };
    std::array<MToggleButton, 3> hmbTypeButtons { MToggleButton (ControlIds::hmbType), MToggleButton (ControlIds::hmbType),
                                                  MToggleButton (ControlIds::hmbType) };

    LAFs::SliderLAF mainOutLookAndFeel { 13 };
    MSlider mainOutSlider { ControlIds::mainOut };
    LAFs::SliderLAF trimOutLookAndFeel { 19 };
    MSlider trimOutSlider { ControlIds::trimOut };
    SliderLinker outputLinker { mainOutSlider, trimOutSlider };

    LAFs::ButtonLAF meterInLookAndFeel { 24, false }, meterOutLookAndFeel { 25, false };
    MToggleButton meterInButton { ExtraKeys::ioMeterMode };
    MToggleButton meterOutButton { ExtraKeys::ioMeterMode };
    IOMeter levelMeter;

    LAFs::ButtonLAF lmbSwitchLookAndFeel { 14, false };
    MToggleButton lmbSwitch { ControlIds::eq2Active };
    LAFs::SliderLAF lmbGainLookAndFeel { 6 };
    MSlider lmbGainSlider { ControlIds::eq2Gain };
    LAFs::SliderLAF lmbFreqLookAndFeel { 2 };
    MSlider lmbFreqSlider { ControlIds::eq2Freq };
    LAFs::SliderLAF lmbStepLookAndFeel { 0 };
    MSlider lmbStepSlider { ControlIds::eq2StepFreq };
    LAFs::SliderLAF lmbTypeLookAndFeel { 14 };
    MSlider lmbTypeSlider { ControlIds::lmbType };
    MToggleButton lmbStepSwitch { ControlIds::lmbStep };
    std::array<MToggleButton, 3> lmbTypeButtons { MToggleButton (ControlIds::lmbType), MToggleButton (ControlIds::lmbType),
                                                  MToggleButton (ControlIds::lmbType) };

    LAFs::ButtonLAF hpSwitchLookAndFeel { 9, false };
    MToggleButton hpSwitch { ControlIds::hpActive };
    LAFs::SliderLAF hpfLookAndFeel { 10 };
    MSlider hpfSlider { ControlIds::hpFreq };

    LAFs::ButtonLAF lbSwitchLookAndFeel { 14, false };
    MToggleButton lbSwitch { ControlIds::eq1Active };
    LAFs::SliderLAF lbGainLookAndFeel { 5 };
    MSlider lbGainSlider { ControlIds::eq1Gain };
    LAFs::SliderLAF lbFreqLookAndFeel { 1 };
    MSlider lbFreqSlider { ControlIds::eq1Freq };
    LAFs::SliderLAF lbStepLookAndFeel { 0 };
    MSlider lbStepSlider { ControlIds::eq1StepFreq };
    LAFs::SliderLAF lbTypeLookAndFeel { 14 };
    MSlider lbTypeSlider { ControlIds::lbType };
    MToggleButton lbStepSwitch { ControlIds::lbStep };
    LAFs::SliderLAF tremorLookAndFeel { 12 };
    MSlider tremorSlider { ControlIds::tremorGain };
    std::array<MToggleButton, 3> lbTypeButtons { MToggleButton (ControlIds::lbType), MToggleButton (ControlIds::lbType),
                                                 MToggleButton (ControlIds::lbType) };

    LAFs::ButtonLAF lsSwitchLookAndFeel { 10, false };
    MToggleButton lsSwitch { ControlIds::lsActive };
    LAFs::SliderLAF lsGainLookAndFeel { 16 };
    MSlider lsGainSlider { ControlIds::lsGain };
    LAFs::SliderLAF lsFreqLookAndFeel { 15 };
    MSlider lsFreqSlider { ControlIds::lsFreq };
    LAFs::SliderLAF hsFreqLookAndFeel { 17 };
    MSlider hsFreqSlider { ControlIds::hsFreq };
    LAFs::ButtonLAF hsSwitchLookAndFeel { 11, false };
    MToggleButton hsSwitch { ControlIds::hsActive };
    LAFs::SliderLAF hsGainLookAndFeel { 18 };
    MSlider hsGainSlider { ControlIds::hsGain };

    LAFs::ButtonLAF bypassLookAndFeel { 2, false };
    MToggleButton bypassSwitch { ControlIds::bypass };
    LAFs::ButtonLAF polarityLookAndFeel { 3, false };
    MToggleButton polaritySwitch { ControlIds::polarity };
    LAFs::ButtonLAF osLookAndFeel { 4, false };
    MToggleButton osSwitch { ControlIds::oversampling };
    LAFs::ButtonLAF hammerLookAndFeel { 15, false };
    MToggleButton hammerSwitch { ControlIds::hammerActive };
    LAFs::ButtonLAF dualMonoLookAndFeel { 5, false };
    MToggleButton dualMonoSwitch { ControlIds::dualMono };
    LAFs::ButtonLAF abLookAndFeel { 16, false };
    MToggleButton abButton;
    LAFs::ButtonLAF copyLookAndFeel { 17, true };
    MToggleButton copyButton;

    std::array<EmbeddedImages::StretchedPicture, 4> bandOverlays { {   // HB, HMB, LMB, LB
        { BinaryData::xOVER1_png, BinaryData::xOVER1_pngSize }, { BinaryData::xOVER2_png, BinaryData::xOVER2_pngSize },
        { BinaryData::xOVER3_png, BinaryData::xOVER3_pngSize }, { BinaryData::xOVER4_png, BinaryData::xOVER4_pngSize } } };
    MToggleButton dumpInfoButton;

private:
    struct Attachment
    {
        std::unique_ptr<ButtonControlAttachment> button;
        std::unique_ptr<SliderControlAttachment> slider;
    };
    std::vector<Attachment> attachments;

public:
    bool huntingActive = false;
    float huntingBlinkAlpha = 1.0f;
    bool huntingBlinkFalling = true;

    /** How many parameter bindings the panel holds. */
    int getNumAttachments() const noexcept  { return (int) attachments.size(); }

private:
    struct Band
    {
        MToggleButton& bandSwitch;
        MSlider& gain;
        MSlider& frequency;
        MSlider& stepSelector;
        MSlider& type;
        MToggleButton& stepSwitch;
        std::array<MToggleButton, 3>& typeButtons;
        const float* nominalSteps;
        int numSteps;
    };
    Band bandFor (int band);   // 1 LB to 4 HB

    void setUpSlider (MSlider& slider, LAFs::SliderLAF& laf);
    void setUpButton (MToggleButton& button, LAFs::ButtonLAF& laf);
    void setUpStepSelector (int band, LAFs::SliderLAF& laf);
    void setNearestStep (int band, juce::NotificationType notification);
    void placeComponent (int x, int y, int w, int h, juce::Component& c);
    void placeButton (int x, int y, int w, int h, juce::Button& button, LAFs::ButtonLAF& laf,
                      float imageWidth, float imageHeight, float centreX, float centreY);
    void placeSlider (int x, int y, int w, int h, MSlider& slider, LAFs::SliderLAF& laf,
                      float imageWidth, float imageHeight, float centreX, float centreY);
    juce::Rectangle<int> scaled (int x, int y, int w, int h) const;
    void createAttachments();

    // Behaviour of the open panel.
    void updateSectionAlpha();
    void updateFilterKnobImages();
    void updateBandGainKnobs();
    void updateSteppedSelectors();
    void updateSteppedSelector (int band, bool snapFrequency);
    void sweepControlGroups();
    void startHunting();
    void endHunting();
    void setBandWheelsEnabled (bool enabled);
    void forwardHoverToFrequencyKnob (const juce::MouseEvent& e, int kind);
    void applyLabelOption (int option);
    int readLabelOption (bool evenWhenUnchanged);
    void undoGestures();

    // What the labels option was read from last, so that an unchanged file is not parsed again.
    struct OptionFileStamp
    {
        juce::String path;
        std::uintmax_t size = 0;
        std::int64_t modified = 0;
        bool settled = false;   // written long enough before the read that its stamp is final
        int value = 0;
        bool valid = false;
    };
    OptionFileStamp labelOptionStamp;
    int labelOption = 0;          // the option on screen, as stored (1 off)
    int lastLabelReading = 0;     // the option file's value at the last read

    // Hunting ends when the press is lost some other way than a release reaching the panel.
    bool huntingWindowHadFocus = false;

    // Where the mouse is over this panel, from the events it hears (another window's pointer is
    // not this panel's business); the event then goes on to the hover forwarding.
    void trackMouse (const juce::MouseEvent& e, int kind);
    juce::Point<float> mousePosition;
    bool mouseOverPanel = false;

    // Set between the two deliveries of one of the panel's own wheel events.
    bool ownWheelEchoPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginGUI)
};
