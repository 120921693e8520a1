/*
 * Builds the control panel, lays it out for the current size and ties its knobs and switches to
 * the processor's parameters. Two tables drive the work: resized scales the rows of one into
 * bounds, and createAttachments takes parameter ids from the other and looks for child controls of
 * the same name. The constructor must set the controls up first, because resized casts the look
 * each one was given and the name search walks the panel's children. Code common to the four
 * equaliser bands reaches a band's controls through bandFor, by a number from 1 to 4. On
 * destruction the parameter bindings go before the looks are taken off the controls.
 */
#include "editor/PluginGUI.h"

#include "ui/EmbeddedImages.h"

#include "engine/PluginProcessor.h"

#include <BinaryData.h>

namespace
{
    // The panel's size at scale 1. The placement table counts in halves of these units, so its
    // full area is 744 x 1378.
    constexpr float designWidth = 372.0f, designHeight = 689.0f;

    // Takes the number of elements from the array's type, so a band's step count follows its
    // frequency array without a second constant to keep in step.
    template <size_t N>
    constexpr int sizeOf (const std::array<float, N>&) { return (int) N; }

    // Hit shape of a slider by the style of its look-and-feel.
    struct HitShape
    {
        // With -1, placeSlider skips the whole block that reads this struct, so the other fields
        // then have no effect.
        int mode;                       // -1: keep what the slider has
        int curve;
        float centreX, centreY, radius;
        juce::Rectangle<float> label;   // empty: keep the slider's own
        int dragFactor;                 // times the height; 0: keep
    };

    // The style number is the key both here and in dragStyleFor. A style added to the looks but
    // not here falls to the default: the slider keeps the hit shape it has and a drag distance
    // equal to its height. placeSlider copies centre and radius for the curve modes too, so those
    // rows overwrite them with 0.
    HitShape hitShapeFor (int style)
    {
        switch (style)
        {
            // The last number sets how far the mouse must travel for the full range: a slider 90
            // pixels high with factor 2 needs 180 pixels, with factor 3 it needs 270.
            case 1: case 2: case 3: case 4: return { MSlider::circleOrLabel, 0, 1.0f, 0.816f, 1.0f, {}, 2 };
            case 15: case 17:               return { MSlider::circleOrLabel, 0, 1.0f, 0.8f, 1.0f, { 0.1f, 0.75f, 0.8f, 0.25f }, 2 };
            case 9: case 13:                return { MSlider::circleOrLabel, 0, 1.0f, 0.816f, 0.8f, { 0.05f, 0.72f, 0.9f, 0.3f }, 3 };
            case 19:                        return { MSlider::circleOrLabel, 0, 1.0f, 0.5f, 0.6f, { 0.0f, 0.5f, 1.0f, 0.5f }, 3 };
            case 10: case 11:               return { MSlider::curveOrLabel, 0, 0, 0, 0, {}, 1 };
            case 5: case 6: case 7: case 8: return { MSlider::curveOrLabel, 1, 0, 0, 0, {}, 1 };
            case 12:                        return { MSlider::curveOrLabel, 2, 0, 0, 0, { 0.25f, 0.6f, 0.5f, 0.3f }, 1 };
            default:                        return { -1, 0, 0, 0, 0, {}, 0 };
        }
    }

    // The listed styles turn on up and down movement alone; the rest also answer to sideways
    // movement. The groups differ from those in hitShapeFor: style 12 has a curve hit mode like 5
    // to 8, yet drags in both directions.
    juce::Slider::SliderStyle dragStyleFor (int style)
    {
        switch (style)
        {
            case 5: case 6: case 7: case 8: case 10: case 11: case 16: case 18: return juce::Slider::RotaryVerticalDrag;
            default: return juce::Slider::RotaryHorizontalVerticalDrag;
        }
    }
}

//==============================================================================
const std::vector<PluginGUI::PlacementRow>& PluginGUI::placementTable()
{
    using P = Placement;
    using G = PluginGUI;
    // Rows in call order.
    static const std::vector<PlacementRow> rows {
        { P::component, [] (G& p) -> juce::Component* { return &p.presetManager; }, 0, 8, 744, 482 },
        { P::button, [] (G& p) -> juce::Component* { return &p.lpSwitch; },          166, 136, 65, 38 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.lpfSlider; },         141, 164, 119, 194 },
        { P::button, [] (G& p) -> juce::Component* { return &p.hbSwitch; },          306, 130, 120, 54 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.hbFreqSlider; },      307, 187, 129, 160 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.hbStepSlider; },      307, 187, 129, 160 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.hbTypeSlider; },      477, 133, 120, 42 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.hbGainSlider; },      483, 165, 119, 194 },
        { P::button, [] (G& p) -> juce::Component* { return &p.hbStepSwitch; },      575, 235, 45, 45 },
        { P::button, [] (G& p) -> juce::Component* { return &p.hbTypeButtons[0]; },  477, 133, 40, 42 },
        { P::button, [] (G& p) -> juce::Component* { return &p.hbTypeButtons[1]; },  517, 133, 40, 42 },
        { P::button, [] (G& p) -> juce::Component* { return &p.hbTypeButtons[2]; },  557, 133, 40, 42 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.mixSlider; },         163, 435, 100, 125 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.voicingSlider; },     67, 435, 100, 125 },
        { P::button, [] (G& p) -> juce::Component* { return &p.hmbSwitch; },         300, 341, 120, 54 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.hmbFreqSlider; },     300, 398, 143, 176 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.hmbStepSlider; },     300, 398, 143, 176 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.hmbTypeSlider; },     496, 346, 120, 42 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.hmbGainSlider; },     506, 381, 121, 203 },
        { P::button, [] (G& p) -> juce::Component* { return &p.hmbStepSwitch; },     598, 452, 45, 45 },
        { P::button, [] (G& p) -> juce::Component* { return &p.hmbTypeButtons[0]; }, 496, 346, 40, 42 },
        { P::button, [] (G& p) -> juce::Component* { return &p.hmbTypeButtons[1]; }, 536, 346, 40, 42 },
        { P::button, [] (G& p) -> juce::Component* { return &p.hmbTypeButtons[2]; }, 576, 346, 40, 42 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.mainOutSlider; },     67, 574, 100, 125 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.trimOutSlider; },     161, 595, 70, 70 },
        { P::component, [] (G& p) -> juce::Component* { return &p.levelMeter; },     82, 720, 170, 48 },
        { P::button, [] (G& p) -> juce::Component* { return &p.meterOutButton; },    179, 700, 69, 53 },
        { P::button, [] (G& p) -> juce::Component* { return &p.meterInButton; },     84, 700, 69, 53 },
        { P::button, [] (G& p) -> juce::Component* { return &p.lmbSwitch; },         297, 564, 120, 54 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.lmbFreqSlider; },     294, 623, 155, 192 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.lmbStepSlider; },     294, 623, 155, 192 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.lmbTypeSlider; },     517, 569, 120, 42 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.lmbGainSlider; },     532, 605, 119, 214 },
        { P::button, [] (G& p) -> juce::Component* { return &p.lmbStepSwitch; },     625, 683, 45, 45 },
        { P::button, [] (G& p) -> juce::Component* { return &p.lmbTypeButtons[0]; }, 517, 569, 40, 42 },
        { P::button, [] (G& p) -> juce::Component* { return &p.lmbTypeButtons[1]; }, 557, 569, 40, 42 },
        { P::button, [] (G& p) -> juce::Component* { return &p.lmbTypeButtons[2]; }, 597, 569, 40, 42 },
        { P::button, [] (G& p) -> juce::Component* { return &p.hpSwitch; },          101, 810, 65, 38 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.hpfSlider; },         59, 838, 124, 236 },
        { P::button, [] (G& p) -> juce::Component* { return &p.lbSwitch; },          310, 803, 120, 54 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.lbFreqSlider; },      283, 861, 177, 219 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.lbStepSlider; },      283, 861, 177, 219 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.lbTypeSlider; },      538, 808, 120, 42 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.lbGainSlider; },      557, 843, 124, 236 },
        { P::button, [] (G& p) -> juce::Component* { return &p.lbStepSwitch; },      655, 931, 45, 45 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.tremorSlider; },      260, 1079, 214, 135 },
        { P::button, [] (G& p) -> juce::Component* { return &p.lbTypeButtons[0]; },  538, 808, 40, 42 },
        { P::button, [] (G& p) -> juce::Component* { return &p.lbTypeButtons[1]; },  578, 808, 40, 42 },
        { P::button, [] (G& p) -> juce::Component* { return &p.lbTypeButtons[2]; },  618, 808, 40, 42 },
        { P::button, [] (G& p) -> juce::Component* { return &p.lsSwitch; },          68, 1102, 160, 38 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.lsGainSlider; },      39, 1130, 109, 161 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.lsFreqSlider; },      148, 1149, 105, 140 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.hsFreqSlider; },      491, 1149, 104, 140 },
        { P::button, [] (G& p) -> juce::Component* { return &p.hsSwitch; },          518, 1103, 160, 38 },
        { P::slider, [] (G& p) -> juce::Component* { return &p.hsGainSlider; },      596, 1130, 109, 161 },
        { P::button, [] (G& p) -> juce::Component* { return &p.bypassSwitch; },      8, 7, 45, 38 },
        { P::button, [] (G& p) -> juce::Component* { return &p.polaritySwitch; },    88, 335, 56, 56 },
        { P::button, [] (G& p) -> juce::Component* { return &p.osSwitch; },          56, 7, 45, 38 },
        { P::button, [] (G& p) -> juce::Component* { return &p.hammerSwitch; },      8, 1336, 45, 38 },
        { P::button, [] (G& p) -> juce::Component* { return &p.dualMonoSwitch; },    8, 1295, 45, 38 },
        { P::button, [] (G& p) -> juce::Component* { return &p.abButton; },          524, 7, 80, 38 },
        { P::button, [] (G& p) -> juce::Component* { return &p.copyButton; },        609, 7, 56, 38 },
    };
    // Positions and sizes are in half design units: the hammer switch ends at 1336 + 38 = 1374 of
    // 1378. The list is built once, on the first call, and serves every panel, since each lambda
    // is handed the panel whose control it returns. The kind in a row must match the control's
    // real class, because resized casts on the strength of it.
    return rows;
}

// The flag says whether the parameter belongs to a button or a slider; findBoundControl uses it to
// pick between children that share a name. The meter and A/B buttons have no row here and take
// their state from the processor in the constructor.
const std::vector<PluginGUI::AttachmentRow>& PluginGUI::attachmentTable()
{
    using namespace ControlIds;
    static const std::vector<AttachmentRow> rows {
        { infoDump, true }, { bypass, true }, { polarity, true }, { oversampling, true },
        { eq1Active, true }, { eq2Active, true }, { eq3Active, true }, { eq4Active, true },
        { lbStep, true }, { lmbStep, true }, { hmbStep, true }, { hbStep, true },
        { eq1Freq, false }, { eq2Freq, false }, { eq3Freq, false }, { eq4Freq, false },
        { eq1Gain, false }, { eq2Gain, false }, { eq3Gain, false }, { eq4Gain, false }, { voicing, false },
        { hammerActive, true }, { hpActive, true }, { hpFreq, false }, { lpActive, true },
        { lpFreq, false }, { tremorGain, false }, { mainOut, false }, { trimOut, false },
        { lbType, false }, { lmbType, false }, { hmbType, false }, { hbType, false },
        { lsActive, true }, { lsFreq, false }, { lsGain, false }, { hsActive, true },
        { hsFreq, false }, { hsGain, false }, { mix, false }, { dualMono, true },
    };
    // The order of the rows is the order in which the bindings are made, and the destructor
    // removes them from the last to the first.
    return rows;
}

//==============================================================================
PluginGUI::PluginGUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      presetManager (p),
      pluginProcessor (&p),
      levelMeter ([&p] { return p.getRmsLevel (0); }, [&p] { return p.getPeakLevel (0); },
                  [&p] { return p.getRmsLevel (1); }, [&p] { return p.getPeakLevel (1); })
{
    // The second argument makes the panel hear the mouse on nested children as well, not just on
    // its own bare surface.
    addMouseListener (this, true);

    // Both intervals are in milliseconds. The callbacks come on the message thread, so with the
    // panel built there neither can run before the constructor has finished.
    startTimer (controlsTimer, 100);
    startTimer (labelsTimer, 500);

    // Each set-up call also adds its control as a child, and JUCE puts later children in front, so
    // the order from here on is the stacking order. Within a band the step selector must follow
    // the frequency knob whose bounds it shares, the step switch must follow the gain knob it
    // overlaps, and the type buttons must follow their strip. Otherwise the control behind would
    // not get the clicks.
    setUpButton (dumpInfoButton, typeButtonLookAndFeel);
    setUpSlider (mixSlider, mixLookAndFeel);
    setUpSlider (lpfSlider, lpfLookAndFeel);
    setUpButton (lpSwitch, lpSwitchLookAndFeel);

    setUpButton (hbSwitch, hbSwitchLookAndFeel);
    setUpSlider (hbGainSlider, hbGainLookAndFeel);
    setUpSlider (hbFreqSlider, hbFreqLookAndFeel);
    // Must come before setNearestStep for the same band: it sets the selector's range, and a value
    // set earlier would be limited to the range the slider had before.
    setUpStepSelector (4, hbStepLookAndFeel);
    setUpSlider (hbTypeSlider, hbTypeLookAndFeel);
    setUpButton (hbStepSwitch, stepSwitchLookAndFeel);
    // Without notification: opening the window must not write the frequency of a stepped band.
    setNearestStep (4, juce::dontSendNotification);
    for (auto& b : hbTypeButtons)
        setUpButton (b, typeButtonLookAndFeel);

    setUpSlider (voicingSlider, voicingLookAndFeel);
    setUpButton (hmbSwitch, hmbSwitchLookAndFeel);
    setUpSlider (hmbGainSlider, hmbGainLookAndFeel);
    setUpSlider (hmbFreqSlider, hmbFreqLookAndFeel);
    setUpStepSelector (3, hmbStepLookAndFeel);
    setUpSlider (hmbTypeSlider, hmbTypeLookAndFeel);
    setUpButton (hmbStepSwitch, stepSwitchLookAndFeel);
    setNearestStep (3, juce::dontSendNotification);
    for (auto& b : hmbTypeButtons)
        setUpButton (b, typeButtonLookAndFeel);

    setUpSlider (mainOutSlider, mainOutLookAndFeel);
    setUpSlider (trimOutSlider, trimOutLookAndFeel);
    // Added ahead of the two meter buttons, whose areas overlap it, so that they lie in front. The
    // meter's callbacks hold a reference to the processor, which therefore has to outlive the
    // panel.
    addAndMakeVisible (levelMeter);
    // Only a stored 2 means peak mode; any other value gives RMS. Both buttons show the same
    // state, and rmsMode is its opposite.
    const bool peakMode = (int) pluginProcessor->getExtraValue (ExtraKeys::ioMeterMode, extraType) == 2;
    meterInButton.setToggleState (peakMode, juce::dontSendNotification);
    meterOutButton.setToggleState (peakMode, juce::dontSendNotification);
    levelMeter.rmsMode = ! peakMode;
    setUpButton (meterInButton, meterInLookAndFeel);
    setUpButton (meterOutButton, meterOutLookAndFeel);

    setUpButton (lmbSwitch, lmbSwitchLookAndFeel);
    setUpSlider (lmbGainSlider, lmbGainLookAndFeel);
    setUpSlider (lmbFreqSlider, lmbFreqLookAndFeel);
    setUpStepSelector (2, lmbStepLookAndFeel);
    setUpSlider (lmbTypeSlider, lmbTypeLookAndFeel);
    setUpButton (lmbStepSwitch, stepSwitchLookAndFeel);
    setNearestStep (2, juce::dontSendNotification);
    for (auto& b : lmbTypeButtons)
        setUpButton (b, typeButtonLookAndFeel);

    setUpButton (hpSwitch, hpSwitchLookAndFeel);
    setUpSlider (hpfSlider, hpfLookAndFeel);

    setUpButton (lbSwitch, lbSwitchLookAndFeel);
    setUpSlider (lbGainSlider, lbGainLookAndFeel);
    setUpSlider (lbFreqSlider, lbFreqLookAndFeel);
    setUpStepSelector (1, lbStepLookAndFeel);
    setUpSlider (lbTypeSlider, lbTypeLookAndFeel);
    setUpButton (lbStepSwitch, stepSwitchLookAndFeel);
    setNearestStep (1, juce::dontSendNotification);
    setUpSlider (tremorSlider, tremorLookAndFeel);
    for (auto& b : lbTypeButtons)
        setUpButton (b, typeButtonLookAndFeel);

    setUpSlider (lsGainSlider, lsGainLookAndFeel);
    setUpSlider (lsFreqSlider, lsFreqLookAndFeel);
    setUpButton (lsSwitch, lsSwitchLookAndFeel);
    setUpSlider (hsFreqSlider, hsFreqLookAndFeel);
    setUpSlider (hsGainSlider, hsGainLookAndFeel);
    setUpButton (hsSwitch, hsSwitchLookAndFeel);

    setUpButton (bypassSwitch, bypassLookAndFeel);
    setUpButton (polaritySwitch, polarityLookAndFeel);
    setUpButton (osSwitch, osLookAndFeel);
    setUpButton (hammerSwitch, hammerLookAndFeel);
    setUpButton (dualMonoSwitch, dualMonoLookAndFeel);
    setUpButton (abButton, abLookAndFeel);
    setUpButton (copyButton, copyLookAndFeel);

    // The panel already listens to this button, so a notification would arrive in buttonClicked
    // like a click by the user. The button is on for any slot other than 0, and the copy button's
    // direction follows the same test.
    abButton.setToggleState (pluginProcessor->abActiveSlot != 0, juce::dontSendNotification);
    copyLookAndFeel.setCopyDirection (pluginProcessor->abActiveSlot != 0);

    // Has to follow the set-up calls above, because controls are found by searching the panel's
    // children. It also has to precede the loop below, which works from the switch states the
    // bindings set.
    createAttachments();

    // The step switches give the band gain knobs their intervals (their attachments have just set
    // the switches without telling the panel).
    for (auto* s : { &lbStepSwitch, &lmbStepSwitch, &hmbStepSwitch, &hbStepSwitch })
        buttonClicked (s);

    applyLabelVisibility();

    // Being last makes this the front child. Its row covers the panel's full width from 8 to 490
    // half units, over many of the controls there, so its own hit test decides which clicks get
    // through to them.
    addAndMakeVisible (presetManager);
}

PluginGUI::~PluginGUI()
{
    // Runs while the bindings and controls still exist.
    undoGestures();

    // The bindings refer to controls, so they go while those are alive. Popping from the back
    // fixes the order as last made, first removed, which the vector's own destructor does not
    // promise.
    while (! attachments.empty())
        attachments.pop_back();

    // JUCE expects no component to be using a look-and-feel when that look is destroyed. Clearing
    // them here makes the order in which the members are destroyed irrelevant.
    for (auto* c : getChildren())
        c->setLookAndFeel (nullptr);
}

//==============================================================================
PluginGUI::Band PluginGUI::bandFor (int band)
{
    // Bands run from 1 (lb) to 4 (hb), and any other number also gives hb. The result holds
    // references to the panel's own members and a pointer to the step frequencies, so use it at
    // once and do not keep it beyond the panel's life.
    switch (band)
    {
        case 1:  return { lbSwitch, lbGainSlider, lbFreqSlider, lbStepSlider, lbTypeSlider, lbStepSwitch, lbTypeButtons,
                          lbStepFreqsNominal.data(), sizeOf (lbStepFreqsNominal) };
        case 2:  return { lmbSwitch, lmbGainSlider, lmbFreqSlider, lmbStepSlider, lmbTypeSlider, lmbStepSwitch, lmbTypeButtons,
                          lmbStepFreqsNominal.data(), sizeOf (lmbStepFreqsNominal) };
        case 3:  return { hmbSwitch, hmbGainSlider, hmbFreqSlider, hmbStepSlider, hmbTypeSlider, hmbStepSwitch, hmbTypeButtons,
                          hmbStepFreqsNominal.data(), sizeOf (hmbStepFreqsNominal) };
        default: return { hbSwitch, hbGainSlider, hbFreqSlider, hbStepSlider, hbTypeSlider, hbStepSwitch, hbTypeButtons,
                          hbStepFreqsNominal.data(), sizeOf (hbStepFreqsNominal) };
    }
}

// Returns the index of the step closest to the frequency, not the step's frequency. With steps at
// 100 and 200, an input of 160 gives 1. An input of 150 is 50 from both and gives 0, because a
// later step must be strictly closer to win.
float PluginGUI::findNearestStep (int band, int frequency) const
{
    // bandFor hands out changeable references and so is not const; the cast is sound because this
    // method only reads through them.
    auto b = const_cast<PluginGUI*> (this)->bandFor (band);
    // The selector's present position is the answer if no step lies closer than the starting
    // distance of 99999.
    float result = (float) b.stepSelector.getValue();
    float best = 99999.0f;
    for (int i = 0; i < b.numSteps; ++i)
    {
        const float d = std::abs (b.nominalSteps[i] - (float) frequency);
        if (d < best)
        {
            best = d;
            result = (float) i;
        }
    }
    return result;
}

void PluginGUI::setUpSlider (MSlider& slider, LAFs::SliderLAF& laf)
{
    // For style 14 the value text is turned off in two places, the look and JUCE's own text box.
    if (laf.getStyle() == 14)
    {
        laf.setValueLabelEnabled (false);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 1, 1);
    }

    slider.setSliderStyle (dragStyleFor (laf.getStyle()));
    if (&slider.getLookAndFeel() != &laf)
        slider.setLookAndFeel (&laf);
    // From here on a value change sent with notification reaches the panel's sliderValueChanged,
    // even while the constructor is still running.
    slider.addListener (this);
    addAndMakeVisible (slider);
}

// The selector's value is an index into the band's step frequencies: six steps would give the
// positions 0 to 5 in whole steps. A double-click goes back to the first step.
void PluginGUI::setUpStepSelector (int band, LAFs::SliderLAF& laf)
{
    auto b = bandFor (band);
    b.stepSelector.setRange (0.0, (double) (b.numSteps - 1), 1.0);
    b.stepSelector.setDoubleClickReturnValue (true, 0.0);
    laf.setValueLabelEnabled (false);
    b.stepSelector.setTextBoxStyle (juce::Slider::NoTextBox, false, 1, 1);
    // The selector and the frequency knob have identical rows in the placement table, so they
    // cover exactly the same area.
    b.stepSelector.liesOver (b.frequency);
    setUpSlider (b.stepSelector, laf);
}

// Moves the selector to the step closest to the frequency knob without touching the knob. The
// frequency is cut to a whole number first, so 99.7 is compared as 99. The caller decides whether
// listeners hear of the move.
void PluginGUI::setNearestStep (int band, juce::NotificationType notification)
{
    auto b = bandFor (band);
    b.stepSelector.setValue (findNearestStep (band, (int) b.frequency.getValue()), notification);
}

// Gives a button its hit area, look, toggle behaviour and listener. The look set here is the one
// resized later casts to ButtonLAF, so a button in the placement table has to pass through here
// before the first layout.
void PluginGUI::setUpButton (MToggleButton& button, LAFs::ButtonLAF& laf)
{
    if (&button == &hbSwitch || &button == &lbSwitch)
        button.hitArea = { 0.1f, 0.2f, 0.7f, 0.6f };
    else if (&button == &hmbSwitch || &button == &lmbSwitch)
        button.hitArea = { 0.1f, 0.2f, 0.83f, 0.6f };

    // The type buttons and the info-dump toggle are invisible but take clicks.
    if (laf.getStyle() == typeButtonLookAndFeel.getStyle())
        button.setAlpha (0.0f);

    // JUCE flips the state before it tells the listeners, so buttonClicked reads the new state.
    button.setClickingTogglesState (true);
    if (&button.getLookAndFeel() != &laf)
        button.setLookAndFeel (&laf);
    addAndMakeVisible (button);
    button.addListener (this);
}

//==============================================================================
juce::Rectangle<int> PluginGUI::scaled (int x, int y, int w, int h) const
{
    // At 372 x 689 both factors are 0.5. Width and height scale separately, so the artwork keeps
    // its shape only if the owner gives the panel the design ratio.
    const float sx = 0.5f * (float) getWidth() / designWidth, sy = 0.5f * (float) getHeight() / designHeight;
    // Every number is cut down on its own. At scale 0.5 the row 141, 164, 119, 194 becomes 70, 82,
    // 59, 97: the right edge falls at 129 where the exact one is 130, so neighbours can end up a
    // pixel apart.
    return { (int) ((float) x * sx), (int) ((float) y * sy), (int) ((float) w * sx), (int) ((float) h * sy) };
}

void PluginGUI::placeComponent (int x, int y, int w, int h, juce::Component& c)
{
    c.setBounds (scaled (x, y, w, h));
}

void PluginGUI::placeButton (int x, int y, int w, int h, juce::Button& button, LAFs::ButtonLAF& laf,
                             float imageWidth, float imageHeight, float centreX, float centreY)
{
    button.setBounds (scaled (x, y, w, h));
    const float sx = 0.5f * (float) getWidth() / designWidth, sy = 0.5f * (float) getHeight() / designHeight;
    // The call does not say which button it is for, so buttons that share a look must have the
    // same size in the table. The step switches are all 45 x 45 and the type buttons all 40 x 42;
    // a different size for one of them would feed the shared look conflicting values.
    laf.setImageGeometry ((float) button.getWidth(), (float) button.getHeight(),
                                  imageWidth * sx, imageHeight * sy, centreX * sx, centreY * sy);
}

void PluginGUI::placeSlider (int x, int y, int w, int h, MSlider& slider, LAFs::SliderLAF& laf,
                             float imageWidth, float imageHeight, float centreX, float centreY)
{
    slider.setBounds (scaled (x, y, w, h));
    const float sx = 0.5f * (float) getWidth() / designWidth, sy = 0.5f * (float) getHeight() / designHeight;
    // Unlike the button version, this passes the slider along with its size.
    laf.setImageGeometry (slider, (float) slider.getWidth(), (float) slider.getHeight(),
                                  imageWidth * sx, imageHeight * sy, centreX * sx, centreY * sy);

    const int height = slider.getHeight();
    // The number of pixels for a full-range drag, by default the slider's height, so the feel
    // scales with the window. JUCE requires a positive distance, and a tiny panel can cut the
    // height to 0, hence the minimum of 1.
    slider.setMouseDragSensitivity (juce::jmax (1, height));

    // A starting shape for the step selectors. It has to be set before the lookup by style below,
    // which replaces it when the selector's look has a shape of its own.
    if (&slider == &lbStepSlider || &slider == &lmbStepSlider || &slider == &hmbStepSlider || &slider == &hbStepSlider)
    {
        slider.hitMode = MSlider::circleOrLabel;
        slider.circleCentreX = 1.0f;
        slider.circleCentreY = 0.816f;
        slider.radiusFactor = 1.0f;
        slider.setMouseDragSensitivity (juce::jmax (1, 2 * height));
    }

    const auto shape = hitShapeFor (laf.getStyle());
    if (shape.mode >= 0)
    {
        slider.hitMode = shape.mode;
        slider.curveVariant = shape.curve;
        slider.circleCentreX = shape.centreX;
        slider.circleCentreY = shape.centreY;
        slider.radiusFactor = shape.radius;
        // An empty rectangle in the table means no change, so the slider's existing label area
        // stays.
        if (! shape.label.isEmpty())
            slider.labelArea = shape.label;
        slider.setMouseDragSensitivity (juce::jmax (1, shape.dragFactor * height));
    }
}

// Walks the placement table and sets bounds, image geometry and, for sliders, hit shape and drag
// distance. All of it is worked out afresh from the design numbers, so rounding does not build up
// over repeated resizes.
void PluginGUI::resized()
{
    for (const auto& row : placementTable())
    {
        auto* c = row.control != nullptr ? row.control (*this) : nullptr;
        if (c == nullptr)
            continue;

        // The static casts trust the row's kind. The casts to a look reference are checked and
        // throw std::bad_cast if the control does not carry a look of that class.
        switch (row.kind)
        {
            case Placement::component:
                placeComponent (row.x, row.y, row.w, row.h, *c);
                break;
            case Placement::button:
            {
                auto& button = *static_cast<juce::Button*> (c);
                auto& laf = dynamic_cast<LAFs::ButtonLAF&> (button.getLookAndFeel());
                // The zeros are the image size and centre; they stay zero after scaling, so only
                // the button's own size tells the look anything here.
                placeButton (row.x, row.y, row.w, row.h, button, laf, 0.0f, 0.0f, 0.0f, 0.0f);
                break;
            }
            case Placement::slider:
            {
                auto& slider = *static_cast<MSlider*> (c);
                auto& laf = dynamic_cast<LAFs::SliderLAF&> (slider.getLookAndFeel());
                placeSlider (row.x, row.y, row.w, row.h, slider, laf, 0.0f, 0.0f, 0.0f, 0.0f);
                break;
            }
        }
    }
}

void PluginGUI::paint (juce::Graphics& g)
{
    // The background comes first and fills the whole panel; the overlays are drawn over the same
    // full area, so they need no positions of their own.
    const auto area = getLocalBounds().toFloat();
    background.draw (g, area);

    // A band that is switched off glows red, brighter the higher its gain.
    for (int band = 1; band <= 4; ++band)
    {
        auto b = bandFor (band);
        if (b.bandSwitch.getToggleState())
            continue;
        // The proportion is the knob's travel from 0 to 1, including any skew of its range, rather
        // than the raw gain value.
        const auto proportion = (float) b.gain.valueToProportionOfLength (b.gain.getValue());
        // The lowest gain still gives 0.4, the middle of the travel 0.7 and the top 1.0, so a band
        // that is off is always marked.
        g.setOpacity (0.4f + 0.6f * proportion);
        // The overlays are stored from the highest band down: band 4 uses index 0 and band 1 uses
        // index 3.
        bandOverlays[(size_t) (4 - band)].draw (g, area);
        g.setOpacity (1.0f);
    }
}

//==============================================================================
void PluginGUI::createAttachments()
{
    auto& state = pluginProcessor->getValueTreeState();
    // There is one entry for each table row, in the same order.
    attachments.reserve (attachmentTable().size());
    for (const auto& row : attachmentTable())
    {
        Attachment a;
        // An id the processor does not know gives a null pointer, and the row's entry then stays
        // empty.
        if (auto* parameter = state.getParameter (row.parameterId))
        {
            if (row.isButton)
            {
                if (auto* button = dynamic_cast<juce::Button*> (findBoundControl (row.parameterId, true)))
                    a.button = std::make_unique<ButtonControlAttachment> (*parameter, *button, state.undoManager);
            }
            else if (auto* slider = dynamic_cast<juce::Slider*> (findBoundControl (row.parameterId, false)))
            {
                a.slider = std::make_unique<SliderControlAttachment> (*parameter, *slider, state.undoManager);
            }
        }
        // Stops a debug build when a row found no parameter or no control of the right kind, as
        // after renaming one side only. A release build carries on with that control unbound.
        jassert (a.button != nullptr || a.slider != nullptr);
        // Moved because the entry owns its binding through a unique pointer, which cannot be
        // copied.
        attachments.push_back (std::move (a));
    }
}

// Finds the control for a parameter by component name, so a control's name has to equal its
// parameter id. Only direct children are searched, from back to front, and the first with the
// right name and class wins; with no match the result is null.
juce::Component* PluginGUI::findBoundControl (const juce::String& parameterId, bool isButton)
{
    // The info-dump toggle is returned directly, whatever its component name is. Asking for a
    // slider under this id gives null.
    if (parameterId == ControlIds::infoDump)
        return isButton ? &dumpInfoButton : nullptr;

    // The type buttons share their strip's name: a slider binding wants the strip itself.
    for (auto* c : getChildren())
        if (c->getName() == parameterId && (isButton ? dynamic_cast<juce::Button*> (c) != nullptr
                                                     : dynamic_cast<juce::Slider*> (c) != nullptr))
            return c;
    return nullptr;
}
