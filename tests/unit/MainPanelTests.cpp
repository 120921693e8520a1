// The main panel inside a real editor: every control where the placement table puts it at three
// sizes, the hit shapes placement gives the sliders, every parameter binding both ways, the host's
// parameter index of each control, and the panel's own clicks (type buttons, step switches, meter
// mode, stepped selectors).

#include "support/EditorTestTools.h"

#include <gtest/gtest.h>

namespace
{
    using Getter = juce::Component& (*) (PluginGUI&);
    // A control with its expected rectangle in background pixels. The control is held as a
    // function taking the panel, not as a pointer, so the table can be built before an editor
    // exists and applied to the panel of each editor a test opens.
    struct Row { Getter control; int x, y, w, h; };

// The lambda captures nothing, which is what lets it convert to the plain function pointer in Row.
// The member is pasted in as text, so an array element such as hbTypeButtons[0] works as well as a
// simple name.
#define K580_ROW(member, x, y, w, h) Row { [] (PluginGUI& p) -> juce::Component& { return p.member; }, x, y, w, h }

    // The placement table in background pixels (744 x 1378), call order; the preset browser's bar
    // (0, 8, 744, 482) comes with the browser.
    const Row placement[] = {
        K580_ROW (lpSwitch, 166, 136, 65, 38),          K580_ROW (lpfSlider, 141, 164, 119, 194),
        K580_ROW (hbSwitch, 306, 130, 120, 54),         K580_ROW (hbFreqSlider, 307, 187, 129, 160),
        K580_ROW (hbStepSlider, 307, 187, 129, 160),    K580_ROW (hbTypeSlider, 477, 133, 120, 42),
        K580_ROW (hbGainSlider, 483, 165, 119, 194),    K580_ROW (hbStepSwitch, 575, 235, 45, 45),
        K580_ROW (hbTypeButtons[0], 477, 133, 40, 42),  K580_ROW (hbTypeButtons[1], 517, 133, 40, 42),
        K580_ROW (hbTypeButtons[2], 557, 133, 40, 42),  K580_ROW (mixSlider, 163, 435, 100, 125),
        K580_ROW (voicingSlider, 67, 435, 100, 125),    K580_ROW (hmbSwitch, 300, 341, 120, 54),
        K580_ROW (hmbFreqSlider, 300, 398, 143, 176),   K580_ROW (hmbStepSlider, 300, 398, 143, 176),
        K580_ROW (hmbTypeSlider, 496, 346, 120, 42),    K580_ROW (hmbGainSlider, 506, 381, 121, 203),
        K580_ROW (hmbStepSwitch, 598, 452, 45, 45),     K580_ROW (hmbTypeButtons[0], 496, 346, 40, 42),
        K580_ROW (hmbTypeButtons[1], 536, 346, 40, 42), K580_ROW (hmbTypeButtons[2], 576, 346, 40, 42),
        K580_ROW (mainOutSlider, 67, 574, 100, 125),    K580_ROW (trimOutSlider, 161, 595, 70, 70),
        K580_ROW (levelMeter, 82, 720, 170, 48),        K580_ROW (meterOutButton, 179, 700, 69, 53),
        K580_ROW (meterInButton, 84, 700, 69, 53),      K580_ROW (lmbSwitch, 297, 564, 120, 54),
        K580_ROW (lmbFreqSlider, 294, 623, 155, 192),   K580_ROW (lmbStepSlider, 294, 623, 155, 192),
        K580_ROW (lmbTypeSlider, 517, 569, 120, 42),    K580_ROW (lmbGainSlider, 532, 605, 119, 214),
        K580_ROW (lmbStepSwitch, 625, 683, 45, 45),     K580_ROW (lmbTypeButtons[0], 517, 569, 40, 42),
        K580_ROW (lmbTypeButtons[1], 557, 569, 40, 42), K580_ROW (lmbTypeButtons[2], 597, 569, 40, 42),
        K580_ROW (hpSwitch, 101, 810, 65, 38),          K580_ROW (hpfSlider, 59, 838, 124, 236),
        K580_ROW (lbSwitch, 310, 803, 120, 54),         K580_ROW (lbFreqSlider, 283, 861, 177, 219),
        K580_ROW (lbStepSlider, 283, 861, 177, 219),    K580_ROW (lbTypeSlider, 538, 808, 120, 42),
        K580_ROW (lbGainSlider, 557, 843, 124, 236),    K580_ROW (lbStepSwitch, 655, 931, 45, 45),
        K580_ROW (tremorSlider, 260, 1079, 214, 135),   K580_ROW (lbTypeButtons[0], 538, 808, 40, 42),
        K580_ROW (lbTypeButtons[1], 578, 808, 40, 42),  K580_ROW (lbTypeButtons[2], 618, 808, 40, 42),
        K580_ROW (lsSwitch, 68, 1102, 160, 38),         K580_ROW (lsGainSlider, 39, 1130, 109, 161),
        K580_ROW (lsFreqSlider, 148, 1149, 105, 140),   K580_ROW (hsFreqSlider, 491, 1149, 104, 140),
        K580_ROW (hsSwitch, 518, 1103, 160, 38),        K580_ROW (hsGainSlider, 596, 1130, 109, 161),
        K580_ROW (bypassSwitch, 8, 7, 45, 38),          K580_ROW (polaritySwitch, 88, 335, 56, 56),
        K580_ROW (osSwitch, 56, 7, 45, 38),             K580_ROW (hammerSwitch, 8, 1336, 45, 38),
        K580_ROW (dualMonoSwitch, 8, 1295, 45, 38),     K580_ROW (abButton, 524, 7, 80, 38),
        K580_ROW (copyButton, 609, 7, 56, 38),
    };
#undef K580_ROW

    class MainPanel : public EditorTest
    {
    protected:
        // Looks the editor up on each call, so after a close and reopen it gives the new panel.
        // Call it only while an editor is open, and keep no reference to its result past
        // closeEditor.
        PluginGUI& panel() { return editor->panel; }
    };
}

TEST_F (MainPanel, EveryControlSitsWhereTheTableSaysAtAnySize)
{
    // The browser's bar is the one entry the panel's table has beyond the 61 here. A control added
    // to the panel's table therefore stops this test until it gets a row above and both counts are
    // raised.
    ASSERT_EQ (std::size (placement), 61u);
    ASSERT_EQ (PluginGUI::placementTable().size(), 62u);

    // Half the background, its full size, and a size with slightly different factors: 451 / 744 is
    // about 0.6062 and 836 / 1378 about 0.6067, so mixing up the two axes can show.
    for (const auto size : { juce::Point<int> (372, 689), juce::Point<int> (744, 1378), juce::Point<int> (451, 836) })
    {
        SCOPED_TRACE (juce::String (size.x) + " x " + juce::String (size.y));
        auto& e = openEditor();
        e.setSize (size.x, size.y);
        ASSERT_EQ (panel().getBounds(), juce::Rectangle<int> (0, 0, size.x, size.y));

        // The design size 372 x 689 is half the background, hence the 0.5. The products below are
        // truncated, so where one falls on a whole number a last-bit change in these factors can
        // move an edge by a pixel; keep the float type and the order of the operations.
        const float sx = 0.5f * (float) size.x / 372.0f, sy = 0.5f * (float) size.y / 689.0f;
        for (const auto& row : placement)
        {
            auto& c = row.control (panel());
            SCOPED_TRACE (c.getName() + " at " + juce::String (row.x) + ", " + juce::String (row.y));
            // Position and size are truncated separately; the right and bottom edges are not
            // scaled on their own. For lpSwitch at 451 x 836, x is 166 * 0.6062 = 100.6, so 100, y
            // is 82.5, so 82, and the size 39.4 x 23.05 becomes 39 x 23.
            EXPECT_EQ (c.getBounds(), juce::Rectangle<int> ((int) ((float) row.x * sx), (int) ((float) row.y * sy),
                                                            (int) ((float) row.w * sx), (int) ((float) row.h * sy)));
            // Bounds are relative to the parent, so the comparison above only means a place on the
            // panel if the control is its direct child.
            EXPECT_EQ (c.getParentComponent(), &panel());
        }
        closeEditor();
    }

    // At the design size every value is half the table's, odd values truncated.
    auto& e = openEditor();
    e.setSize (372, 689);
    EXPECT_EQ (e.panel.hbStepSwitch.getBounds(), juce::Rectangle<int> (287, 117, 22, 22));
    // This button has no row in the table above. Empty bounds leave it nothing to draw and no area
    // to click, although it is still a child of the panel.
    EXPECT_TRUE (e.panel.dumpInfoButton.getBounds().isEmpty());
}

TEST_F (MainPanel, PlacementGivesEachSliderTheHitShapeOfItsStyle)
{
    // Which fields count depends on mode: curve is compared for mode 4 only, the centre and radius
    // for mode 2 only, so the zeros in other rows are fillers. The label and the drag factor are
    // compared in every row.
    struct Shape { int mode, curve; float cx, cy, radius; juce::Rectangle<float> label; int dragTimesHeight; };
    const juce::Rectangle<float> defaultLabel { 0.1f, 0.8f, 0.8f, 0.2f };
    // The function returns MSlider rather than Component, because the hit fields read below belong
    // to that class.
    struct Case { MSlider& (*slider) (PluginGUI&); Shape shape; };
#define K580_SLIDER(member) [] (PluginGUI& p) -> MSlider& { return p.member; }
    // Sliders of different sizes share a row's values: lbFreqSlider is 177 x 219 in the placement
    // table and hbFreqSlider 129 x 160, yet both expect the same circle. Only the drag distance,
    // which is a multiple of the height, changes with the size.
    const Case cases[] = {
        { K580_SLIDER (lbFreqSlider),  { 2, 0, 1.0f, 0.816f, 1.0f, defaultLabel, 2 } },
        { K580_SLIDER (hbFreqSlider),  { 2, 0, 1.0f, 0.816f, 1.0f, defaultLabel, 2 } },
        { K580_SLIDER (lmbStepSlider), { 2, 0, 1.0f, 0.816f, 1.0f, defaultLabel, 2 } },
        { K580_SLIDER (lsFreqSlider),  { 2, 0, 1.0f, 0.8f, 1.0f, { 0.1f, 0.75f, 0.8f, 0.25f }, 2 } },
        { K580_SLIDER (hsFreqSlider),  { 2, 0, 1.0f, 0.8f, 1.0f, { 0.1f, 0.75f, 0.8f, 0.25f }, 2 } },
        { K580_SLIDER (mixSlider),     { 2, 0, 1.0f, 0.816f, 0.8f, { 0.05f, 0.72f, 0.9f, 0.3f }, 3 } },
        { K580_SLIDER (mainOutSlider), { 2, 0, 1.0f, 0.816f, 0.8f, { 0.05f, 0.72f, 0.9f, 0.3f }, 3 } },
        { K580_SLIDER (trimOutSlider), { 2, 0, 1.0f, 0.5f, 0.6f, { 0.0f, 0.5f, 1.0f, 0.5f }, 3 } },
        { K580_SLIDER (hpfSlider),     { 4, 0, 0, 0, 0, defaultLabel, 1 } },
        { K580_SLIDER (lpfSlider),     { 4, 0, 0, 0, 0, defaultLabel, 1 } },
        { K580_SLIDER (lbGainSlider),  { 4, 1, 0, 0, 0, defaultLabel, 1 } },
        { K580_SLIDER (hbGainSlider),  { 4, 1, 0, 0, 0, defaultLabel, 1 } },
        { K580_SLIDER (tremorSlider),  { 4, 2, 0, 0, 0, { 0.25f, 0.6f, 0.5f, 0.3f }, 1 } },
        { K580_SLIDER (lbTypeSlider),  { 0, 0, 0, 0, 0, defaultLabel, 1 } },
        { K580_SLIDER (lsGainSlider),  { 0, 0, 0, 0, 0, defaultLabel, 1 } },
    };
#undef K580_SLIDER
    auto& e = openEditor();
    for (const auto& c : cases)
    {
        auto& s = c.slider (e.panel);
        SCOPED_TRACE (s.getName());
        EXPECT_EQ (s.hitMode, c.shape.mode);
        if (c.shape.mode == 4)
        {
            EXPECT_EQ (s.curveVariant, c.shape.curve);
        }
        if (c.shape.mode == 2)
        {
            EXPECT_FLOAT_EQ (s.circleCentreX, c.shape.cx);
            EXPECT_FLOAT_EQ (s.circleCentreY, c.shape.cy);
            EXPECT_FLOAT_EQ (s.radiusFactor, c.shape.radius);
        }
        // Rectangles compare exactly, without the small tolerance EXPECT_FLOAT_EQ gives the
        // circle, so the label must be set from the same float values as written in the table.
        EXPECT_EQ (s.labelArea, c.shape.label);
        // The sensitivity is the mouse travel in pixels for the whole range. It comes from the
        // height the slider has now, so it must be set again when the bounds change: a
        // trimOutSlider 35 pixels high needs 3 * 35 = 105.
        EXPECT_EQ (s.getMouseDragSensitivity(), c.shape.dragTimesHeight * s.getHeight());
    }
}

TEST_F (MainPanel, EveryBindingMovesItsParameterAndFollowsTheHost)
{
    // The order is part of the check, since ids are compared by index. The ending of an id does
    // not decide what kind of control is tested; the loop below takes that from isButton and from
    // the control's real type.
    const char* const bound[] = {
        "vx_k580_infodump_btn", "vx_k580_bypass_btn", "vx_k580_pol_btn", "vx_k580_os_btn", "vx_k580_eq1act_btn",
        "vx_k580_eq2act_btn", "vx_k580_eq3act_btn", "vx_k580_eq4act_btn", "vx_k580_lbstp_btn", "vx_k580_lmbstp_btn",
        "vx_k580_mhbstp_btn", "vx_k580_hbstp_btn", "vx_k580_eq1freq_sldr", "vx_k580_eq2freq_sldr", "vx_k580_eq3freq_sldr",
        "vx_k580_eq4freq_sldr", "vx_k580_eq1gain_sldr", "vx_k580_eq2gain_sldr", "vx_k580_eq3gain_sldr", "vx_k580_eq4gain_sldr",
        "vx_k580_voicing_sldr", "vx_k580_hammeractv_btn", "vx_k580_hpactv_btn", "vx_k580_hpf_sldr", "vx_k580_lpactv_btn",
        "vx_k580_lpf_btn", "vx_k580_trgain_btn", "vx_k580_outgain_btn", "vx_k580_trimout_s", "vx_k580_lbtype_sldr",
        "vx_k580_lmbtype_sldr", "vx_k580_mhbtype_sldr", "vx_k580_hbtype_sldr", "vx_k580_lsactv_btn", "vx_k580_lsfreq_sldr",
        "vx_k580_lsfgain_sldr", "vx_k580_hsactv_btn", "vx_k580_hsfreq_sldr", "vx_k580_lsgain_sldr", "vx_k580_mix_sldr",
        "vx_k580_dualmono_btn",
    };
    auto& e = openEditor();
    ASSERT_EQ (e.panel.getNumAttachments(), 41);
    // Must stay an ASSERT: the loop after it indexes the panel's table with the length of this
    // list, and a shorter table would be read past its end.
    ASSERT_EQ (PluginGUI::attachmentTable().size(), std::size (bound));
    for (size_t i = 0; i < std::size (bound); ++i)
        EXPECT_STREQ (PluginGUI::attachmentTable()[i].parameterId, bound[i]) << i;

    // The stepped selectors would snap a stepped band's frequency: the knobs are tested unstepped.
    for (auto* id : { "vx_k580_lbstp_btn", "vx_k580_lmbstp_btn", "vx_k580_mhbstp_btn", "vx_k580_hbstp_btn" })
        setPlain (id, 0.0f);

    for (const auto& row : PluginGUI::attachmentTable())
    {
        const juce::String id (row.parameterId);
        SCOPED_TRACE (id);
        auto& p = parameter (id);
        // Looks the control up in the live panel, so a table row without a control ends the test
        // here instead of passing unseen.
        auto* control = e.panel.findBoundControl (id, row.isButton);
        ASSERT_NE (control, nullptr);

        if (auto* button = dynamic_cast<juce::Button*> (control))
        {
            // The state is flipped from whatever it is now, so both directions see a real change
            // whatever the default. The host step then restores it, and a switch does not stay
            // changed for the rows that follow.
            const bool was = button->getToggleState();
            button->setToggleState (! was, juce::sendNotificationSync);   // a click
            EXPECT_EQ (plainOf (id) >= 0.5f, ! was);
            // Takes the normalised value, where 0 and 1 are the ends of the range. The button is
            // read right after it with no message loop between, so the update has to arrive
            // synchronously on this thread.
            p.setValueNotifyingHost (was ? 1.0f : 0.0f);                   // the host sets it back
            EXPECT_EQ (button->getToggleState(), was);
        }
        else if (auto* slider = dynamic_cast<juce::Slider*> (control))
        {
            const auto range = p.getNormalisableRange();
            // Snapped first, because a value between two legal ones would be rounded on the way
            // and miss the tolerance. In an unskewed range of 0 to 2 in whole steps, 0.7 gives 1.4
            // and the target becomes 1.
            const float target = range.snapToLegalValue (range.convertFrom0to1 (0.7f));
            slider->setValue (target, juce::sendNotificationSync);           // a drag's end
            EXPECT_NEAR (plainOf (id), target, 1.0e-3f * (range.end - range.start));
            // A point well away from the first target, so a slider that ignored the host would
            // still show the old value and fail. The slider works in plain values and the
            // parameter in normalised ones, hence the conversion in the next line.
            const float hostValue = range.snapToLegalValue (range.convertFrom0to1 (0.2f));
            p.setValueNotifyingHost (range.convertTo0to1 (hostValue));
            EXPECT_NEAR (slider->getValue(), hostValue, 1.0e-3f * (range.end - range.start));
        }
    }

    // The editor binds the 42nd parameter itself.
    const bool was = e.hpfPositionButton.getToggleState();
    // This button is a member of the editor and not of the panel, so the loop over the panel's
    // table cannot reach it. The same round trip is made here by hand.
    e.hpfPositionButton.setToggleState (! was, juce::sendNotificationSync);
    EXPECT_EQ (plainOf (ControlIds::hpfPosition) >= 0.5f, ! was);
    setPlain (ControlIds::hpfPosition, was ? 1.0f : 0.0f);
    EXPECT_EQ (e.hpfPositionButton.getToggleState(), was);
}

TEST_F (MainPanel, HostFindsTheParameterOfEveryNamedControl)
{
    auto& e = openEditor();
    int named = 0;
    // A std::function because the lambda calls itself for the children of each child; it refers to
    // itself and to named by reference, so it must not outlive this test.
    std::function<void (juce::Component&)> visit = [&] (juce::Component& parent)
    {
        for (auto* c : parent.getChildren())
        {
            const auto name = c->getName();
            // Works out the answer from the name alone: the position of that name in
            // parameterOrder, or -1 if it is not there. Components with the same name share an
            // index, and inner parts of a control, which the walk also reaches, must give -1
            // unless their name is listed.
            int expected = -1;
            for (size_t i = 0; i < ControlIds::parameterOrder.size(); ++i)
                if (name == ControlIds::parameterOrder[i])
                    expected = (int) i;
            SCOPED_TRACE (name.isEmpty() ? juce::String ("(unnamed)") : name);
            EXPECT_EQ (e.getControlParameterIndex (*c), expected);
            named += name.isNotEmpty() ? 1 : 0;
            visit (*c);
        }
    };
    visit (e);
    // Guards the walk itself. If names were lost, every component would expect -1 and the
    // comparisons would pass without testing anything.
    EXPECT_GE (named, 60);

    juce::Component unnamed;
    EXPECT_EQ (e.getControlParameterIndex (unnamed), -1);
    // The selector has no parameter of its own in the host's eyes, even though moving it writes
    // the band's frequency. A type button, by contrast, answers with the index of its band's type.
    EXPECT_EQ (e.getControlParameterIndex (e.panel.lbStepSlider), -1);
    EXPECT_EQ (e.getControlParameterIndex (e.panel.meterInButton), -1);
    EXPECT_EQ (e.getControlParameterIndex (e.panel.hbTypeButtons[1]), ControlIds::iHbType);
    EXPECT_EQ (e.getControlParameterIndex (e.hpfPositionButton), ControlIds::iHpfPosition);
}

TEST_F (MainPanel, TypeButtonsStepSwitchesAndMeterButtonsDoTheirJobs)
{
    auto& e = openEditor();
    auto& p = e.panel;

    // Each third of a type strip chooses its type.
    for (int type : { 2, 0, 1 })
    {
        // Inverts the current state because setting a button to the state it already has sends no
        // notification. The type order 2, 0, 1 makes each pass ask for a different type than the
        // one before.
        p.lmbTypeButtons[(size_t) type].setToggleState (! p.lmbTypeButtons[(size_t) type].getToggleState(), juce::sendNotificationSync);
        // Polled while messages are dispatched, since the choice may reach the parameter in a
        // later message than the click.
        EXPECT_TRUE (testing_support::dispatchUntil ([&] { return plainOf (ControlIds::lmbType) == (float) type; })) << type;
    }
    // Fully transparent, but still visible to JUCE's hit testing, so the button takes the click
    // while the strip beneath it is what the user sees.
    EXPECT_EQ (p.lmbTypeButtons[0].getAlpha(), 0.0f);

    // A stepped band's gain moves in half decibels, an unstepped one in hundredths.
    EXPECT_FLOAT_EQ (p.hbGainSlider.ownInterval, 0.5f);
    // The half-decibel check above sets nothing first, so it relies on a fresh editor starting
    // with this band's steps on.
    setPlain (ControlIds::hbStep, 0.0f);
    EXPECT_FLOAT_EQ (p.hbGainSlider.ownInterval, 0.01f);
    EXPECT_FALSE (p.hbStepSlider.isVisible());

    // Steps switched on by automation show the selector on the nearest step; the frequency stays
    // (only the user's click on the switch puts it on the step).
    setPlain (ControlIds::eq4Freq, 4400.0f);
    // Switched on only after the frequency is set, so 4400 arrives while the band is unstepped. It
    // is 400 from 4000 and 600 from 5000, which makes step 1 the nearest.
    setPlain (ControlIds::hbStep, 1.0f);
    EXPECT_TRUE (p.hbStepSlider.isVisible());
    EXPECT_EQ (p.hbStepSlider.getValue(), 1.0);   // 4000 of 2500, 4000, 5000, ...
    // Gives a write still waiting in the message queue time to run; without the wait, a late snap
    // to 4000 would go unnoticed by the next check.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (plainOf (ControlIds::eq4Freq), 4400.0f);

    // The selector writes nominal steps; automating the frequency moves the selector only.
    p.lbStepSlider.setValue (7.0, juce::sendNotificationSync);
    EXPECT_TRUE (testing_support::dispatchUntil ([&] { return plainOf (ControlIds::eq1Freq) == 100.0f; }));
    setPlain (ControlIds::eq1Freq, 25.0f);   // between 20 and 30: the lower step
    EXPECT_EQ (p.lbStepSlider.getValue(), 0.0);
    // The selector has just moved to step 0. If that move counted as the user's, it would write 20
    // and the host's 25 would be lost.
    EXPECT_EQ (plainOf (ControlIds::eq1Freq), 25.0f);

    // Either meter button switches both, the readout and the stored mode.
    EXPECT_TRUE (p.levelMeter.rmsMode);
    p.meterOutButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (p.meterInButton.getToggleState());
    // Note the sense: the buttons switched on mean rmsMode is false.
    EXPECT_FALSE (p.levelMeter.rmsMode);
    EXPECT_EQ ((int) extra (ExtraKeys::ioMeterMode), 2);
    EXPECT_TRUE (processor->hostNotifyRequested.load());
    closeEditor();

    // A new editor has only the stored mode to start from, so this shows that the choice outlives
    // the components that made it.
    auto& reopened = openEditor();
    EXPECT_TRUE (reopened.panel.meterInButton.getToggleState());
    EXPECT_FALSE (reopened.panel.levelMeter.rmsMode);
}

TEST_F (MainPanel, NearestStepPrefersTheLowerOfTwoEqualDistances)
{
    auto& e = openEditor();
    struct Case { int band, frequency; float step; };
    // Bands count from 1 and the result is an index into the band's steps, not a frequency. In
    // band 1, 25 is 5 away from both 20 and 30 and must give step 0, while 107 goes to 100, step
    // 7. A frequency of 0 still gives the first step.
    const Case cases[] = { { 1, 25, 0 }, { 1, 107, 7 }, { 1, 5000, 13 }, { 2, 245, 7 }, { 3, 0, 0 }, { 4, 16500, 7 }, { 4, 20000, 8 } };
    for (const auto& c : cases)
        EXPECT_EQ (e.panel.findNearestStep (c.band, c.frequency), c.step) << c.band << " " << c.frequency;
}

TEST_F (MainPanel, BandGlowShowsForASwitchedOffBandAndFollowsItsGain)
{
    auto& e = openEditor();
    // Paints the panel anew on each call, so a shot shows the parameters as they are at that
    // moment.
    auto lowBandPixel = [&]
    {
        const auto shot = e.panel.createComponentSnapshot (e.panel.getLocalBounds());
        // Just outside the LB dial's scale, where only the glow ring lights the panel.
        const auto dial = e.panel.lbFreqSlider.getBounds();
        // The snapshot covers the panel's local bounds at scale 1, so panel coordinates serve
        // directly as pixel coordinates. The point is taken from the dial's bounds and moves with
        // it at other editor sizes.
        return shot.getPixelAt (dial.getCentreX(), dial.getY() + 2);
    };
    const auto on = lowBandPixel();
    setPlain (ControlIds::eq1Active, 0.0f);
    setPlain (ControlIds::eq1Gain, -12.0f);
    const auto offLow = lowBandPixel();
    setPlain (ControlIds::eq1Gain, 12.0f);
    const auto offHigh = lowBandPixel();

    // Both comparisons are strict: the glow must already show at -12 against the band switched on,
    // and be redder still at 12.
    EXPECT_GT (offLow.getRed(), on.getRed());
    EXPECT_GT (offHigh.getRed(), offLow.getRed());
}

TEST_F (MainPanel, ChildrenStackInTheOrderTheyAreSetUp)
{
    auto& e = openEditor();
    auto& p = e.panel;
    // Later is on top: each stepped selector lies over its knob, the type buttons over their strip.
    const juce::Component* order[] = {
        &p.dumpInfoButton, &p.mixSlider, &p.lpfSlider, &p.lpSwitch, &p.hbSwitch, &p.hbGainSlider, &p.hbFreqSlider,
        &p.hbStepSlider, &p.hbTypeSlider, &p.hbStepSwitch, &p.hbTypeButtons[0], &p.hbTypeButtons[2], &p.voicingSlider,
        &p.hmbSwitch, &p.hmbFreqSlider, &p.hmbStepSlider, &p.hmbTypeSlider, &p.hmbTypeButtons[2], &p.mainOutSlider,
        &p.trimOutSlider, &p.levelMeter, &p.meterInButton, &p.meterOutButton, &p.lmbSwitch, &p.lmbFreqSlider,
        &p.lmbStepSlider, &p.lmbTypeSlider, &p.lmbTypeButtons[2], &p.hpSwitch, &p.hpfSlider, &p.lbSwitch,
        &p.lbFreqSlider, &p.lbStepSlider, &p.lbTypeSlider, &p.lbStepSwitch, &p.tremorSlider, &p.lbTypeButtons[2],
        &p.lsGainSlider, &p.lsFreqSlider, &p.lsSwitch, &p.hsFreqSlider, &p.hsGainSlider, &p.hsSwitch,
        &p.bypassSwitch, &p.polaritySwitch, &p.osSwitch, &p.hammerSwitch, &p.dualMonoSwitch, &p.abButton, &p.copyButton,
    };
    // A component that is not a child has index -1, so starting at -1 with a strict comparison
    // makes a missing first entry fail too. Only the relative order counts; children absent from
    // the list may lie in between.
    int last = -1;
    for (const auto* c : order)
    {
        const int index = p.getIndexOfChildComponent (c);
        EXPECT_GT (index, last) << c->getName();
        last = index;
    }

    // A press on a stepped band's knob lands on its selector, which is invisible but takes it.
    const auto knobCentre = p.lbFreqSlider.getBounds().getCentre();
    EXPECT_EQ (p.getComponentAt (knobCentre), &p.lbStepSlider);
    // Switching the steps off hides the selector. Both have the same bounds, so the same point now
    // reaches the knob.
    setPlain (ControlIds::lbStep, 0.0f);
    EXPECT_EQ (p.getComponentAt (knobCentre), &p.lbFreqSlider);
}
