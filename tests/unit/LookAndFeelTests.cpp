// The image-strip and film-strip look-and-feels: frame choice at the ends and middle of every
// range, geometry, value-box fade and momentary release with the timers driven by hand.

#include "ui/ButtonLAF.h"
#include "ui/SliderLAF.h"

#include <gtest/gtest.h>

namespace
{
    /** A click through triggerClick arrives as a message: runs the message loop until the button has
        reported it (or, should it never come, gives up after a generous bound). */
    bool clickAndWait (juce::Button& button)
    {
        bool clicked = false;
        // An existing handler is kept and still called, so the wait does not change what a click
        // does.
        const auto previous = button.onClick;
        button.onClick = [&] { clicked = true; if (previous) previous(); };
        button.triggerClick();

        // Slices of about 1 ms, so a lost click ends the wait after roughly five seconds.
        for (int slice = 0; slice < 5000 && ! clicked; ++slice)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        // The temporary handler refers to locals of this function and must be gone before they
        // are.
        button.onClick = previous;
        return clicked;
    }

    // Paints the slider once into an image, as the panel would.
    void paintOnce (juce::Component& c)
    {
        // An image needs at least one pixel each way, and some tests use components of zero size.
        juce::Image target (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
        juce::Graphics g (target);
        c.paintEntireComponent (g, false);
    }

    // A slider wired to its look-and-feel as in a window. Members are destroyed in reverse order,
    // so the slider goes first, then the look-and-feel, then the parent.
    struct SliderHarness
    {
        explicit SliderHarness (int style, juce::Rectangle<int> bounds = { 0, 0, 120, 160 })
            : laf (style)
        {
            parent.setSize (372, 689);
            slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            slider.setLookAndFeel (&laf);
            parent.addAndMakeVisible (slider);
            slider.setBounds (bounds);
            // Called after setBounds, with the same size, so that picture and component agree.
            laf.setImageGeometry (slider, (float) bounds.getWidth(), (float) bounds.getHeight(), 0, 0, 0, 0);
        }

        // Detaches before any member is destroyed; a look-and-feel must not go while a component
        // still uses it.
        ~SliderHarness() { slider.setLookAndFeel (nullptr); }

        // The frame index is read back from the last painting, so the value has to be painted
        // before it can be asked for.
        int frameAt (double value)
        {
            slider.setValue (value, juce::dontSendNotification);
            paintOnce (slider);
            return laf.getLastFrameIndex();
        }

        juce::Component parent;
        LAFs::SliderLAF laf;   // outlives the slider
        juce::Slider slider;
    };

    // Builds a single-click event at the component's origin with the given modifiers. Tests hand
    // it straight to the look-and-feel's mouse handlers, so no real pointer or window is involved.
    juce::MouseEvent pressWith (juce::Component& c, juce::ModifierKeys mods)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        return { source, {}, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, {}, now, 1, false };
    }
}

TEST (SliderLAF, FrameIsExactAtBothEndsAndTheMiddleOfEveryStyle)
{
    struct Case { int style, frames; };
    const Case cases[] = { { 1, 161 }, { 2, 161 }, { 3, 161 }, { 4, 161 }, { 5, 92 }, { 6, 82 }, { 7, 72 }, { 8, 72 },
                           { 9, 121 }, { 10, 92 }, { 11, 72 }, { 12, 91 }, { 13, 121 }, { 15, 131 }, { 16, 54 },
                           { 17, 131 }, { 18, 54 }, { 19, 140 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.style);
        SliderHarness h (c.style);
        EXPECT_EQ (h.laf.getFrameCount(), c.frames);
        // A skewed range, as the band gains use: the ends and the middle must still be exact.
        h.slider.setNormalisableRange ({ -12.0, 12.0, 0.01, 0.6, true });
        // The skew is symmetric, so 0 dB stays at proportion 0.5. With 161 frames the three values
        // give 0, 160 and 80. An even count has no middle frame: 92 gives 91 / 2 = 45.5, and
        // roundToInt decides which neighbour is expected.
        EXPECT_EQ (h.frameAt (-12.0), 0);
        EXPECT_EQ (h.frameAt (12.0), c.frames - 1);
        EXPECT_EQ (h.frameAt (0.0), juce::roundToInt ((c.frames - 1) / 2.0f));
    }
}

TEST (SliderLAF, TypeSelectorShowsOneFramePerType)
{
    SliderHarness h (14, { 0, 0, 120, 42 });
    // Whole steps from 0 to 2, so each value maps straight to the frame of the same number.
    h.slider.setRange (0.0, 2.0, 1.0);
    for (int type = 0; type < 3; ++type)
        EXPECT_EQ (h.frameAt (type), type);
}

TEST (SliderLAF, StylesWithoutAStripDrawNothing)
{
    for (int style : { 0, 21, -1 })
    {
        SliderHarness h (style);
        EXPECT_EQ (h.laf.getFrameCount(), 0);
        // -1 means no frame, even at the top of the range, where a calculation from a count of 0
        // would otherwise be needed.
        EXPECT_EQ (h.laf.frameIndexFor (1.0f), -1) << style;
    }
}

TEST (SliderLAF, PictureIsLiftedToLeaveRoomForTheValueBox)
{
    // The expected top is a factor times half the box height, minus half the picture height. For
    // style 1 that is 0.8 * 109.5 - 89 = -1.4, so the picture's centre sits at 87.6 instead of
    // 109.5 and its top may lie slightly above the box. Style 5 fills its box.
    struct Case { int style; juce::Rectangle<int> box; juce::Rectangle<float> expected; };
    const Case cases[] = {
        { 1, { 0, 0, 177, 219 }, { 0.0f, 0.8f * 109.5f - 89.0f, 177.0f, 178.0f } },
        { 9, { 0, 0, 100, 125 }, { 0.0f, 0.8f * 62.5f - 37.0f, 100.0f, 74.0f } },
        { 5, { 0, 0, 124, 236 }, { 0.0f, 0.0f, 124.0f, 236.0f } },
        { 19, { 0, 0, 70, 70 }, { 0.0f, 0.5f * 35.0f - 17.0f, 70.0f, 34.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.style);
        SliderHarness h (c.style, c.box);
        // Only the painting matters here: the bounds are read after it.
        h.frameAt (h.slider.getMinimum());
        const auto b = h.laf.getImageBounds();
        EXPECT_FLOAT_EQ (b.getX(), c.expected.getX());
        EXPECT_FLOAT_EQ (b.getY(), c.expected.getY());
        EXPECT_FLOAT_EQ (b.getWidth(), c.expected.getWidth());
        EXPECT_FLOAT_EQ (b.getHeight(), c.expected.getHeight());
    }
}

TEST (SliderLAF, DarkVariantShowsTheSameFrameFromTheDarkStrip)
{
    SliderHarness h (6);
    const int frame = h.frameAt (5.0);
    const auto lit = h.laf.getStripImage();   // as painted: the resolution this size needs
    h.laf.setImageVariant (false);
    // Compares the identity of the pixel data, not its contents. Holding lit keeps the first image
    // alive, so its address cannot be reused by the second.
    EXPECT_NE (h.laf.getStripImage().getPixelData(), lit.getPixelData());
    EXPECT_EQ (h.laf.getStripImage().getBounds(), lit.getBounds());
    EXPECT_EQ (h.frameAt (5.0), frame);
}

TEST (SliderLAF, GeometrySetsUpTheSliderAndPaintingChangesNoLayout)
{
    // A first layout of zero height still gives a usable drag sensitivity.
    {
        SliderHarness h (5, { 0, 0, 0, 0 });
        // A drag distance of zero pixels could not be mapped to a change of value.
        EXPECT_GE (h.slider.getMouseDragSensitivity(), 1);
    }
    struct Case { int style, height, sensitivity; };
    // The sensitivity is the height times a factor that depends on the style: 219 gives 438
    // (twice), 125 gives 375 (three times), 236 stays 236.
    const Case cases[] = { { 1, 219, 438 }, { 0, 160, 320 }, { 9, 125, 375 }, { 19, 70, 210 }, { 5, 236, 236 }, { 14, 42, 42 } };
    for (const auto& c : cases)
    {
        SliderHarness h (c.style, { 0, 0, 100, c.height });
        EXPECT_EQ (h.slider.getMouseDragSensitivity(), c.sensitivity) << c.style;
        EXPECT_EQ (h.slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    }

    // Without the slider at geometry time, the text box is set up after the paint, not in it.
    LAFs::SliderLAF laf (9);
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxLeft);
    // Left of the knob and read-only, the opposite of the expected outcome, so that both changes
    // can be seen.
    slider.setTextBoxStyle (juce::Slider::TextBoxLeft, true, 40, 20);
    slider.setLookAndFeel (&laf);
    slider.setBounds (0, 0, 100, 125);
    slider.setVisible (true);
    // This overload is not told the slider, so the look-and-feel can first meet it while painting.
    laf.setImageGeometry (100, 125, 0, 0, 0, 0);
    paintOnce (slider);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::TextBoxLeft);
    // Changing the text box inside paint would alter the layout during painting; the timer
    // callback does it afterwards.
    laf.timerCallback (LAFs::SliderLAF::setUpTimer);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_TRUE (slider.isTextBoxEditable());
    slider.setLookAndFeel (nullptr);
}

TEST (SliderLAF, ValueBoxFadesInOnHoverAndOutAfterLeaving)
{
    SliderHarness h (9, { 10, 10, 100, 125 });
    auto* label = h.laf.getValueLabel();
    // Stops here on null, as the lines below dereference the label.
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getAlpha(), 0.0f);

    h.laf.mouseEnter (pressWith (h.slider, {}));
    // Five callbacks take the box from hidden to fully opaque, and the timer has to be running
    // before each of them.
    for (int tick = 0; tick < 5; ++tick)
    {
        EXPECT_TRUE (h.laf.isTimerRunning (LAFs::SliderLAF::fadeInTimer));
        h.laf.timerCallback (LAFs::SliderLAF::fadeInTimer);
    }
    EXPECT_EQ (label->getAlpha(), 1.0f);
    EXPECT_FALSE (h.laf.isTimerRunning (LAFs::SliderLAF::fadeInTimer));

    h.laf.mouseExit (pressWith (h.slider, {}));
    // Leaving does not fade the box directly. The wait timer's callback comes in between, and the
    // fade-out is expected after it.
    h.laf.timerCallback (LAFs::SliderLAF::leaveWaitTimer);   // the mouse is nowhere near
    EXPECT_TRUE (h.laf.isTimerRunning (LAFs::SliderLAF::fadeOutTimer));
    // Fading out takes ten callbacks, twice as many as fading in: nine must leave something
    // visible and the tenth reaches zero.
    for (int tick = 0; tick < 9; ++tick)
        h.laf.timerCallback (LAFs::SliderLAF::fadeOutTimer);
    EXPECT_GT (label->getAlpha(), 0.0f);
    h.laf.timerCallback (LAFs::SliderLAF::fadeOutTimer);
    EXPECT_EQ (label->getAlpha(), 0.0f);
    EXPECT_FALSE (h.laf.isTimerRunning (LAFs::SliderLAF::fadeOutTimer));
    // One callback too many has to be harmless, with the box still at zero.
    h.laf.timerCallback (LAFs::SliderLAF::fadeOutTimer);
    EXPECT_FALSE (label->isEditable());   // below 1 % it takes no clicks
}

TEST (SliderLAF, RightButtonDragIsFineExceptOnBandFrequencyKnobs)
{
    struct Case { int style; juce::ModifierKeys mods; bool becomesFine; };
    // The right button alone makes style 5 fine but not style 1, which still turns fine with the
    // left. Style 9 with both buttons is fine; with no button nothing changes.
    const Case cases[] = {
        { 5, juce::ModifierKeys::rightButtonModifier, true },
        { 1, juce::ModifierKeys::rightButtonModifier, false },
        { 1, juce::ModifierKeys::leftButtonModifier, true },
        { 9, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::rightButtonModifier, true },
        { 9, {}, false },
    };
    for (const auto& c : cases)
    {
        SliderHarness h (c.style);
        const double normal = h.slider.getVelocitySensitivity();
        // If the normal sensitivity were already 0.01, the rows that expect no change could not
        // fail.
        ASSERT_NE (normal, 0.01);
        h.laf.mouseDown (pressWith (h.slider, c.mods));
        EXPECT_DOUBLE_EQ (h.slider.getVelocitySensitivity(), c.becomesFine ? 0.01 : normal) << c.style;
        EXPECT_DOUBLE_EQ (h.slider.getVelocityOffset(), c.becomesFine ? 0.1 : 0.0);
    }
}

namespace
{
    // The button counterpart of SliderHarness. The look-and-feel is declared first and so
    // destroyed last, after the destructor has detached it.
    struct ButtonHarness
    {
        ButtonHarness (int style, bool momentary = false) : laf (style, momentary)
        {
            // Without this a click would not change the toggle state that selects the frame.
            button.setClickingTogglesState (true);
            button.setLookAndFeel (&laf);
            button.setBounds (0, 0, 45, 38);
            laf.setImageGeometry (button, 45, 38, 0, 0, 0, 0);
        }
        ~ButtonHarness() { button.setLookAndFeel (nullptr); }

        LAFs::ButtonLAF laf;
        juce::ToggleButton button;
    };

    bool sameImage (const juce::Image& a, const juce::Image& b)
    {
        // Two invalid images do not count as the same; otherwise a missing picture would match a
        // missing frame. The centre pixel is compared on top of identity and bounds.
        return a.isValid() && b.isValid() && a.getPixelData() == b.getPixelData() && a.getBounds() == b.getBounds()
            && a.getPixelAt (a.getWidth() / 2, a.getHeight() / 2) == b.getPixelAt (b.getWidth() / 2, b.getHeight() / 2);
    }
}

TEST (ButtonLAF, EveryStyleShowsFrameZeroOffAndFrameOneOn)
{
    // The sizes are those of the frames themselves, not of the button.
    struct Case { int style, frameWidth, frameHeight; };
    const Case cases[] = { { 2, 45, 38 }, { 3, 56, 56 }, { 4, 45, 38 }, { 5, 45, 38 }, { 8, 65, 38 }, { 9, 65, 38 },
                           { 10, 160, 38 }, { 11, 160, 38 }, { 12, 45, 45 }, { 13, 120, 54 }, { 14, 120, 54 },
                           { 15, 45, 38 }, { 16, 80, 38 }, { 17, 56, 38 }, { 18, 46, 38 }, { 21, 22, 38 },
                           { 22, 22, 38 }, { 23, 50, 24 }, { 24, 69, 53 }, { 25, 69, 53 }, { 26, 56, 84 },
                           { 27, 26, 82 }, { 28, 28, 25 }, { 29, 65, 38 }, { 30, 65, 38 }, { 31, 126, 38 },
                           { 32, 126, 38 }, { 34, 40, 38 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.style);
        ButtonHarness h (c.style);
        EXPECT_EQ (h.laf.getFrame (0).getWidth(), c.frameWidth);
        EXPECT_EQ (h.laf.getFrame (0).getHeight(), c.frameHeight);
        EXPECT_TRUE (sameImage (h.laf.imageToDraw (h.button), h.laf.getFrame (0)));
        h.button.setToggleState (true, juce::dontSendNotification);
        EXPECT_TRUE (sameImage (h.laf.imageToDraw (h.button), h.laf.getFrame (1)));
        paintOnce (h.button);
        // The drawn area follows the geometry that was set, whatever the frame's own size: a 160 x
        // 38 frame is also fitted to 45 x 38.
        EXPECT_EQ (h.laf.getImageBounds(), juce::Rectangle<float> (0, 0, 45, 38));
    }
}

TEST (ButtonLAF, StylesWithoutAPictureDrawNothingAndStillToggle)
{
    for (int style : { 0, 35, -1 })
    {
        ButtonHarness h (style);
        EXPECT_FALSE (h.laf.imageToDraw (h.button).isValid()) << style;
        // The button's own behaviour must not depend on a picture: one click still takes it from
        // off to on.
        ASSERT_TRUE (clickAndWait (h.button)) << style;
        EXPECT_TRUE (h.button.getToggleState());
    }
}

TEST (ButtonLAF, CopyButtonPointsAtEitherSlot)
{
    ButtonHarness h (17, true);
    // Frames up to index 3 are used below, so a shorter strip ends the test here.
    ASSERT_EQ (h.laf.getFrameCount(), 4);
    struct Case { bool toA; int off, on; };
    // The direction selects a pair of frames, and on is the second of the pair: 2 and 3 towards A,
    // 0 and 1 the other way.
    for (const auto& c : { Case { true, 2, 3 }, Case { false, 0, 1 } })
    {
        h.laf.setCopyDirection (c.toA);
        EXPECT_TRUE (sameImage (h.laf.getOffImage(), h.laf.getFrame (c.off)));
        EXPECT_TRUE (sameImage (h.laf.getOnImage(), h.laf.getFrame (c.on)));
    }
}

TEST (ButtonLAF, LimitStateShowsFrameZeroInBothStates)
{
    ButtonHarness h (32, true);
    h.laf.setLimitState (1);
    // Switched on, so frame 0 can only come from the limit state, not from the button being off.
    h.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (sameImage (h.laf.imageToDraw (h.button), h.laf.getFrame (0)));
    // Clearing the limit brings frame 1 back without touching the toggle state.
    h.laf.setLimitState (0);
    EXPECT_TRUE (sameImage (h.laf.imageToDraw (h.button), h.laf.getFrame (1)));
}

TEST (ButtonLAF, MomentaryButtonSpringsBackAfterTheReleaseTimer)
{
    struct Case { bool momentary; bool endsOn; };
    for (const auto& c : { Case { true, false }, Case { false, true } })
    {
        ButtonHarness h (18, c.momentary);
        h.button.setToggleState (true, juce::dontSendNotification);
        h.laf.mouseUp (pressWith (h.button, {}));   // released anywhere, even outside the button
        // A button that is not momentary must not start the timer, so it stays on.
        EXPECT_EQ (h.laf.isTimerRunning (LAFs::ButtonLAF::releaseTimerId), c.momentary);
        if (c.momentary)
            h.laf.timerCallback (LAFs::ButtonLAF::releaseTimerId);
        // Without the callback the momentary button would still be on: mouseUp only starts the
        // timer, and the callback switches the button off.
        EXPECT_EQ (h.button.getToggleState(), c.endsOn);
        EXPECT_FALSE (h.laf.isTimerRunning (LAFs::ButtonLAF::releaseTimerId));
    }
}

TEST (ButtonLAF, PressModeLightsOnlyWhilePressed)
{
    ButtonHarness h (21);
    h.laf.setPressMode();
    h.button.setToggleState (true, juce::dontSendNotification);
    // The button is on but not pressed. In press mode the toggle state alone must not light it.
    EXPECT_TRUE (sameImage (h.laf.imageToDraw (h.button), h.laf.getFrame (0)));
}

TEST (ButtonLAF, LookAndFeelGoingFirstLeavesTheButtonUsable)
{
    juce::ToggleButton button;
    button.setBounds (0, 0, 45, 38);
    {
        // Declared inside the scope, so it is destroyed while the button lives on, the reverse of
        // the harness order.
        LAFs::ButtonLAF laf (18, true);
        button.setLookAndFeel (&laf);
        laf.setImageGeometry (button, 45, 38, 0, 0, 0, 0);
        paintOnce (button);
        // Detaching is the moment at which the look-and-feel has to take back what it attached to
        // the button.
        button.setLookAndFeel (nullptr);
    }
    // A button listener left behind would call into the destroyed look-and-feel here.
    button.setClickingTogglesState (true);
    ASSERT_TRUE (clickAndWait (button));
    EXPECT_TRUE (button.getToggleState());
}
