// The whole window as a user meets it: on the (virtual) desktop, clicked through its peer, its
// timers called by hand. The analyser switch's fade and the wide shape with the graph at its place,
// the curve following a knob turned on the panel, the help box under the mouse, the menu's actions,
// and screenshots of the wide window, the about window and the help box.

#include "support/AnalyserPanelHarness.h"
#include "support/DiskFaults.h"
#include "support/EditorTestTools.h"
#include "support/WindowTools.h"

#include "engine/help/HelpText.h"
#include "editor/MainMenu.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    using juce::ModifierKeys;

    class EditorIntegration : public EditorTest
    {
    protected:
        void SetUp() override
        {
            EditorTest::SetUp();
            if (! onReferenceDisplay())
                GTEST_SKIP() << "written for a 1920 x 1080 display";
        }

        void TearDown() override
        {
            closeMenus();
            onDesktop.reset();
            EditorTest::TearDown();
        }

        /** Dismisses open menus and waits until their windows are gone. */
        static bool closeMenus()
        {
            return testing_support::dispatchUntil ([] { return ! juce::PopupMenu::dismissAllActiveMenus(); });
        }

        PluginEditor& openOnDesktop()
        {
            onDesktop.reset();
            auto& e = openEditor();
            onDesktop = std::make_unique<testing_support::OnDesktop> (e);
            return e;
        }

        void closeOnDesktop()
        {
            onDesktop.reset();
            closeEditor();
        }

        /** A press and release at the centre of a child, through the window's peer. */
        void click (juce::Component& target)
        {
            const auto centre = editor->getLocalPoint (&target, target.getLocalBounds().getCentre());
            juce::Desktop::setMousePosition (editor->localPointToGlobal (centre));
            const auto p = centre.toFloat();
            testing_support::sendMouse (*editor, p, {}, time += 10);
            testing_support::sendMouse (*editor, p, ModifierKeys::leftButtonModifier, time += 10);
            testing_support::sendMouse (*editor, p, {}, time += 10);
        }

        /** The pointer rests over a point of the window. */
        void hover (juce::Point<int> inWindow)
        {
            juce::Desktop::setMousePosition (editor->localPointToGlobal (inWindow));
            testing_support::sendMouse (*editor, inWindow.toFloat(), {}, time += 10);
        }

        /** The fade's timers up to the black moment: the steps' opacities, in order. */
        std::vector<float> fadeToBlack (PluginEditor& e)
        {
            std::vector<float> alphas;
            for (int i = 0; i < 100 && e.transition.isTimerRunning (TransitionComponent::darkenTimer); ++i)
            {
                e.transition.timerCallback (TransitionComponent::darkenTimer);
                alphas.push_back (e.transition.getFadeAlpha());
            }
            return alphas;
        }

        int fadeBack (PluginEditor& e)
        {
            int steps = 0;
            for (; steps < 100 && e.transition.isTimerRunning (TransitionComponent::lightenTimer); ++steps)
                e.transition.timerCallback (TransitionComponent::lightenTimer);
            return steps;
        }

        void switchPlotter (PluginEditor& e)
        {
            click (e.plotterButton);
            fadeToBlack (e);
            e.transition.timerCallback (TransitionComponent::holdTimer);
            fadeBack (e);
        }

        /** One round of every timer that brings the picture up to date. */
        void tick (PluginEditor& e)
        {
            processor->timerCallback (PluginProcessor::latencyTimerId);
            if (processor->isTimerRunning (PluginProcessor::responseRepeatId))
                processor->timerCallback (PluginProcessor::responseRepeatId);
            e.timerCallback (PluginEditor::controlsTimer);
            e.timerCallback (PluginEditor::helpTimer);
            e.graph.timerCallback (IRGraph::curveTimerId);
            e.graph.getSpectrum().timerCallback();
        }

        static bool isBlack (juce::Colour c) { return c.getRed() < 8 && c.getGreen() < 8 && c.getBlue() < 8; }
        static bool isWhite (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200; }

        static int count (const juce::Image& image, juce::Rectangle<int> area, bool (*test) (juce::Colour))
        {
            int n = 0;
            area = area.getIntersection (image.getBounds());
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    n += test (image.getPixelAt (x, y)) ? 1 : 0;
            return n;
        }

        juce::Image snapshot (PluginEditor& e) { return e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f); }

        juce::File defaultPreset() const { return presetRoot().getChildFile ("Default.K580Preset"); }

        std::unique_ptr<testing_support::OnDesktop> onDesktop;
        juce::int64 time = juce::Time::currentTimeMillis();
    };
}

TEST_F (EditorIntegration, PlotterSwitchFadesThroughBlackAndOpensTheGraphAtItsPlace)
{
    auto& e = openOnDesktop();
    ASSERT_NE (e.getPeer(), nullptr);
    ASSERT_EQ (e.getBounds().getWidth(), 372);
    EXPECT_GE (e.graph.getX(), e.getWidth());   // beside the narrow window, out of sight

    click (e.plotterButton);
    EXPECT_TRUE (e.plotterButton.getToggleState());
    EXPECT_EQ ((int) extra (ExtraKeys::plotter), 2);
    ASSERT_EQ (e.transition.getParentComponent(), &e);
    EXPECT_EQ (e.getIndexOfChildComponent (&e.transition), e.getNumChildComponents() - 1);   // over everything
    EXPECT_EQ (e.transition.getBounds(), juce::Rectangle<int> (0, 0, 4 * 372, 689));

    // Ten steps to black while the window keeps its old shape.
    const auto alphas = fadeToBlack (e);
    ASSERT_EQ (alphas.size(), 10u);
    for (size_t i = 0; i < alphas.size(); ++i)
        EXPECT_NEAR (alphas[i], 0.1f * (float) (i + 1), 1.0e-5f);
    EXPECT_EQ (e.getWidth(), 372);
    EXPECT_FALSE (e.isTimerRunning (PluginEditor::settleTimer));

    // The black moment: the window takes the wide shape unseen.
    e.transition.timerCallback (TransitionComponent::holdTimer);
    EXPECT_EQ (e.getWidth(), 1092);
    EXPECT_EQ (e.getHeight(), 689);
    EXPECT_EQ (processor->editorDesignWidth, 1092.0f);
    EXPECT_EQ (e.panel.getBounds(), juce::Rectangle<int> (0, 0, 372, 689));
    EXPECT_EQ (e.graph.getBounds(), juce::Rectangle<int> (372, 0, 720, 689));
    EXPECT_TRUE (e.graph.isShowing());
    EXPECT_TRUE (e.isTimerRunning (PluginEditor::settleTimer));
    {
        const auto black = snapshot (e);
        EXPECT_EQ (count (black, black.getBounds(), isBlack), black.getWidth() * black.getHeight());
    }

    // Back out of the black: the panel and the graph side by side.
    EXPECT_EQ (fadeBack (e), 10);
    EXPECT_EQ (e.transition.getFadeAlpha(), 0.0f);
    const auto shown = snapshot (e);
    EXPECT_LT (count (shown, e.panel.getBounds(), isBlack), e.panel.getWidth() * e.panel.getHeight() / 2);
    EXPECT_GT (count (shown, e.graph.getBounds(), isWhite), 200);   // the grid's legends

    // A press anywhere still reaches the controls under the transparent overlay.
    click (e.menuButton);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_TRUE (closeMenus());

    // Closing and reopening keeps the wide shape; switching back narrows it at the same height.
    closeOnDesktop();
    EXPECT_EQ ((int) extra (ExtraKeys::plotter), 2);
    auto& reopened = openOnDesktop();
    EXPECT_TRUE (reopened.plotterButton.getToggleState());
    EXPECT_EQ (reopened.getWidth(), 1092);
    EXPECT_EQ (reopened.getHeight(), 689);
    EXPECT_EQ (reopened.graph.getBounds(), juce::Rectangle<int> (372, 0, 720, 689));

    switchPlotter (reopened);
    EXPECT_FALSE (reopened.plotterButton.getToggleState());
    EXPECT_EQ (reopened.getWidth(), 372);
    EXPECT_EQ (reopened.getHeight(), 689);
    EXPECT_GE (reopened.graph.getX(), reopened.getWidth());
    closeOnDesktop();
    EXPECT_EQ ((int) extra (ExtraKeys::plotter), 1);
}

TEST_F (EditorIntegration, SpectraAreAnalysedOnlyWhileTheWideWindowShowsThem)
{
    processor->prepareToPlay (44100.0, 512);
    auto& e = openOnDesktop();
    ASSERT_EQ (e.getWidth(), 372);
    auto& spectrum = e.graph.getSpectrum();

    // Narrow: the panel lies beyond the window's edge; the audio is drained, not analysed.
    analyser_harness::play (*processor, 8192, 512, analyser_harness::sine (1000.0, 44100.0, 0.5f));
    spectrum.timerCallback();
    EXPECT_EQ (processor->inputFifo.fifo.getNumReady(), 0);
    EXPECT_TRUE (spectrum.getInputEngine().getCurrentPath().isEmpty());

    switchPlotter (e);
    ASSERT_EQ (e.getWidth(), 1092);
    analyser_harness::play (*processor, 8192, 512, analyser_harness::sine (1000.0, 44100.0, 0.5f));
    spectrum.timerCallback();
    EXPECT_FALSE (spectrum.getInputEngine().getCurrentPath().isEmpty());
    EXPECT_FALSE (spectrum.getOutputEngine().getCurrentPath().isEmpty());
}

TEST_F (EditorIntegration, CurveFollowsABandGainTurnedOnThePanel)
{
    processor->prepareToPlay (44100.0, 512);
    analyser_harness::setParameter (*processor, ControlIds::eq3Freq, 1000.0f);
    analyser_harness::setParameter (*processor, ControlIds::hmbType, 2.0f);   // "Peak": its top at the set frequency
    setExtra (2, ExtraKeys::plotter);
    setExtra (1092, ExtraKeys::windowWidth);
    setExtra (689, ExtraKeys::windowHeight);
    auto& e = openOnDesktop();
    ASSERT_EQ (e.getWidth(), 1092);
    tick (e);
    ASSERT_EQ (e.graph.getSampleRate(), 44100);

    const auto plot = e.graph.getPlotArea().translated (e.graph.getX(), e.graph.getY());
    const auto column = [&] (double hz)
    {
        return (int) ((double) plot.getX() + plot.getWidth() * std::log10 (hz / 10.0) / std::log10 (22050.0 / 10.0));
    };
    const auto rowOfLevel = [&] (double db)
    {
        const auto range = (double) e.graph.getTopDb();
        return plot.getY() + plot.getHeight() * (1.0 - (db + range) / (2.0 * range));
    };
    // The bright curve's centre in one column of the window.
    const auto curveRow = [&] (const juce::Image& image, int x) -> double
    {
        double sum = 0.0, weight = 0.0;
        for (int y = plot.getY(); y < plot.getBottom(); ++y)
        {
            const auto c = image.getPixelAt (x, y);
            const auto w = (double) c.getGreen() - juce::jmax (c.getRed(), c.getBlue()) - 190.0;
            if (w > 0.0)
            {
                sum += w * (y + 0.5);
                weight += w;
            }
        }
        return weight > 0.0 ? sum / weight : -1.0;
    };

    const auto flat = snapshot (e);
    EXPECT_NEAR (curveRow (flat, column (1000.0)), rowOfLevel (0.0), 1.5);

    // The high-mid gain knob turned to +6 dB, as its drag ends.
    auto& knob = e.panel.hmbGainSlider;
    ASSERT_EQ (knob.getName(), ControlIds::eq3Gain);
    knob.setValue (6.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (plainOf (ControlIds::eq3Gain), 6.0f);
    for (int i = 0; i < 25; ++i)
        tick (e);

    const auto boosted = snapshot (e);
    EXPECT_NEAR (curveRow (boosted, column (1000.0)), rowOfLevel (6.0), 3.0);   // +6 at the band's frequency
    EXPECT_NEAR (curveRow (boosted, column (30.0)), rowOfLevel (0.0), 1.5);     // far from it, flat
    EXPECT_NEAR (curveRow (boosted, column (15000.0)), rowOfLevel (0.0), 1.5);
}

TEST_F (EditorIntegration, HelpBoxShowsTheTextOfTheControlUnderTheMouseAndTheMenuHidesIt)
{
    auto& e = openOnDesktop();
    ASSERT_NE (e.getPeer(), nullptr);
    e.timerCallback (PluginEditor::controlsTimer);

    auto& mix = e.panel.mixSlider;
    hover (e.getLocalPoint (&mix, mix.getLocalBounds().getCentre()));
    e.timerCallback (PluginEditor::helpTimer);
    const auto text = processor->getHelpText (ControlIds::mix);
    ASSERT_TRUE (text.isNotEmpty());
    EXPECT_EQ (e.getHelpText(), text);

    // Over a stepped selector the box explains its knob; a knob turned changes the words with it.
    auto& step = e.panel.hmbStepSlider;
    hover (e.getLocalPoint (&step, step.getLocalBounds().getCentre()));
    e.timerCallback (PluginEditor::helpTimer);
    EXPECT_EQ (e.getHelpText(), processor->getHelpText (ControlIds::eq3Freq));

    hover (e.getLocalPoint (&mix, mix.getLocalBounds().getCentre()));
    e.timerCallback (PluginEditor::helpTimer);
    setPlain (ControlIds::mix, 45.0f);
    e.timerCallback (PluginEditor::helpTimer);
    const auto at45 = e.getHelpText();
    setPlain (ControlIds::mix, 100.0f);
    e.timerCallback (PluginEditor::helpTimer);
    EXPECT_NE (e.getHelpText(), at45);
    EXPECT_EQ (e.getHelpText(), processor->getHelpText (ControlIds::mix));

    const auto withBox = snapshot (e);
    const auto box = e.getHelpBoxArea().toNearestInt().reduced (3);
    ASSERT_FALSE (box.isEmpty());
    EXPECT_GT (count (withBox, box, isWhite), 50);                              // the words
    EXPECT_GT (count (withBox, box, isBlack), box.getWidth() * box.getHeight() / 2);   // on black
    WindowTools::writeScreenshot (e.createComponentSnapshot (e.getLocalBounds().withTop (box.getY() - 120), true, 2.0f),
                                  "editor_help_box.png");

    // "Tooltip is ON" chosen: the box goes, the panel's own art shows there.
    e.handleMenuResult (MainMenu::tooltipId);
    EXPECT_EQ (helpVisible.load(), 0.0f);
    EXPECT_EQ (entryOf (defaultPreset(), ExtraKeys::tooltip), "1");
    const auto withoutBox = snapshot (e);
    const auto panelAlone = e.panel.createComponentSnapshot (box, true, 1.0f);
    int differing = 0;
    for (int y = 0; y < box.getHeight(); ++y)
        for (int x = 0; x < box.getWidth() - 24; ++x)   // JUCE's corner resizer reaches into its right end
            differing += withoutBox.getPixelAt (box.getX() + x, box.getY() + y) != panelAlone.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);

    e.handleMenuResult (MainMenu::tooltipId);
    EXPECT_EQ (helpVisible.load(), 1.0f);
    EXPECT_GT (count (snapshot (e), box, isWhite), 50);
}

TEST_F (EditorIntegration, AKnobDraggedOutOfItselfKeepsItsHelpTextFollowingItsValue)
{
    auto& e = openOnDesktop();
    ASSERT_NE (e.getPeer(), nullptr);
    auto& mix = e.panel.mixSlider;
    const auto from = e.getLocalPoint (&mix, mix.getLocalBounds().getCentre()).toFloat();
    const auto left = ModifierKeys (ModifierKeys::leftButtonModifier);

    hover (from.toInt());
    testing_support::sendMouse (e, from, left, time += 10);
    const auto before = plainOf (ControlIds::mix);

    // Dragged onto the low-mid gain knob, the button still held: the box stays with the mix.
    auto& gain = e.panel.lmbGainSlider;
    const auto to = e.getLocalPoint (&gain, gain.getLocalBounds().getCentre()).toFloat();
    for (int i = 1; i <= 30; ++i)
    {
        const auto p = from + (to - from) * ((float) i / 30.0f);
        juce::Desktop::setMousePosition (e.localPointToGlobal (p.toInt()));
        testing_support::sendMouse (e, p, left, time += 10);
    }
    ASSERT_NE (plainOf (ControlIds::mix), before);
    ASSERT_EQ (e.getComponentAt (to.toInt()), &gain);
    e.timerCallback (PluginEditor::helpTimer);
    EXPECT_EQ (e.getHelpText(), processor->getHelpText (ControlIds::mix));
    EXPECT_NE (e.getHelpText(), processor->getHelpText (ControlIds::eq2Gain));

    // Released, the box follows the pointer again.
    testing_support::sendMouse (e, to, {}, time += 10);
    e.timerCallback (PluginEditor::helpTimer);
    EXPECT_EQ (e.getHelpText(), processor->getHelpText (ControlIds::eq2Gain));
}

TEST_F (EditorIntegration, MenuActionsReachTheWindow)
{
    auto& e = openOnDesktop();
    ASSERT_NE (e.getPeer(), nullptr);
    e.timerCallback (PluginEditor::controlsTimer);
    EXPECT_FALSE (e.aboutWindow.isVisible());
    EXPECT_EQ (e.getGuidePaths()[0], documents.getChildFile ("Veltronic/K580 Morvid/User Guides/K580 Morvid User Guide-EN_D.pdf").getFullPathName());

    // About: the blurred window behind, the controls hidden, the about window in portrait.
    e.handleMenuResult (MainMenu::aboutId);
    EXPECT_TRUE (e.getBackdrop().isValid());
    EXPECT_EQ (e.getBackdrop().getBounds(), e.getLocalBounds());
    e.timerCallback (PluginEditor::controlsTimer);
    EXPECT_TRUE (e.aboutWindow.isShowing());
    for (juce::Component* c : { (juce::Component*) &e.panel, (juce::Component*) &e.graph, (juce::Component*) &e.menuButton,
                                (juce::Component*) &e.plotterButton, (juce::Component*) &e.hpfPositionButton })
        EXPECT_FALSE (c->isVisible());
    EXPECT_EQ (e.aboutWindow.getBounds(), juce::Rectangle<int> (0, 172, 372, 344));
    EXPECT_FALSE (e.aboutWindow.isLandscape());
    WindowTools::writeScreenshot (snapshot (e), "editor_about_narrow.png");

    // A press outside the link closes it at the next tick.
    hover ({ 20, 20 });
    testing_support::sendMouse (e, { 20.0f, 20.0f }, ModifierKeys::leftButtonModifier, time += 10);
    testing_support::sendMouse (e, { 20.0f, 20.0f }, {}, time += 10);
    EXPECT_EQ (e.aboutWindow.showRequest, 0);
    e.timerCallback (PluginEditor::controlsTimer);
    EXPECT_FALSE (e.aboutWindow.isVisible());
    EXPECT_TRUE (e.panel.isVisible());
    EXPECT_TRUE (e.graph.isVisible());

    // Set Default Size: the Default preset holds the size and shape, and a new instance opens so.
    e.setSize (451, 836);
    e.handleMenuResult (MainMenu::defaultSizeId);
    EXPECT_EQ (entryOf (defaultPreset(), ExtraKeys::windowWidth), "451");
    EXPECT_EQ (entryOf (defaultPreset(), ExtraKeys::windowHeight), "836");
    EXPECT_EQ (entryOf (defaultPreset(), ExtraKeys::plotter), "1");
    EXPECT_EQ ((int) extra (ExtraKeys::windowWidth), 451);
    EXPECT_TRUE (processor->hostNotifyRequested.load());
    {
        PluginProcessor fresh;
        PluginEditor freshEditor (fresh);
        EXPECT_EQ (freshEditor.getWidth(), 451);
        EXPECT_EQ (freshEditor.getHeight(), 836);
    }

    // Labels: the menu's item says what the window shows, which the next choice turns off.
    const auto labelsText = [&]
    {
        const auto menu = MainMenu::build (e.panel.isLabelOptionOn(), true);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == MainMenu::labelsId)
                return it.getItem().text;
        return juce::String();
    };
    EXPECT_EQ (labelsText(), "Labels are ON");
    EXPECT_TRUE (e.panel.mixLookAndFeel.isValueLabelEnabled());
    e.handleMenuResult (MainMenu::labelsId);
    EXPECT_EQ (labelsText(), "Labels are OFF");
    EXPECT_EQ ((int) extra (ExtraKeys::globalLabels), 1);
    EXPECT_FALSE (e.panel.mixLookAndFeel.isValueLabelEnabled());
    e.handleMenuResult (MainMenu::labelsId);
    EXPECT_EQ (labelsText(), "Labels are ON");
    EXPECT_TRUE (e.panel.mixLookAndFeel.isValueLabelEnabled());
    EXPECT_EQ (entryOf (defaultPreset(), ExtraKeys::globalLabels), "2");

    // The menu from its button, over the window, in the window's font at the window's scale.
    auto& desktop = juce::Desktop::getInstance();
    const auto windowsBefore = desktop.getNumComponents();
    click (e.menuButton);
    ASSERT_TRUE (testing_support::dispatchUntil ([&] { return desktop.getNumComponents() > windowsBefore; }));
    EXPECT_NEAR (e.popupMenuLookAndFeel.menuFontHeight, 836.0f * 0.02f, 1.0e-4f);
    if (auto* menuWindow = desktop.getComponent (desktop.getNumComponents() - 1))
    {
        // The window and the menu where the desktop shows them (the menu opens at the pointer).
        const auto menuArea = menuWindow->getScreenBounds() - e.getScreenPosition();
        const auto canvas = e.getLocalBounds().getUnion (menuArea);
        juce::Image shot (juce::Image::ARGB, canvas.getWidth(), canvas.getHeight(), true);
        juce::Graphics g (shot);
        g.fillAll (juce::Colours::darkgrey);
        g.drawImageAt (snapshot (e), -canvas.getX(), -canvas.getY());
        g.drawImageAt (menuWindow->createComponentSnapshot (menuWindow->getLocalBounds()),
                       menuArea.getX() - canvas.getX(), menuArea.getY() - canvas.getY());
        WindowTools::writeScreenshot (shot, "editor_menu_open.png");
    }

    // The menu open when the window closes goes with it; its late answer reaches nothing.
    closeOnDesktop();
    EXPECT_TRUE (closeMenus());
}

TEST_F (EditorIntegration, APresetLoadSetsTheAnalysersLevelRange)
{
    setExtra (2, ExtraKeys::plotter);
    auto& e = openOnDesktop();
    ASSERT_EQ (e.graph.getTopDb(), 26.0f);

    // What a loaded preset or an A/B swap leaves in the state, picked up at the next tick.
    struct Case { juce::var stored; float top; };
    for (const auto& c : { Case { 10.0, 10.0f }, Case { 1.0, 26.0f }, Case { 40.0, 26.0f }, Case { "nan", 26.0f }, Case { 4.0, 4.0f } })
    {
        SCOPED_TRACE (c.stored.toString());
        setExtra (c.stored, ExtraKeys::iirRange);
        e.panel.presetManager.presetLoaded = 1;
        e.timerCallback (PluginEditor::controlsTimer);
        EXPECT_EQ (e.panel.presetManager.presetLoaded, 0);
        EXPECT_EQ (e.graph.getTopDb(), c.top);
        EXPECT_EQ (e.graph.getBottomDb(), -c.top);
    }
}

TEST_F (EditorIntegration, ScreenshotsOfTheWideWindowWithCurveAndSpectra)
{
    using namespace ControlIds;
    analyser_harness::EmbeddedTypeface typeface;
    processor->prepareToPlay (44100.0, 512);
    // "Peak" bands, whose tops stand at their set frequencies and gains.
    for (const auto* type : { lbType, lmbType, hmbType, hbType })
        setPlain (type, 2.0f);
    setPlain (eq1Freq, 150.0f);  setPlain (eq1Gain, 6.0f);
    setPlain (eq2Freq, 500.0f);  setPlain (eq2Gain, -4.0f);
    setPlain (eq3Freq, 3000.0f); setPlain (eq3Gain, -6.0f);
    setPlain (eq4Freq, 12000.0f); setPlain (eq4Gain, 3.0f);
    setPlain (hpActive, 1.0f);
    setPlain (hpFreq, 6.0f);   // 80 Hz
    setExtra (2, ExtraKeys::plotter);
    setExtra (1092, ExtraKeys::windowWidth);
    setExtra (689, ExtraKeys::windowHeight);

    auto& e = openOnDesktop();
    ASSERT_EQ (e.getWidth(), 1092);

    juce::Random random (580);
    const auto noise = [&random] (int) { return 0.25f * (random.nextFloat() * 2.0f - 1.0f); };

    for (const auto& [w, h, name] : { std::tuple { 1092, 689, "editor_wide_1092x689.png" },
                                      std::tuple { 2184, 1378, "editor_wide_2184x1378.png" } })
    {
        e.setSize (w, h);
        ASSERT_EQ (e.getWidth(), w);
        for (int i = 0; i < 30; ++i)
        {
            analyser_harness::play (*processor, 2048, 512, noise);
            tick (e);
        }
        EXPECT_FALSE (e.graph.getSpectrum().getInputEngine().getCurrentPath().isEmpty());
        EXPECT_FALSE (e.graph.getSpectrum().getOutputEngine().getCurrentPath().isEmpty());
        EXPECT_TRUE (WindowTools::writeScreenshot (snapshot (e), name).existsAsFile());
    }

    e.setSize (1092, 689);
    tick (e);
    e.handleMenuResult (MainMenu::aboutId);
    e.timerCallback (PluginEditor::controlsTimer);
    EXPECT_TRUE (e.aboutWindow.isLandscape());
    EXPECT_EQ (e.aboutWindow.getBounds(), juce::Rectangle<int> (273, 172, 546, 344));
    EXPECT_TRUE (WindowTools::writeScreenshot (snapshot (e), "editor_about_wide.png").existsAsFile());
}

TEST_F (EditorIntegration, AfterAFailedWriteTheTogglesFollowTheWindowAndTheNextClickStillFlips)
{
    auto& e = openOnDesktop();
    auto& p = e.panel;
    ASSERT_TRUE (p.isLabelOptionOn());
    ASSERT_EQ (helpVisible.load(), 1.0f);
    const auto before = TempDocuments::snapshot();

    // Whether the help box is on screen: its white text over the panel's dark artwork.
    e.updateHelpText (ControlIds::mix);
    ASSERT_TRUE (e.getHelpText().isNotEmpty());
    auto helpBoxDrawn = [&]
    {
        const auto shot = snapshot (e);
        const auto box = e.getHelpBoxArea().toNearestInt();
        int white = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                white += shot.getPixelAt (x, y).getBrightness() > 0.8f ? 1 : 0;
        return white > 20;
    };
    ASSERT_TRUE (helpBoxDrawn());

    const ScopedFileSizeLimit full;
    struct Step { bool labels, helpBox; };
    for (const auto& shown : { Step { false, false }, Step { true, true }, Step { false, false } })
    {
        SCOPED_TRACE (juce::String ((int) shown.labels) + juce::String ((int) shown.helpBox));
        e.handleMenuResult (MainMenu::labelsId);
        e.handleMenuResult (MainMenu::tooltipId);
        EXPECT_EQ (WindowTools::openWarningTexts().size(), 2);
        WindowTools::closeWarningBoxes();

        // The labels timer reads the unchanged file several times meanwhile.
        for (int i = 0; i < 3; ++i)
            p.timerCallback (PluginGUI::labelsTimer);
        EXPECT_EQ (p.mixLookAndFeel.isValueLabelEnabled(), shown.labels);
        EXPECT_EQ (p.isLabelOptionOn(), shown.labels);
        EXPECT_EQ (helpVisible.load() != 0.0f, shown.helpBox);
        EXPECT_EQ (helpBoxDrawn(), shown.helpBox);
    }
    EXPECT_EQ (TempDocuments::snapshot(), before);
}
