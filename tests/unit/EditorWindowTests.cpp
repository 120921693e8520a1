// The plug-in window built on a real processor: its size from the stored settings (including
// hostile ones) on a 1920 x 1080 display, what closing it stores, the plotter switch, the help
// box's subject, and the Hammer hold overlay of the high-pass position button.

#include "support/EditorTestTools.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    // Opens the plug-in window on a real processor and compares its size, child bounds, stored
    // settings and drawn pixels with worked-out numbers. Settings are put on the processor before
    // openEditor() and read back after closeEditor(), so the order of those calls is part of what
    // is tested. Fades, settling repaints, control updates and the response measurement are
    // stepped by calling timerCallback with a timer's id, which keeps the tests free of real
    // waiting. The numbers rest on two shapes of design height 689, 372 wide without the plotter
    // and 1092 with it, and on a height cap of 972 that holds for one display size only.
    class EditorWindow : public EditorTest
    {
    protected:
        void SetUp() override
        {
            EditorTest::SetUp();
            // A missing display does not skip the test, only one of another size does. userArea
            // leaves out task bars and docks, so a 1920 x 1080 screen with a visible task bar is
            // skipped too.
            const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
            if (display != nullptr && display->userArea != juce::Rectangle<int> (0, 0, 1920, 1080))
                GTEST_SKIP() << "the size table is written for a 1920 x 1080 display";
        }
    };
}

TEST_F (EditorWindow, SizeFollowsTheStoredSettingsWithinTheDisplay)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    // On 1920 x 1080: 90 % of the height is 972; narrow ratio 372 / 689, wide 1092 / 689.
    struct Case { const char* what; juce::var width, height, plotter; int w, h; float design; };
    // The stored width and height pick the shape, not the stored plotter value: 1092 x 689 opens
    // wide although plotter says 1. Sizes below the design size are raised to it and those above
    // the cap shrink at their shape's ratio. Text, negative, NaN and infinite values fall back to
    // 372 x 689, while the finite 1e30 counts as oversized and gives 525 x 972.
    const Case cases[] = {
        { "nothing stored but the defaults", {}, {}, {},                    372, 689, 372.0f },
        { "narrow at twice the size",        744, 1378, 1,                  525, 972, 372.0f },   // 972 x 372 / 689 = 524.8
        { "wide stored, plotter says 1",     1092, 689, 1,                  1092, 689, 1092.0f },
        { "narrow stored, plotter says 2",   372, 689, 2,                   372, 689, 372.0f },
        { "oversized, nearer wide",          5000, 3000, {},                1541, 972, 1092.0f }, // 972 x 1092 / 689 = 1540.5
        { "small",                           100, 180, 1,                   372, 689, 372.0f },
        { "garbage text",                    "wide", "tall", "x",           372, 689, 372.0f },
        { "negative",                        -744, -1378, 1,                372, 689, 372.0f },
        { "NaN",                             nan, nan, 1,                   372, 689, 372.0f },
        { "NaN as text",                     "nan", "nan", 1,               372, 689, 372.0f },
        { "infinite",                        inf, inf, 1,                   372, 689, 372.0f },
        { "1e30 (beyond any int)",           "1e30", "1e30", 1,             525, 972, 372.0f },
        { "wide and too tall",               2000, 1200, 1,                 1541, 972, 1092.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new processor for each row, because void columns are not written and would otherwise
        // keep the extras of the row before. The previous window is already closed at this point.
        processor = std::make_unique<PluginProcessor>();
        if (! c.width.isVoid())   setExtra (c.width, ExtraKeys::windowWidth);
        if (! c.height.isVoid())  setExtra (c.height, ExtraKeys::windowHeight);
        if (! c.plotter.isVoid()) setExtra (c.plotter, ExtraKeys::plotter);

        auto& e = openEditor();
        EXPECT_EQ (e.getWidth(), c.w);
        EXPECT_EQ (e.getHeight(), c.h);
        EXPECT_EQ (processor->editorDesignWidth, c.design);
        EXPECT_EQ (e.plotterButton.getToggleState(), c.design > 372.0f);
        // The panel keeps the 372-unit share of the width, truncated to whole pixels. At 1541 x
        // 972 that is 1541 x 372 / 1092 = 524.96, so 524; in the narrow shape it fills the window.
        EXPECT_EQ (e.panel.getBounds(), juce::Rectangle<int> (0, 0, (int) ((float) c.w * 372.0f / c.design), c.h));

        // Closing stores what the window was.
        closeEditor();
        EXPECT_EQ ((int) extra (ExtraKeys::windowWidth), c.w);
        EXPECT_EQ ((int) extra (ExtraKeys::windowHeight), c.h);
        // The stored plotter value is rewritten from the real shape, 2 for wide and 1 for narrow,
        // so the rows whose stored value contradicted their size end up consistent.
        EXPECT_EQ ((int) extra (ExtraKeys::plotter), c.design > 372.0f ? 2 : 1);
        EXPECT_EQ (extra (ExtraKeys::version).toString(), "2.1.0");
    }
}

TEST_F (EditorWindow, ReopensAtTheSizeItHadAndKeepsItsAspectRatio)
{
    {
        // The reference lives in an inner block so that it is out of scope before closeEditor()
        // ends the window it refers to.
        auto& e = openEditor();
        auto* constrainer = e.getConstrainer();
        ASSERT_NE (constrainer, nullptr);
        EXPECT_NEAR (constrainer->getFixedAspectRatio(), 372.0 / 689.0, 1.0e-6);
        EXPECT_EQ (constrainer->getMinimumWidth(), 372);
        EXPECT_EQ (constrainer->getMinimumHeight(), 689);
        EXPECT_EQ (constrainer->getMaximumWidth(), 525);    // the largest height, 972, at the ratio
        EXPECT_EQ (constrainer->getMaximumHeight(), 972);

        // A host drags the corner: the constrainer keeps the shape.
        e.setBoundsConstrained ({ 0, 0, 500, 900 });
        // The proposed 500 x 900 has a ratio of 0.556 against 0.540, which is outside the
        // tolerance, so the check passes only if the constrainer changed the bounds. The tolerance
        // leaves room for whole pixels: one pixel of width at height 689 shifts the ratio by about
        // 0.0015.
        EXPECT_NEAR ((double) e.getWidth() / e.getHeight(), 372.0 / 689.0, 0.01);
        EXPECT_GE (e.getHeight(), 689);
    }
    const auto width = editor->getWidth(), height = editor->getHeight();
    closeEditor();

    auto& reopened = openEditor();
    EXPECT_EQ (reopened.getWidth(), width);
    EXPECT_EQ (reopened.getHeight(), height);
}

namespace
{
    /** The plotter switch's fade up to the moment it is black and the window takes its shape. */
    void runFadeToItsMidpoint (PluginEditor& e)
    {
        // Steps the darkening by hand until its timer stops itself, then fires the hold timer
        // once, which brings the change of shape. The limit of 100 steps turns a fade that never
        // ends into a failed check later on instead of a hang.
        for (int i = 0; i < 100 && e.transition.isTimerRunning (TransitionComponent::darkenTimer); ++i)
            e.transition.timerCallback (TransitionComponent::darkenTimer);
        e.transition.timerCallback (TransitionComponent::holdTimer);
    }
}

TEST_F (EditorWindow, PlotterSwitchWidensTheWindowAtTheSameHeightAndBack)
{
    auto& e = openEditor();
    ASSERT_EQ (e.getBounds().getWidth(), 372);

    e.plotterButton.setToggleState (true, juce::sendNotificationSync);   // as a click does
    EXPECT_TRUE (e.plotterButton.getToggleState());
    EXPECT_EQ (e.getWidth(), 372);    // the shape changes only at the fade's black moment
    runFadeToItsMidpoint (e);
    EXPECT_EQ (e.getHeight(), 689);
    EXPECT_EQ (e.getWidth(), 1092);
    EXPECT_EQ (processor->editorDesignWidth, 1092.0f);
    EXPECT_EQ ((int) extra (ExtraKeys::plotter), 2);
    EXPECT_EQ (e.panel.getWidth(), 372);
    EXPECT_TRUE (e.isTimerRunning (PluginEditor::settleTimer));

    // The settling repaints slow down by a millisecond each and stop after 27.
    int repaints = 1;
    // The counter starts at 1, so the first pass expects 100 ms and the 27th expects 126 ms. The
    // callback changes the interval or stops the timer, so the interval has to be read before it
    // is called.
    while (e.isTimerRunning (PluginEditor::settleTimer) && repaints < 100)
    {
        EXPECT_EQ (e.getTimerInterval (PluginEditor::settleTimer), 99 + repaints);
        e.timerCallback (PluginEditor::settleTimer);
        ++repaints;
    }
    // 27 callbacks on a counter that began at 1 leave 28; a timer that never stopped would leave
    // 100.
    EXPECT_EQ (repaints, 28);

    e.plotterButton.setToggleState (false, juce::sendNotificationSync);
    runFadeToItsMidpoint (e);
    EXPECT_EQ (e.getWidth(), 372);
    EXPECT_EQ (e.getHeight(), 689);
    EXPECT_EQ ((int) extra (ExtraKeys::plotter), 1);
}

TEST_F (EditorWindow, EditorButtonsSitOnTheirHalfUnitGrid)
{
    struct Case { int w, h; bool wide; };
    for (const auto& c : { Case { 372, 689, false }, Case { 744, 1378, false }, Case { 1092, 689, true }, Case { 451, 836, false } })
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        auto& e = openEditor();
        // The fade this starts is not stepped here, so the size comes from the setSize call that
        // follows. setSize does not go through the constrainer, which is how 744 x 1378 gets past
        // the 972 cap.
        e.plotterButton.setToggleState (c.wide, juce::sendNotificationSync);
        e.setSize (c.w, c.h);
        const float d = c.wide ? 1092.0f : 372.0f;
        // Button positions are in half design units, hence the factor 0.5. At 451 x 836, sx is
        // 0.6062 and sy 0.6067, so the menu button's 684, 7, 46, 38 becomes 414, 4, 27, 23. Each
        // of the four values is truncated by itself, so the right edge is not the truncated scaled
        // edge.
        const float sx = 0.5f * (float) c.w / d, sy = 0.5f * (float) c.h / 689.0f;
        auto expected = [&] (int x, int y, int w, int h)
        {
            return juce::Rectangle<int> ((int) ((float) x * sx), (int) ((float) y * sy), (int) ((float) w * sx), (int) ((float) h * sy));
        };
        EXPECT_EQ (e.menuButton.getBounds(), expected (684, 7, 46, 38));
        EXPECT_EQ (e.hpfPositionButton.getBounds(), expected (168, 791, 56, 84));
        EXPECT_EQ (e.plotterButton.getBounds(), expected (692, 607, 26, 82));
        EXPECT_EQ (e.menuLookAndFeel.getImageBounds().getWidth(), 0.0f);   // set at the next draw

        // The help box lies in the lower left of the panel.
        e.createComponentSnapshot (e.getLocalBounds());
        const auto box = e.getHelpBoxArea();
        // The help box uses whole design units and stays in floating point, unlike the buttons. At
        // 744 x 1378 its left edge is 744 x 32.5 / 372 = 65 and its top 1296.
        EXPECT_FLOAT_EQ (box.getX(), (float) c.w * 32.5f / d);
        EXPECT_FLOAT_EQ (box.getY(), (float) c.h * 648.0f / 689.0f);
        EXPECT_FLOAT_EQ (box.getWidth(), (float) c.w * 335.0f / d);
        EXPECT_FLOAT_EQ (box.getHeight(), (float) c.h * 38.0f / 689.0f);
        closeEditor();
    }
}

TEST_F (EditorWindow, ChildrenStackInTheirOrderAndButtonsTakeNoKeyboardFocus)
{
    auto& e = openEditor();
    // The transition is in this filter but not in the expected list, so the comparison also fails
    // if it is already a child of a freshly opened window.
    const juce::Array<juce::Component*> own { &e.panel, &e.plotterButton, &e.graph, &e.menuButton, &e.hpfPositionButton,
                                              &e.aboutWindow, &e.transition };
    juce::Array<juce::Component*> order;   // JUCE's corner resizer aside
    for (auto* c : e.getChildren())
        if (own.contains (c))
            order.add (c);
    // getChildren() runs from back to front, so the about window has to lie above the controls.
    EXPECT_EQ (order, (juce::Array<juce::Component*> { &e.panel, &e.plotterButton, &e.graph, &e.menuButton,
                                                       &e.hpfPositionButton, &e.aboutWindow }));
    EXPECT_FALSE (e.panel.lbSwitch.getWantsKeyboardFocus());
    EXPECT_FALSE (e.menuButton.getWantsKeyboardFocus());
    EXPECT_TRUE (PluginEditor::isEmbeddedTypefaceInstalled());
    // The font names no typeface, so this shows that the default look and feel resolves the
    // default font to the embedded one.
    EXPECT_EQ (juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (juce::Font (12.0f))->getName(), "Inter");
}

TEST_F (EditorWindow, HelpBoxFollowsTheMouseAndStaysOnAPressedKnob)
{
    auto& e = openEditor();
    struct Case { const char* name; const char* subject; };
    const Case cases[] = {
        { ControlIds::eq2StepFreq, ControlIds::eq2Freq },   // a stepped selector shows its knob's help
        { ControlIds::eq4StepFreq, ControlIds::eq4Freq },
        { ControlIds::mix, ControlIds::mix },
        { "", ControlIds::mix },                            // no name keeps the last subject
    };
    // The rows share one window and depend on their order: the empty name expects the subject left
    // by the mix row before it.
    for (const auto& c : cases)
    {
        e.updateHelpText (c.name);
        EXPECT_EQ (e.getHelpSubject(), c.subject) << c.name;
    }

    // The help flag comes from the Default preset: missing means shown, stored 1 hidden.
    EXPECT_EQ (helpVisible.load(), 1.0f);
    closeEditor();
    // The window is closed before each change of the preset, since the flag is checked as it
    // stands after a new opening. Storing 2 afterwards shows that an explicit value brings the
    // help back, not just a missing one.
    ASSERT_TRUE (processor->setDefaultPresetValue (1, ExtraKeys::tooltip, extraType));
    openEditor();
    EXPECT_EQ (helpVisible.load(), 0.0f);
    closeEditor();
    ASSERT_TRUE (processor->setDefaultPresetValue (2, ExtraKeys::tooltip, extraType));
    openEditor();
    EXPECT_EQ (helpVisible.load(), 1.0f);
}

TEST_F (EditorWindow, HammerOffShowsTheHoldOverlayOnTheHighPassPositionButton)
{
    auto& e = openEditor();
    setPlain (ControlIds::hammerActive, 0.0f);
    // The controls timer carries the changed parameter over to the button, so it is fired by hand
    // after each setPlain and before the button is drawn.
    e.timerCallback (PluginEditor::controlsTimer);
    auto image = [&]
    {
        // The image starts out transparent and only the button is painted into it, so nothing else
        // in the window can add to the difference.
        juce::Image shot (juce::Image::ARGB, e.hpfPositionButton.getWidth(), e.hpfPositionButton.getHeight(), true);
        juce::Graphics g (shot);
        e.hpfPositionButton.paintEntireComponent (g, false);
        return shot;
    };
    const auto withOverlay = image();
    setPlain (ControlIds::hammerActive, 1.0f);
    e.timerCallback (PluginEditor::controlsTimer);
    const auto without = image();

    int differing = 0;
    for (int y = 0; y < withOverlay.getHeight(); ++y)
        for (int x = 0; x < withOverlay.getWidth(); ++x)
            differing += withOverlay.getPixelAt (x, y) != without.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 20);
}

TEST_F (EditorWindow, AnAaxInstanceWithoutSettingsTakesTheDefaultPresetWhenItsWindowOpens)
{
    // A Default preset that sets the low band's gain to +5.5 dB.
    setPlain (ControlIds::eq1Gain, 5.5f);
    juce::MemoryBlock bytes;
    processor->getStateInformation (bytes);
    writeFile (presetRoot().getChildFile ("Default.K580Preset"), bytes);

    // The wrapper type applies to processors constructed after this call, so it is set just before
    // the construction and put back right after it. Left at AAX, it would carry over to processors
    // built later.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    processor = std::make_unique<PluginProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_FALSE (PluginProcessor::stateHasExtra (processor->getValueTreeState()));
    // The gain is still 0 although the preset file already exists, which proves that opening the
    // window loads it and not the constructor.
    EXPECT_FLOAT_EQ (plainOf (ControlIds::eq1Gain), 0.0f);

    openEditor();
    EXPECT_FLOAT_EQ (plainOf (ControlIds::eq1Gain), 5.5f);
    EXPECT_FLOAT_EQ ((float) editor->panel.lbGainSlider.getValue(), 5.5f);
}

TEST_F (EditorWindow, ResponseProviderCopiesTheLastMeasurement)
{
    auto& e = openEditor();
    // The provider is made before anything has been measured and called afterwards, so it has to
    // fetch the curve at the time of the call.
    const auto provider = e.makeResponseProvider();

    processor->prepareToPlay (48000.0, 512);
    processor->timerCallback (PluginProcessor::latencyTimerId);   // measures the dirty response
    const auto magnitudes = provider();
    ASSERT_EQ (magnitudes.size(), 4096u);

    // A measured curve, finite and not silent (1 kHz is bin 1000 x 8192 / 48000), as measured.
    EXPECT_GT (processor->irProcessor.getMeasurementCount(), 0);
    // 1000 x 8192 / 48000 is 170.67, which rounds to bin 171. The 4096 values are half of the
    // 8192-point length.
    EXPECT_GT (magnitudes[(size_t) std::lround (1000.0 * 8192.0 / 48000.0)], 0.5);
    for (const auto m : magnitudes)
        ASSERT_TRUE (std::isfinite (m));
    // The processor's own curve is read directly here, so its lock is held for the comparison. The
    // provider was called before the lock was taken.
    const juce::ScopedLock lock (processor->responseLock);
    EXPECT_EQ (magnitudes, processor->irProcessor.getMagnitudes());
}

TEST_F (EditorWindow, HelpBoxIsDrawnWhileShownAndTheHuntingBoxOverIt)
{
    auto& e = openEditor();
    auto boxPixels = [&]
    {
        const auto shot = e.createComponentSnapshot (e.getLocalBounds());
        const auto box = e.getHelpBoxArea().reduced (6.0f).toNearestInt();
        int black = 0, white = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
            {
                const auto c = shot.getPixelAt (x, y);
                black += c.getBrightness() < 0.02f ? 1 : 0;
                white += c.getBrightness() > 0.9f ? 1 : 0;
            }
        // Returns black as a whole percentage and white as a pixel count. The division rounds
        // down, so a result above 95 means at least 96 % black; the lower bound of 1 avoids
        // dividing by zero for an empty box.
        return std::pair { black * 100 / juce::jmax (1, box.getWidth() * box.getHeight()), white };
    };

    const auto shown = boxPixels();
    EXPECT_GT (shown.first, 95);     // an empty black box: no help text yet
    EXPECT_EQ (shown.second, 0);

    helpVisible.exchange (0.0f);
    EXPECT_LT (boxPixels().first, 50);   // the panel shows through
    // helpVisible is not owned by this window, so it is set back to shown, which the hunting check
    // below also needs.
    helpVisible.exchange (1.0f);

    e.panel.huntingActive = true;
    EXPECT_GT (boxPixels().second, 20);   // "FREQUENCY HUNTING MODE" in white
    e.panel.huntingActive = false;
}

TEST_F (EditorWindow, TheCornerGripStaysOffTheHelpBoxInEveryShape)
{
    // What the corner resizer changes on screen, found by hiding it: never on the help box or its
    // border, and still something to grab.
    auto& e = openEditor();
    testing_support::OnDesktop onDesktop (e);

    struct Shape { const char* name; bool wide; int height; };
    for (const auto& shape : { Shape { "narrow", false, 689 }, Shape { "narrow, tallest", false, 972 }, Shape { "wide", true, 689 } })
    {
        SCOPED_TRACE (shape.name);
        if (e.plotterButton.getToggleState() != shape.wide)
        {
            // Changing the state without a notification starts no fade; the midpoint handler is
            // then called directly to give the window its new shape at once.
            e.plotterButton.setToggleState (shape.wide, juce::dontSendNotification);
            e.onTransitionMidpoint();
        }
        e.setSize (juce::roundToInt ((float) shape.height * (shape.wide ? 1092.0f : 372.0f) / 689.0f), shape.height);
        ASSERT_EQ (e.getHeight(), shape.height);

        // JUCE makes a new corner whenever the limits change.
        juce::ResizableCornerComponent* corner = nullptr;
        // The corner is looked up again for every shape, after the resize, because a pointer kept
        // from the previous shape could refer to a deleted component.
        for (auto* child : e.getChildren())
            if (auto* c = dynamic_cast<juce::ResizableCornerComponent*> (child))
                corner = c;
        ASSERT_NE (corner, nullptr);
        EXPECT_EQ (&corner->getLookAndFeel(), &e.getCornerGrip());

        corner->setVisible (true);
        // Both snapshots are taken at scale 1 with only the corner's visibility changed between
        // them, so a differing pixel belongs to the grip and its coordinates match the window's.
        const auto withGrip = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
        corner->setVisible (false);
        const auto withoutGrip = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
        corner->setVisible (true);

        // The box as drawn: its border 2 pixels inside its area, with a pixel of the outline's spread.
        const auto border = e.getHelpBoxArea().reduced (1.0f).getSmallestIntegerContainer();
        int changed = 0, onTheBox = 0;
        // Only the last 18 x 18 pixels of the window are compared.
        for (int y = e.getHeight() - 18; y < e.getHeight(); ++y)
            for (int x = e.getWidth() - 18; x < e.getWidth(); ++x)
                if (withGrip.getPixelAt (x, y) != withoutGrip.getPixelAt (x, y))
                {
                    ++changed;
                    onTheBox += border.contains (x, y) ? 1 : 0;
                }
        EXPECT_EQ (onTheBox, 0);
        EXPECT_GT (changed, 6);

        // The tallest narrow shape is left out because its picture would overwrite the one of the
        // 689 high narrow shape, which has the same file name. The 60-pixel corner is enlarged six
        // times to 360.
        if (shape.height == 689)
            testing_support::writeScreenshot (withGrip.getClippedImage ({ e.getWidth() - 60, e.getHeight() - 60, 60, 60 })
                                                      .rescaled (360, 360, juce::Graphics::lowResamplingQuality),
                                              shape.wide ? "editor_corner_grip_wide_x6.png" : "editor_corner_grip_x6.png");
    }
}
