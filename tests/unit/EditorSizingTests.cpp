// The window's size against the displays it may meet and the sizes hosts impose: limits that hold
// together at the design ratio, the panel drawn at one scale whatever the window's shape, the size
// kept in the state as soon as the user resizes, and shape changes that leave the limits of the new
// shape, however often they come and across a session reload.

#include "support/EditorTestTools.h"
#include "support/WindowTools.h"

#include <gtest/gtest.h>

namespace
{
    class EditorSizing : public EditorTest
    {
    protected:
        void SetUp() override
        {
            EditorTest::SetUp();
            if (! onReferenceDisplay())
                GTEST_SKIP() << "written for a 1920 x 1080 display";
        }

        /** The plotter switch as a click does, through the fade to the moment the shape changes. */
        static void switchShape (PluginEditor& e)
        {
            e.plotterButton.setToggleState (! e.plotterButton.getToggleState(), juce::sendNotificationSync);
            for (int i = 0; i < 100 && e.transition.isTimerRunning (TransitionComponent::darkenTimer); ++i)
                e.transition.timerCallback (TransitionComponent::darkenTimer);
            e.transition.timerCallback (TransitionComponent::holdTimer);
            for (int i = 0; i < 100 && e.transition.isTimerRunning (TransitionComponent::lightenTimer); ++i)
                e.transition.timerCallback (TransitionComponent::lightenTimer);
        }

        static bool atRatio (int w, int h, float d) { return std::abs ((float) w - (float) h * d / 689.0f) <= 1.0f; }
    };

    constexpr float narrow = 372.0f, wide = 1092.0f;
}

TEST_F (EditorSizing, LimitsHoldTogetherAtTheRatioOnEveryDisplay)
{
    const juce::Rectangle<int> displays[] = {
        { 0, 0, 800, 600 },   { 0, 0, 1024, 768 },  { 0, 0, 1280, 720 },  { 0, 0, 1280, 800 },
        { 0, 0, 1366, 740 },  { 0, 0, 1366, 768 },  { 0, 0, 1440, 900 },  { 0, 0, 1600, 900 },
        { 0, 0, 1920, 1080 }, { 0, 0, 2560, 1440 }, { 0, 0, 3440, 1440 }, { 0, 0, 3840, 2160 },
        { 0, 0, 1080, 1920 },   // portrait
    };

    for (const auto& area : displays)
        for (const float d : { narrow, wide })
        {
            SCOPED_TRACE (area.toString() + (d == wide ? " wide" : " narrow"));
            const auto l = PluginEditor::limitsFor (d, area);

            EXPECT_TRUE (atRatio (l.minW, l.minH, d)) << l.minW << " x " << l.minH;
            EXPECT_TRUE (atRatio (l.maxW, l.maxH, d)) << l.maxW << " x " << l.maxH;
            EXPECT_LE (l.minW, l.maxW);
            EXPECT_LE (l.minH, l.maxH);
            EXPECT_LE ((float) l.maxH, 0.9f * (float) area.getHeight());
            EXPECT_LE ((float) l.maxW, 0.9f * (float) area.getWidth() + 0.5f);
            EXPECT_EQ (l.minH, juce::jmin (689, l.maxH));   // the design height unless the display forbids it

            // JUCE's constrainer with these limits and the ratio answers every request inside them.
            juce::ComponentBoundsConstrainer constrainer;
            constrainer.setSizeLimits (l.minW, l.minH, l.maxW, l.maxH);
            constrainer.setFixedAspectRatio ((double) d / 689.0);
            for (const auto request : { juce::Point<int> (1, 1), juce::Point<int> (100000, 100000), juce::Point<int> (l.minW, 1),
                                        juce::Point<int> (1, l.maxH), juce::Point<int> (l.maxW, l.minH) })
            {
                auto bounds = juce::Rectangle<int> (request.x, request.y);
                constrainer.checkBounds (bounds, { l.minW, l.minH }, area, false, false, true, true);
                EXPECT_GE (bounds.getWidth(), l.minW - 1) << request.toString();
                EXPECT_LE (bounds.getWidth(), l.maxW + 1) << request.toString();
                EXPECT_GE (bounds.getHeight(), l.minH - 1) << request.toString();
                EXPECT_LE (bounds.getHeight(), l.maxH + 1) << request.toString();
            }
        }

    // The short display of the report: 1280 x 720 gives 350 x 648 at most, and so at least.
    const auto l = PluginEditor::limitsFor (narrow, { 0, 0, 1280, 720 });
    EXPECT_EQ (l.minH, 648);
    EXPECT_EQ (l.minW, 350);
    EXPECT_EQ (l.maxW, 350);
}

TEST_F (EditorSizing, AnImposedSizeDrawsThePanelAtOneScaleWithGroundBeside)
{
    struct Case { const char* what; bool wide; int w, h; juce::Rectangle<int> content; };
    const Case cases[] = {
        { "Ardour's toolbar width",        false, 392, 689,  { 10, 0, 372, 689 } },
        { "with the latency shown",        false, 419, 689,  { 23, 0, 372, 689 } },
        { "narrow in the wide window",     false, 1092, 763, { 340, 0, 412, 763 } },
        { "wide in the narrow window",     true,  372, 689,  { 0, 227, 372, 235 } },
        { "taller than the ratio",         false, 372, 800,  { 0, 55, 372, 689 } },
        { "a size of the ratio",           false, 744, 1378, { 0, 0, 744, 1378 } },
        { "within a pixel of the ratio",   false, 451, 836,  { 0, 0, 451, 836 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        processor = std::make_unique<PluginProcessor>();
        auto& e = openEditor();
        if (c.wide)
            switchShape (e);
        e.setSize (c.w, c.h);
        const float d = c.wide ? wide : narrow;
        const auto shot = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
        WindowTools::writeScreenshot (shot, "imposed-" + juce::String (c.w) + "x" + juce::String (c.h)
                                                + (c.wide ? "-wide" : "-narrow") + ".png");

        EXPECT_EQ (e.getContentArea(), c.content);
        const auto content = e.getContentArea();
        EXPECT_EQ (e.panel.getBounds(), juce::Rectangle<int> (content.getX(), content.getY(),
                                                             (int) ((float) content.getWidth() * narrow / d), content.getHeight()));
        // One scale: the panel keeps its 372 x 689 ratio.
        EXPECT_TRUE (atRatio (e.panel.getWidth(), e.panel.getHeight(), narrow)) << e.panel.getBounds().toString();
        if (c.wide)
        {
            EXPECT_EQ (e.graph.getX(), e.panel.getRight());
            EXPECT_TRUE (atRatio (e.graph.getWidth(), e.graph.getHeight(), 720.0f)) << e.graph.getBounds().toString();
        }
        else
        {
            EXPECT_GE (e.graph.getX(), e.getWidth());   // out of sight, beyond the strip
        }
        EXPECT_TRUE (content.contains (e.menuButton.getBounds()));
        EXPECT_TRUE (content.contains (e.hpfPositionButton.getBounds()));
        EXPECT_TRUE (content.contains (e.getHelpBoxArea().toNearestInt())) << e.getHelpBoxArea().toString();

        // The strips show the panel's ground.
        juce::RectangleList<int> strips (e.getLocalBounds());
        strips.subtract (content);
        for (const auto& strip : strips)
            EXPECT_EQ (shot.getPixelAt (strip.getCentreX(), strip.getCentreY()), PluginEditor::groundColour())
                << strip.toString();
        closeEditor();
    }
}

TEST_F (EditorSizing, AResizeIsStoredAtOnceAsTheDrawnPanelsSize)
{
    auto& e = openEditor();

    // The corner, as JUCE's resizer moves it.
    e.setBoundsConstrained ({ 0, 0, 500, 926 });
    const auto dragged = e.getBounds();
    EXPECT_EQ ((int) extra (ExtraKeys::windowWidth), dragged.getWidth());
    EXPECT_EQ ((int) extra (ExtraKeys::windowHeight), dragged.getHeight());

    // A host window of another ratio: what is stored is the panel as drawn, so the next window
    // opens in the same shape, at the same scale.
    e.setSize (392, 689);
    EXPECT_EQ ((int) extra (ExtraKeys::windowWidth), 372);
    EXPECT_EQ ((int) extra (ExtraKeys::windowHeight), 689);
    EXPECT_EQ ((int) extra (ExtraKeys::plotter), 1);

    switchShape (e);
    e.setSize (1200, 689);
    EXPECT_EQ ((int) extra (ExtraKeys::windowWidth), 1092);
    EXPECT_EQ ((int) extra (ExtraKeys::windowHeight), 689);
    EXPECT_EQ ((int) extra (ExtraKeys::plotter), 2);

    // The session a host saves now, with the window still open, reopens it so.
    auto& reopened = reopenFromSavedState();
    EXPECT_EQ (reopened.getWidth(), 1092);
    EXPECT_EQ (reopened.getHeight(), 689);
    EXPECT_TRUE (reopened.plotterButton.getToggleState());
}

TEST_F (EditorSizing, ShapeChangesLeaveTheLimitsOfTheNewShapeBothWaysAndAfterAReload)
{
    auto expectShape = [] (PluginEditor& e, bool isWide, const char* when)
    {
        SCOPED_TRACE (when);
        const float d = isWide ? wide : narrow;
        const auto l = PluginEditor::limitsFor (d, { 0, 0, 1920, 1080 });
        auto* c = e.getConstrainer();
        ASSERT_NE (c, nullptr);
        EXPECT_EQ (e.plotterButton.getToggleState(), isWide);
        EXPECT_NEAR (c->getFixedAspectRatio(), (double) d / 689.0, 1.0e-6);
        EXPECT_EQ (c->getMinimumWidth(), l.minW);
        EXPECT_EQ (c->getMinimumHeight(), l.minH);
        EXPECT_EQ (c->getMaximumWidth(), l.maxW);
        EXPECT_EQ (c->getMaximumHeight(), l.maxH);
        EXPECT_TRUE (atRatio (e.getWidth(), e.getHeight(), d)) << e.getWidth() << " x " << e.getHeight();
        EXPECT_EQ (e.getContentArea(), e.getLocalBounds());
    };

    {
        auto& e = openEditor();
        e.setBoundsConstrained ({ 0, 0, 450, 834 });
        for (int i = 0; i < 3; ++i)
        {
            switchShape (e);
            expectShape (e, true, "widened");
            switchShape (e);
            expectShape (e, false, "narrowed");
        }
        switchShape (e);
        expectShape (e, true, "widened before the save");
    }

    // A session saved wide, reopened, narrowed and widened.
    auto& e = reopenFromSavedState();
    expectShape (e, true, "reopened");
    EXPECT_EQ (e.getHeight(), 834);
    switchShape (e);
    expectShape (e, false, "narrowed after the reload");
    EXPECT_EQ (e.getHeight(), 834);
    switchShape (e);
    expectShape (e, true, "widened after the reload");
}

TEST_F (EditorSizing, SetDefaultSizeInAWindowOfAnotherRatioStoresTheDrawnPanel)
{
    // Windows a host imposes at another ratio than their shape's: "Set Default Size" stores the
    // panel as drawn, in the Default preset and in the instance, so the next window opens in the
    // same shape.
    struct Case { const char* what; bool wide; int w, h; juce::Rectangle<int> drawn, next; };
    const Case cases[] = {
        { "Ardour's toolbar width",      false, 392, 689,  { 0, 0, 372, 689 },  { 0, 0, 372, 689 } },
        { "narrow in the wide window",   false, 1092, 763, { 0, 0, 412, 763 },  { 0, 0, 412, 763 } },
        { "wide in the narrow window",   true,  372, 689,  { 0, 0, 372, 235 },  { 0, 0, 1092, 689 } },
        { "wide, taller than the ratio", true,  1092, 800, { 0, 0, 1092, 689 }, { 0, 0, 1092, 689 } },
    };

    const auto defaultPreset = presetRoot().getChildFile ("Default.K580Preset");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        processor = std::make_unique<PluginProcessor>();
        auto& e = openEditor();   // in the shape the previous case stored as the default
        if (e.plotterButton.getToggleState() != c.wide)
            switchShape (e);
        e.setSize (c.w, c.h);
        ASSERT_EQ (e.getContentArea().getWidth(), c.drawn.getWidth());
        ASSERT_EQ (e.getContentArea().getHeight(), c.drawn.getHeight());

        e.handleMenuResult (MainMenu::defaultSizeId);
        EXPECT_EQ (entryOf (defaultPreset, ExtraKeys::windowWidth), juce::String (c.drawn.getWidth()));
        EXPECT_EQ (entryOf (defaultPreset, ExtraKeys::windowHeight), juce::String (c.drawn.getHeight()));
        EXPECT_EQ (entryOf (defaultPreset, ExtraKeys::plotter), c.wide ? "2" : "1");
        EXPECT_EQ ((int) extra (ExtraKeys::windowWidth), c.drawn.getWidth());
        EXPECT_EQ ((int) extra (ExtraKeys::windowHeight), c.drawn.getHeight());
        closeEditor();

        // A new instance takes the Default preset's size; this one reopens as it was stored.
        for (const bool fresh : { true, false })
        {
            SCOPED_TRACE (fresh ? "new instance" : "reopened");
            PluginProcessor newProcessor;
            auto& p = fresh ? newProcessor : *processor;
            PluginEditor next (p);
            EXPECT_EQ (next.plotterButton.getToggleState(), c.wide);
            EXPECT_EQ (next.getLocalBounds(), c.next);
        }
    }
}
