// The main panel while it is open, as a user meets it: the editor inside a host window on the
// (virtual) display, mouse events through the window's peer with the keys held, the panel's timers
// called directly. Stepped selectors, meter mode, the Ctrl+Alt groups, value labels and the option
// file they follow, A/B slots, frequency hunting with the wheel, hover forwarded from the stepped
// selectors, the browser closed by a click outside, and what closing the window undoes.

#include "support/AllocationCounter.h"
#include "support/EditorTestTools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace
{
    using juce::ModifierKeys;
    constexpr int right = ModifierKeys::rightButtonModifier;
    constexpr int left = ModifierKeys::leftButtonModifier;
    constexpr int shift = ModifierKeys::shiftModifier;
    constexpr int ctrlAlt = ModifierKeys::ctrlModifier | ModifierKeys::altModifier;

    template <typename Condition>
    bool pumpUntil (Condition&& condition)
    {
        for (int i = 0; i < 400 && ! condition(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        return condition();
    }

    void pumpFor (int ms)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    /** The host's window around the editor; it counts the wheel events that reach it. */
    class HostFrame : public juce::Component
    {
    public:
        explicit HostFrame (juce::Component& editorToHold) : editor (&editorToHold)
        {
            setOpaque (true);
            addAndMakeVisible (editorToHold);
            setBounds (40, 40, editorToHold.getWidth(), editorToHold.getHeight());
            addToDesktop (juce::ComponentPeer::windowIsTemporary);
            setVisible (true);
        }

        ~HostFrame() override
        {
            if (auto* e = editor.getComponent())
                removeChildComponent (e);
        }

        void childBoundsChanged (juce::Component* child) override  { setSize (child->getWidth(), child->getHeight()); }
        void paint (juce::Graphics& g) override                     { g.fillAll (juce::Colours::black); }
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override  { ++wheelEvents; }

        int wheelEvents = 0;

    private:
        juce::Component::SafePointer<juce::Component> editor;
    };

    class PanelBehaviour : public EditorTest
    {
    protected:
        void TearDown() override
        {
            frame.reset();
            lonePanel.reset();
            EditorTest::TearDown();
        }

        PluginGUI& openLonePanel()
        {
            lonePanel = std::make_unique<PluginGUI> (*processor);
            lonePanel->setSize (372, 689);
            frame = std::make_unique<HostFrame> (*lonePanel);
            return *lonePanel;
        }

        PluginGUI& openWindow()
        {
            auto& e = openEditor();
            frame = std::make_unique<HostFrame> (e);
            return e.panel;
        }

        bool hasDisplay() const { return frame != nullptr && frame->getPeer() != nullptr; }

        /** The editor goes first, as a host deletes it before closing its own window. */
        void closeWindow()
        {
            closeEditor();
            frame.reset();
        }

        PluginGUI& panel() { return lonePanel != nullptr ? *lonePanel : editor->panel; }
        void tick()        { panel().timerCallback (PluginGUI::controlsTimer); }
        void labelsTick()  { panel().timerCallback (PluginGUI::labelsTimer); }
        void blinkTick()   { panel().timerCallback (PluginGUI::huntingBlinkTimer); }

        /** The point of c nearest its centre where a press lands on c itself. */
        juce::Point<float> hitPoint (juce::Component& c)
        {
            const auto centre = c.getLocalBounds().getCentre();
            juce::Point<int> best;
            int bestDistance = std::numeric_limits<int>::max();
            for (int y = 0; y < c.getHeight(); ++y)
                for (int x = 0; x < c.getWidth(); ++x)
                {
                    const juce::Point<int> p (x, y);
                    const int d = (int) p.getDistanceSquaredFrom (centre);
                    if (d < bestDistance && frame->getComponentAt (frame->getLocalPoint (&c, p)) == &c)
                    {
                        best = p;
                        bestDistance = d;
                    }
                }
            EXPECT_LT (bestDistance, std::numeric_limits<int>::max()) << c.getName() << " takes no press anywhere";
            return frame->getLocalPoint (&c, best).toFloat();
        }

        /** A point of the panel where nothing but the panel takes the mouse. */
        juce::Point<float> bareBackground()
        {
            auto& p = panel();
            for (int y = p.getHeight() - 1; y > 0; y -= 3)
                for (int x = 1; x < p.getWidth(); x += 3)
                    if (frame->getComponentAt (frame->getLocalPoint (&p, juce::Point<int> (x, y))) == &p)
                        return frame->getLocalPoint (&p, juce::Point<int> (x, y)).toFloat();
            ADD_FAILURE() << "no bare panel";
            return {};
        }

        juce::Point<float> centreOf (juce::Component& c) { return frame->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat(); }

        void send (juce::Point<float> at, int mods) { testing_support::sendMouse (*frame, at, ModifierKeys (mods), time += 20); }
        void press (juce::Point<float> at, int keys, int button)
        {
            time += 1000;   // never read as a double click
            send (at, keys);
            send (at, keys | button);
        }
        void release (juce::Point<float> at, int keys) { send (at, keys); }
        void click (juce::Point<float> at, int keys = 0)
        {
            press (at, keys, left);
            release (at, keys);
        }
        void wheel (juce::Point<float> at, float deltaY)
        {
            juce::MouseWheelDetails w { 0.0f, deltaY, false, false, false };
            frame->getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, at, time += 20, w);
        }

        void hover (juce::Point<float> at, int keys) { send (at, keys); }

        /** A right press on a band's gain knob hunts; meanwhile a wheel turn over that knob or the bare
            panel moves nothing and reaches no host. */
        void expectNoWheelWhileHunting (PluginGUI& p)
        {
            const auto hostEvents = frame->wheelEvents;
            const auto at = hitPoint (p.lmbGainSlider);
            press (at, 0, right);
            ASSERT_TRUE (p.huntingActive);
            const double gain = p.lmbGainSlider.getValue();
            wheel (at, 0.5f);
            wheel (bareBackground(), 0.5f);
            EXPECT_EQ (p.lmbGainSlider.getValue(), gain);
            EXPECT_EQ (frame->wheelEvents, hostEvents);
            release (at, 0);
        }

        bool enabledInBothChains (const juce::String& id)
        {
            return processor->isControlEnabled (id) && processor->getIirChain().isControlEnabled (id);
        }

        std::unique_ptr<PluginGUI> lonePanel;
        std::unique_ptr<HostFrame> frame;
        juce::int64 time = juce::Time::currentTimeMillis();
    };

#define K580_SKIP_WITHOUT_DISPLAY() if (! hasDisplay()) GTEST_SKIP() << "no display"
}

//==============================================================================
TEST_F (PanelBehaviour, OnlyAClickOnTheStepSwitchPutsTheFrequencyOnAStep)
{
    // A stepped band off the steps: opening the window writes nothing.
    setPlain (ControlIds::lbStep, 1.0f);
    setPlain (ControlIds::eq1Freq, 107.0f);
    auto& p = openWindow();
    K580_SKIP_WITHOUT_DISPLAY();
    pumpFor (50);
    tick();
    EXPECT_TRUE (p.lbStepSlider.isVisible());
    EXPECT_EQ (p.lbStepSlider.getValue(), 7.0);   // 100 of 20, 30, ... 80, 100, 120
    EXPECT_EQ (plainOf (ControlIds::eq1Freq), 107.0f);

    // Off: the selector goes, the frequency stays. A switch that changed without telling the
    // panel is followed by the next tick.
    setPlain (ControlIds::lbStep, 0.0f);
    EXPECT_FALSE (p.lbStepSlider.isVisible());
    EXPECT_FLOAT_EQ (p.lbGainSlider.ownInterval, 0.01f);
    p.lbStepSwitch.setToggleState (true, juce::dontSendNotification);
    tick();
    EXPECT_TRUE (p.lbStepSlider.isVisible());
    p.lbStepSwitch.setToggleState (false, juce::dontSendNotification);
    tick();
    EXPECT_FALSE (p.lbStepSlider.isVisible());

    // Automation turning the steps on shows the selector on the nearest step and leaves the
    // frequency alone; the user's click puts it on the step within one tick, and off leaves it
    // there. Exactly between two steps the lower one wins.
    const auto stepSwitch = hitPoint (p.lbStepSwitch);
    struct Case { float frequency; double step; float snapped; };
    for (const auto& c : { Case { 107.0f, 7.0, 100.0f }, Case { 25.0f, 0.0, 20.0f }, Case { 350.0f, 12.0, 300.0f } })
    {
        SCOPED_TRACE (c.frequency);
        setPlain (ControlIds::lbStep, 0.0f);
        tick();
        setPlain (ControlIds::eq1Freq, c.frequency);
        setPlain (ControlIds::lbStep, 1.0f);
        EXPECT_FLOAT_EQ (p.lbGainSlider.ownInterval, 0.5f);
        tick();
        pumpFor (20);
        EXPECT_TRUE (p.lbStepSlider.isVisible());
        EXPECT_EQ (p.lbStepSlider.getValue(), c.step);
        EXPECT_EQ (plainOf (ControlIds::eq1Freq), c.frequency);

        click (stepSwitch);
        ASSERT_EQ (plainOf (ControlIds::lbStep), 0.0f);
        tick();
        EXPECT_FALSE (p.lbStepSlider.isVisible());
        EXPECT_EQ (plainOf (ControlIds::eq1Freq), c.frequency);

        click (stepSwitch);
        ASSERT_EQ (plainOf (ControlIds::lbStep), 1.0f);
        EXPECT_TRUE (p.lbStepSlider.isVisible());
        EXPECT_EQ (p.lbStepSlider.getValue(), c.step);
        EXPECT_TRUE (pumpUntil ([&] { return plainOf (ControlIds::eq1Freq) == c.snapped; }));

        click (stepSwitch);
        tick();
        pumpFor (20);
        EXPECT_EQ (plainOf (ControlIds::eq1Freq), c.snapped);
    }

    // With the steps on, automation moves the selector and never writes the parameter back.
    setPlain (ControlIds::lbStep, 1.0f);
    tick();
    pumpFor (20);
    setPlain (ControlIds::eq1Freq, 212.0f);
    tick();
    pumpFor (50);
    EXPECT_EQ (p.lbStepSlider.getValue(), 11.0);   // 200
    EXPECT_EQ (plainOf (ControlIds::eq1Freq), 212.0f);
}

TEST_F (PanelBehaviour, WithTheWindowOpenRestoresLoadsAndAutomationWriteNothing)
{
    // A state with every band stepped at a frequency between steps (what automation leaves with
    // the window closed), peak readout, and every other parameter away from its default.
    PluginProcessor source;
    auto& sourceParameters = source.getParameters();
    for (int i = 0; i < sourceParameters.size(); ++i)
        sourceParameters[i]->setValueNotifyingHost (sourceParameters[i]->isBoolean() ? (float) (i % 2)
                                                                                     : (float) ((i * 37) % 89 + 5) / 100.0f);
    auto setSource = [&] (const char* id, float plain)
    {
        auto* q = source.getValueTreeState().getParameter (id);
        q->setValueNotifyingHost (q->convertTo0to1 (plain));
    };
    for (const char* id : { ControlIds::lbStep, ControlIds::lmbStep, ControlIds::hmbStep, ControlIds::hbStep })
        setSource (id, 1.0f);
    setSource (ControlIds::eq1Freq, 107.0f);
    setSource (ControlIds::eq2Freq, 333.0f);
    setSource (ControlIds::eq3Freq, 2345.0f);
    setSource (ControlIds::eq4Freq, 9876.0f);
    source.setExtraValue (2, ExtraKeys::ioMeterMode, extraType);
    juce::MemoryBlock bytes;
    source.getStateInformation (bytes);
    writeFile (presetRoot().getChildFile ("Between.K580Preset"), bytes);

    auto values = [] (PluginProcessor& p)
    {
        std::vector<float> v;
        for (auto* q : p.getParameters())
            v.push_back (q->getValue());
        return v;
    };
    const auto expected = values (source);

    auto& p = openWindow();
    K580_SKIP_WITHOUT_DISPLAY();
    auto settle = [&]
    {
        for (int i = 0; i < 3; ++i)
        {
            editor->timerCallback (PluginEditor::controlsTimer);
            tick();
            pumpFor (40);
        }
    };
    settle();

    struct Way { const char* name; std::function<void()> load; bool meterModeFollows; };
    const Way ways[] {
        { "host restore", [&] { processor->setStateInformation (bytes.getData(), (int) bytes.getSize()); }, false },
        { "preset load", [&] { p.presetManager.loadPreset (presetRoot().getChildFile ("Between.K580Preset")); }, true },
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.name);
        for (auto* q : processor->getParameters())
            q->setValueNotifyingHost (q->getDefaultValue());
        settle();

        way.load();
        settle();
        EXPECT_EQ (values (*processor), expected);
        EXPECT_TRUE (p.lbStepSlider.isVisible());
        EXPECT_EQ (p.lbStepSlider.getValue(), 7.0);
        if (way.meterModeFollows)
        {
            EXPECT_TRUE (p.meterInButton.getToggleState());
            EXPECT_FALSE (p.levelMeter.rmsMode);
        }
    }

    // Automating one step switch after the other moves nothing else.
    for (const char* id : { ControlIds::lbStep, ControlIds::lmbStep, ControlIds::hmbStep, ControlIds::hbStep })
        for (const float on : { 0.0f, 1.0f })
        {
            SCOPED_TRACE (juce::String (id) + " " + juce::String (on));
            auto before = values (*processor);
            setPlain (id, on);
            settle();
            auto after = values (*processor);
            const auto index = parameter (id).getParameterIndex();
            EXPECT_EQ (after[(size_t) index], on);
            after[(size_t) index] = before[(size_t) index];
            EXPECT_EQ (after, before);
        }
}

TEST_F (PanelBehaviour, TimerFollowsTheSwitchesOnlyWhereSomethingChanged)
{
    auto& p = openWindow();

    // Sections dim while their switch is off.
    struct Section { const char* switchId; MSlider* slider; };
    for (const auto& s : { Section { ControlIds::lpActive, &p.lpfSlider }, Section { ControlIds::hpActive, &p.hpfSlider },
                           Section { ControlIds::lsActive, &p.lsFreqSlider }, Section { ControlIds::lsActive, &p.lsGainSlider },
                           Section { ControlIds::hsActive, &p.hsFreqSlider }, Section { ControlIds::hsActive, &p.hsGainSlider } })
    {
        SCOPED_TRACE (s.slider->getName());
        setPlain (s.switchId, 0.0f);
        tick();
        EXPECT_NEAR (s.slider->getAlpha(), 0.6f, 1.0f / 255.0f);
        setPlain (s.switchId, 1.0f);
        tick();
        EXPECT_EQ (s.slider->getAlpha(), 1.0f);
    }

    // The filter knobs are lit while on and not at their "OFF" step (low-pass last, high-pass first).
    struct Filter { float on, step; bool lowPassLit, highPassLit; };
    const Filter filters[] = { { 1, 3, true, true }, { 1, 8, false, true }, { 0, 3, false, false }, { 1, 0, true, false } };
    for (const auto& f : filters)
    {
        SCOPED_TRACE (juce::String (f.on) + " " + juce::String (f.step));
        setPlain (ControlIds::lpActive, f.on);
        setPlain (ControlIds::lpFreq, f.step);
        setPlain (ControlIds::hpActive, f.on);
        setPlain (ControlIds::hpFreq, f.step);
        tick();
        EXPECT_EQ (p.lpfLookAndFeel.isLitVariant(), f.lowPassLit);
        EXPECT_EQ (p.hpfLookAndFeel.isLitVariant(), f.highPassLit);
    }

    // A band switched off darkens its gain knob; on again lights it.
    for (auto [id, knob, look] : { std::tuple { ControlIds::eq4Active, &p.hbGainSlider, &p.hbGainLookAndFeel },
                                   std::tuple { ControlIds::eq1Active, &p.lbGainSlider, &p.lbGainLookAndFeel } })
    {
        SCOPED_TRACE (knob->getName());
        setPlain (id, 0.0f);
        tick();
        EXPECT_NEAR (knob->getAlpha(), 0.95f, 1.0f / 255.0f);
        EXPECT_FALSE (look->isLitVariant());
        setPlain (id, 1.0f);
        tick();
        EXPECT_EQ (knob->getAlpha(), 1.0f);
        EXPECT_TRUE (look->isLitVariant());
    }

    // A setting outside the parameters becomes one click of the hidden Dump Info toggle.
    const float dump = plainOf (ControlIds::infoDump);
    processor->hostNotifyRequested = true;
    tick();
    EXPECT_FALSE (processor->hostNotifyRequested.load());
    EXPECT_TRUE (pumpUntil ([&] { return plainOf (ControlIds::infoDump) != dump; }));
    tick();
    pumpFor (30);
    EXPECT_NE (plainOf (ControlIds::infoDump), dump);   // one click per request

    // The drawn panels' size as the default size, with the host told.
    const auto drawn = editor->getContentArea();
    p.storeEditorSize (drawn.getWidth(), drawn.getHeight());
    EXPECT_EQ ((int) extra (ExtraKeys::windowWidth), drawn.getWidth());
    EXPECT_EQ ((int) extra (ExtraKeys::windowHeight), drawn.getHeight());
    EXPECT_TRUE (processor->hostNotifyRequested.load());
}

TEST_F (PanelBehaviour, ClicksOnEitherMeterButtonSwitchBothAndStayWithTheInstance)
{
    auto& p = openWindow();
    K580_SKIP_WITHOUT_DISPLAY();

    struct Click { MToggleButton* button; bool peak; int stored; };
    for (const auto& c : { Click { &p.meterOutButton, true, 2 }, Click { &p.meterInButton, false, 1 } })
    {
        SCOPED_TRACE (c.stored);
        processor->hostNotifyRequested = false;
        click (centreOf (*c.button));
        EXPECT_EQ (p.meterInButton.getToggleState(), c.peak);
        EXPECT_EQ (p.meterOutButton.getToggleState(), c.peak);
        EXPECT_EQ (p.levelMeter.rmsMode, ! c.peak);
        EXPECT_EQ ((int) extra (ExtraKeys::ioMeterMode), c.stored);
        EXPECT_TRUE (processor->hostNotifyRequested.load());
    }

    // Another instance keeps its own.
    PluginProcessor other;
    EXPECT_EQ (other.getExtraValue (ExtraKeys::ioMeterMode, extraType).toString(), "-1");
}

//==============================================================================
TEST_F (PanelBehaviour, CtrlAltOverAControlTakesItsWholeGroupOut)
{
    auto& p = openWindow();
    K580_SKIP_WITHOUT_DISPLAY();
    hover (centreOf (p.mixSlider), 0);

    struct Group { const char* what; std::vector<MSlider*> controls; };
    const Group groups[] = {
        { "LPF", { &p.lpfSlider } },
        { "HB", { &p.hbFreqSlider, &p.hbStepSlider, &p.hbGainSlider } },
        { "HMB", { &p.hmbFreqSlider, &p.hmbStepSlider, &p.hmbGainSlider } },
        { "LMB", { &p.lmbFreqSlider, &p.lmbStepSlider, &p.lmbGainSlider } },
        { "LB", { &p.lbFreqSlider, &p.lbStepSlider, &p.lbGainSlider } },
        { "HPF", { &p.hpfSlider } },
        { "LS", { &p.lsFreqSlider, &p.lsGainSlider } },
        { "HS", { &p.hsFreqSlider, &p.hsGainSlider } },
        { "Tremor", { &p.tremorSlider } },
        { "Mix", { &p.mixSlider } },
        { "Voicing", { &p.voicingSlider } },
    };
    std::vector<MSlider*> all;
    for (const auto& g : groups)
        all.insert (all.end(), g.controls.begin(), g.controls.end());

    for (const auto& g : groups)
    {
        SCOPED_TRACE (g.what);
        // Over the group's last control (a gain knob where there is one).
        hover (centreOf (*g.controls.back()), ctrlAlt);
        tick();
        for (auto* c : all)
        {
            const bool inGroup = std::find (g.controls.begin(), g.controls.end(), c) != g.controls.end();
            SCOPED_TRACE (c->getName());
            EXPECT_EQ (enabledInBothChains (c->getName()), ! inGroup);
            EXPECT_EQ (c->isEnabled(), ! inGroup);
            if (inGroup)
            {
                EXPECT_NEAR (c->getAlpha(), 0.5f, 1.0f / 255.0f);
            }
        }

        // Releasing Alt brings every control back within a tick.
        hover (centreOf (*g.controls.back()), ModifierKeys::ctrlModifier);
        tick();
        for (auto* c : all)
        {
            EXPECT_TRUE (enabledInBothChains (c->getName())) << c->getName();
            EXPECT_TRUE (c->isEnabled()) << c->getName();
        }
    }
}

TEST_F (PanelBehaviour, ASweepDisablesEveryGroupItPassesUntilAKeyIsReleased)
{
    auto& p = openWindow();
    K580_SKIP_WITHOUT_DISPLAY();

    // Keys held over a knob, then the mouse leaves the window before the tick: nothing happens.
    hover (centreOf (p.hbGainSlider), ctrlAlt);
    hover ({ -5.0f, (float) frame->getHeight() / 2.0f }, ctrlAlt);
    tick();
    EXPECT_TRUE (enabledInBothChains (ControlIds::eq4Gain));

    hover (centreOf (p.hbGainSlider), ctrlAlt);
    tick();
    hover (centreOf (p.lbFreqSlider), ctrlAlt);
    tick();
    hover (centreOf (p.lpfSlider), ctrlAlt);   // the low-pass is switched off: dimmed
    tick();
    tick();

    for (auto* c : { &p.hbFreqSlider, &p.hbStepSlider, &p.hbGainSlider, &p.lbFreqSlider, &p.lbStepSlider, &p.lbGainSlider, &p.lpfSlider })
    {
        SCOPED_TRACE (c->getName());
        EXPECT_FALSE (enabledInBothChains (c->getName()));
        EXPECT_NEAR (c->getAlpha(), 0.5f, 1.0f / 255.0f);   // the low-pass too, although its section is off
    }

    // A disabled knob cannot be turned.
    const double gain = p.lbGainSlider.getValue();
    const auto from = hitPoint (p.lbGainSlider);
    press (from, ctrlAlt, left);
    for (int i = 1; i <= 10; ++i)
        send (from.translated (0.0f, -4.0f * (float) i), ctrlAlt | left);
    release (from.translated (0.0f, -40.0f), ctrlAlt);
    EXPECT_EQ (p.lbGainSlider.getValue(), gain);

    // Releasing Alt: everything comes back, the low-pass to its dimmed section.
    hover (centreOf (p.mixSlider), ModifierKeys::ctrlModifier);
    tick();
    for (auto* c : { &p.hbGainSlider, &p.lbFreqSlider, &p.lpfSlider })
        EXPECT_TRUE (enabledInBothChains (c->getName())) << c->getName();
    tick();
    EXPECT_NEAR (p.lpfSlider.getAlpha(), 0.6f, 1.0f / 255.0f);
}

TEST_F (PanelBehaviour, ClosingTheWindowMidGestureLeavesNothingForcedOrDisabled)
{
    auto& p = openWindow();
    K580_SKIP_WITHOUT_DISPLAY();
    hover (centreOf (p.hbGainSlider), ctrlAlt);
    tick();
    hover (centreOf (p.tremorSlider), ctrlAlt);
    tick();
    ASSERT_FALSE (processor->isControlEnabled (ControlIds::eq4Gain));
    ASSERT_FALSE (processor->isControlEnabled (ControlIds::tremorGain));

    // Keys still held, a right press on the LMB gain, and the window closes before the release.
    setPlain (ControlIds::eq2Gain, 4.0f);
    press (hitPoint (p.lmbGainSlider), ctrlAlt, right);
    ASSERT_TRUE (p.huntingActive);
    ASSERT_EQ (processor->getMainChain().equaliserSection().band (1).gain.load(), 12.0f);

    closeWindow();
    pumpFor (50);   // the wheel's re-enable finds no panel

    for (const char* id : { ControlIds::lpFreq, ControlIds::eq4Freq, ControlIds::eq4StepFreq, ControlIds::eq4Gain,
                            ControlIds::eq3Freq, ControlIds::eq3StepFreq, ControlIds::eq3Gain, ControlIds::eq2Freq,
                            ControlIds::eq2StepFreq, ControlIds::eq2Gain, ControlIds::eq1Freq, ControlIds::eq1StepFreq,
                            ControlIds::eq1Gain, ControlIds::hpFreq, ControlIds::lsFreq, ControlIds::lsGain,
                            ControlIds::hsFreq, ControlIds::hsGain, ControlIds::tremorGain, ControlIds::mix, ControlIds::voicing })
        EXPECT_TRUE (enabledInBothChains (id)) << id;

    for (auto* chain : { &processor->getMainChain(), &processor->getIirChain() })
    {
        EXPECT_EQ (chain->equaliserSection().getHuntingBand(), -1);
        EXPECT_EQ (chain->equaliserSection().band (1).gain.load(), 4.0f);
    }
}

//==============================================================================
TEST_F (PanelBehaviour, ShiftShowsTheValueLabelsWhileTheOptionIsOff)
{
    ASSERT_TRUE (processor->setDefaultPresetValue (1, ExtraKeys::globalLabels, extraType));
    auto& p = openWindow();
    K580_SKIP_WITHOUT_DISPLAY();

    auto labelsShown = [&]
    {
        int shown = 0;
        for (auto* s : { &p.mixSlider, &p.voicingSlider, &p.mainOutSlider, &p.lpfSlider, &p.hbFreqSlider, &p.hbGainSlider,
                         &p.hmbFreqSlider, &p.hmbGainSlider, &p.lmbFreqSlider, &p.lmbGainSlider, &p.lbFreqSlider,
                         &p.lbGainSlider, &p.hpfSlider, &p.tremorSlider, &p.lsFreqSlider, &p.lsGainSlider,
                         &p.hsFreqSlider, &p.hsGainSlider, &p.trimOutSlider })
        {
            auto& look = dynamic_cast<LAFs::SliderLAF&> (s->getLookAndFeel());
            const bool box = s->getTextBoxPosition() == juce::Slider::TextBoxBelow && s->isTextBoxEditable();
            EXPECT_EQ (look.isValueLabelEnabled(), box) << s->getName();
            shown += look.isValueLabelEnabled() ? 1 : 0;
        }
        return shown;
    };

    EXPECT_EQ (labelsShown(), 0);
    send (centreOf (p.mixSlider), shift);
    labelsTick();
    EXPECT_EQ (labelsShown(), 19);
    EXPECT_EQ (p.hbFreqSlider.getTextBoxWidth(), p.hbFreqSlider.getWidth());
    send (centreOf (p.mixSlider), 0);
    labelsTick();
    EXPECT_EQ (labelsShown(), 0);

    // Type strips and stepped selectors never show one.
    for (auto* s : { &p.lbTypeSlider, &p.hbStepSlider })
        EXPECT_EQ (s->getTextBoxPosition(), juce::Slider::NoTextBox) << s->getName();
}

TEST_F (PanelBehaviour, LabelsOptionIsReadAgainOnlyWhenTheDefaultPresetChanged)
{
    namespace fs = std::filesystem;
    ASSERT_TRUE (processor->setDefaultPresetValue (1, ExtraKeys::globalLabels, extraType));
    // With a level range stored, opening the window's analyser panel writes nothing into the file.
    ASSERT_TRUE (processor->setDefaultPresetValue (26.0, ExtraKeys::iirRange, extraType));
    const auto file = processor->presetFolder.findRootDefaultPreset();
    const fs::path path (file.getFullPathName().toStdString());
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours (1);
    fs::last_write_time (path, anHourAgo);

    auto& p = openWindow();
    labelsTick();
    ASSERT_FALSE (p.mixLookAndFeel.isValueLabelEnabled());

    // Rewritten behind the panel's back with the same size and time: not parsed again.
    PluginProcessor other;
    ASSERT_TRUE (other.setDefaultPresetValue (2, ExtraKeys::globalLabels, extraType));
    ASSERT_EQ ((int) other.getDefaultPresetValue (ExtraKeys::globalLabels, extraType), 2);
    fs::last_write_time (path, anHourAgo);
    labelsTick();
    EXPECT_FALSE (p.mixLookAndFeel.isValueLabelEnabled());

    // Another instance's change, with its own time: shown at the next tick.
    fs::last_write_time (path, anHourAgo + std::chrono::minutes (1));
    labelsTick();
    EXPECT_TRUE (p.mixLookAndFeel.isValueLabelEnabled());

    // A change written just now is read again for a while, so a second change within the file
    // system's time granularity is not missed.
    ASSERT_TRUE (other.setDefaultPresetValue (1, ExtraKeys::globalLabels, extraType));
    labelsTick();
    EXPECT_FALSE (p.mixLookAndFeel.isValueLabelEnabled());
    const auto written = fs::last_write_time (path);
    ASSERT_TRUE (other.setDefaultPresetValue (2, ExtraKeys::globalLabels, extraType));
    fs::last_write_time (path, written);
    labelsTick();
    EXPECT_TRUE (p.mixLookAndFeel.isValueLabelEnabled());

    // The editor's menu asks for a fresh read whatever the stamp says.
    ASSERT_TRUE (other.setDefaultPresetValue (1, ExtraKeys::globalLabels, extraType));
    fs::last_write_time (path, anHourAgo);
    labelsTick();
    fs::last_write_time (path, anHourAgo);
    p.applyLabelVisibility();
    EXPECT_FALSE (p.mixLookAndFeel.isValueLabelEnabled());

    // No Default preset at all: labels on.
    file.deleteFile();
    labelsTick();
    EXPECT_TRUE (p.mixLookAndFeel.isValueLabelEnabled());
}

//==============================================================================
TEST_F (PanelBehaviour, ABSlotsSwapWholeStatesLikeAPresetLoad)
{
    for (const char* name : { "First", "Second" })
        writeFile (presetRoot().getChildFile (juce::String (name) + ".K580Preset"), juce::MemoryBlock ("x", 1));

    // A: 3 dB on LB at 107 Hz unstepped, RMS readout, preset "First".
    setExtra ("First", ExtraKeys::presetName);
    setPlain (ControlIds::eq1Gain, 3.0f);
    setPlain (ControlIds::lbStep, 0.0f);
    setPlain (ControlIds::eq1Freq, 107.0f);
    auto& p = openWindow();
    K580_SKIP_WITHOUT_DISPLAY();
    auto& bar = p.presetManager.getNameButton();
    tick();
    ASSERT_FALSE (p.lbStepSlider.isVisible());

    // B was never written: the settings stay, and become B's.
    click (centreOf (p.abButton));
    EXPECT_EQ (processor->abActiveSlot, 1);
    EXPECT_EQ (plainOf (ControlIds::eq1Gain), 3.0f);
    EXPECT_EQ (bar.getButtonText(), "First");

    // B: -5 dB, stepped, peak readout, preset "Second".
    setExtra ("Second", ExtraKeys::presetName);
    setPlain (ControlIds::eq1Gain, -5.0f);
    click (centreOf (p.meterInButton));
    click (hitPoint (p.lbStepSwitch));
    ASSERT_EQ (plainOf (ControlIds::lbStep), 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return plainOf (ControlIds::eq1Freq) == 100.0f; }));

    struct Expect { const char* name; float gain; bool peak, stepped; float frequency; };
    auto swapTo = [&] (const Expect& x)
    {
        SCOPED_TRACE (x.name);
        processor->redDotShown = true;
        processor->presetModified = true;
        click (centreOf (p.abButton));

        // At once: the loaded values, the name bar and a cleared marker.
        EXPECT_EQ (plainOf (ControlIds::eq1Gain), x.gain);
        EXPECT_EQ (bar.getButtonText(), x.name);
        EXPECT_FALSE (processor->redDotShown);
        EXPECT_FALSE (processor->presetModified.load());
        EXPECT_EQ (p.presetManager.presetLoaded, 1);

        // The next ticks: meter buttons, readout and stepped selectors in line with the state.
        editor->timerCallback (PluginEditor::controlsTimer);
        tick();
        pumpFor (30);
        EXPECT_EQ (p.presetManager.presetLoaded, 0);
        EXPECT_EQ (p.meterInButton.getToggleState(), x.peak);
        EXPECT_EQ (p.meterOutButton.getToggleState(), x.peak);
        EXPECT_EQ (p.levelMeter.rmsMode, ! x.peak);
        EXPECT_EQ (p.lbStepSlider.isVisible(), x.stepped);
        EXPECT_EQ (plainOf (ControlIds::eq1Freq), x.frequency);
        if (x.stepped)
        {
            EXPECT_EQ (p.lbStepSlider.getValue(), 7.0);
        }
    };

    const Expect a { "First", 3.0f, false, false, 107.0f }, b { "Second", -5.0f, true, true, 100.0f };
    swapTo (a);
    EXPECT_EQ (processor->abActiveSlot, 0);
    swapTo (b);
    swapTo (a);

    // Copy on A makes B equal to A; nothing is loaded.
    setPlain (ControlIds::eq1Gain, 6.0f);
    click (centreOf (p.copyButton));
    EXPECT_EQ (plainOf (ControlIds::eq1Gain), 6.0f);
    swapTo ({ "First", 6.0f, false, false, 107.0f });
    EXPECT_EQ (processor->abActiveSlot, 1);
}

TEST_F (PanelBehaviour, APresetLoadBringsTheMeterButtonsAndSelectorsInLineAtTheNextTick)
{
    // The preset: peak readout, LB stepped at 212 Hz.
    {
        PluginProcessor source;
        source.setExtraValue (2, ExtraKeys::ioMeterMode, extraType);
        auto set = [&] (const char* id, float v) { auto* q = source.getValueTreeState().getParameter (id); q->setValueNotifyingHost (q->convertTo0to1 (v)); };
        set (ControlIds::lbStep, 1.0f);
        set (ControlIds::eq1Freq, 212.0f);
        juce::MemoryBlock bytes;
        source.getStateInformation (bytes);
        writeFile (presetRoot().getChildFile ("Loaded.K580Preset"), bytes);
    }
    setPlain (ControlIds::lbStep, 0.0f);
    auto& p = openWindow();
    tick();
    ASSERT_FALSE (p.lbStepSlider.isVisible());

    p.presetManager.loadPreset (presetRoot().getChildFile ("Loaded.K580Preset"));
    ASSERT_EQ (p.presetManager.presetLoaded, 1);
    EXPECT_EQ (p.presetManager.getNameButton().getButtonText(), "Loaded");
    EXPECT_FALSE (p.meterInButton.getToggleState());

    editor->timerCallback (PluginEditor::controlsTimer);
    tick();
    EXPECT_EQ (p.presetManager.presetLoaded, 0);
    EXPECT_TRUE (p.meterInButton.getToggleState());
    EXPECT_TRUE (p.meterOutButton.getToggleState());
    EXPECT_FALSE (p.levelMeter.rmsMode);
    EXPECT_TRUE (p.lbStepSlider.isVisible());
    EXPECT_EQ (p.lbStepSlider.getValue(), 11.0);   // 200
}

//==============================================================================
TEST_F (PanelBehaviour, RightPressOnABandForcesItsGainUntilRelease)
{
    auto& p = openWindow();
    K580_SKIP_WITHOUT_DISPLAY();
    setPlain (ControlIds::hbStep, 0.0f);
    tick();
    for (const char* id : { ControlIds::eq1Gain, ControlIds::eq2Gain, ControlIds::eq3Gain, ControlIds::eq4Gain })
        setPlain (id, 2.5f);

    auto gainOf = [&] (SubProcessor& chain, int band)
    {
        return chain.equaliserSection().band (band - 1).gain.load();
    };

    struct Case { const char* what; MSlider* control; int keys; int band; float forced; };
    const Case cases[] = {
        { "LMB gain, right", &p.lmbGainSlider, 0, 2, 12.0f },
        { "LMB gain, Shift+right", &p.lmbGainSlider, shift, 2, -12.0f },
        { "LB stepped selector", &p.lbStepSlider, 0, 1, 12.0f },
        { "HB frequency, unstepped", &p.hbFreqSlider, shift, 4, -12.0f },
        { "HMB frequency under its selector", &p.hmbStepSlider, 0, 3, 12.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto at = hitPoint (*c.control);
        press (at, c.keys, right);
        EXPECT_TRUE (p.huntingActive);
        for (auto* chain : { &processor->getMainChain(), &processor->getIirChain() })
            for (int band = 1; band <= 4; ++band)
                EXPECT_EQ (gainOf (*chain, band), band == c.band ? c.forced : 2.5f) << band;
        for (auto* s : { &p.lbGainSlider, &p.lmbFreqSlider, &p.hbStepSlider })
            EXPECT_FALSE (s->isScrollWheelEnabled());

        // The wheel turns nothing meanwhile.
        const double value = c.control->getValue();
        wheel (at, 0.5f);
        EXPECT_EQ (c.control->getValue(), value);

        release (at, c.keys);
        EXPECT_FALSE (p.huntingActive);
        for (int band = 1; band <= 4; ++band)
            EXPECT_EQ (gainOf (processor->getMainChain(), band), 2.5f) << band;
        EXPECT_TRUE (pumpUntil ([&] { return p.lmbGainSlider.isScrollWheelEnabled(); }));
        EXPECT_TRUE (p.hbStepSlider.isScrollWheelEnabled());
    }

    // Neither a left press on a band nor a right press elsewhere hunts.
    press (hitPoint (p.lmbGainSlider), 0, left);
    EXPECT_FALSE (p.huntingActive);
    release (hitPoint (p.lmbGainSlider), 0);
    press (hitPoint (p.mixSlider), 0, right);
    EXPECT_FALSE (p.huntingActive);
    release (hitPoint (p.mixSlider), 0);
    EXPECT_EQ (processor->getMainChain().equaliserSection().getHuntingBand(), -1);
}

TEST_F (PanelBehaviour, ThePanelPassesOnOnlyTheWheelNoControlUses)
{
    // The panel alone in the host's window, so what reaches the window is what the panel passed on.
    auto& p = openLonePanel();
    K580_SKIP_WITHOUT_DISPLAY();

    const double mix = p.mixSlider.getValue();
    wheel (hitPoint (p.mixSlider), 0.5f);
    EXPECT_NE (p.mixSlider.getValue(), mix);
    EXPECT_EQ (frame->wheelEvents, 0);
    wheel (bareBackground(), 0.5f);
    EXPECT_EQ (frame->wheelEvents, 1);
    time -= 20;   // the same time stamp again, as a fast trackpad sends them: still passed on
    wheel (bareBackground(), 0.5f);
    EXPECT_EQ (frame->wheelEvents, 2);
    wheel (centreOf (p.bypassSwitch), 0.5f);   // a switch has no use for it and passes it up
    EXPECT_EQ (frame->wheelEvents, 3);

    // While the right button hunts, neither a band knob nor the host gets it.
    expectNoWheelWhileHunting (p);
    EXPECT_EQ (frame->wheelEvents, 3);

    const auto at = hitPoint (p.lmbGainSlider);
    const double gain = p.lmbGainSlider.getValue();
    EXPECT_TRUE (pumpUntil ([&] { return p.lmbGainSlider.isScrollWheelEnabled(); }));
    wheel (at, 0.5f);
    EXPECT_NE (p.lmbGainSlider.getValue(), gain);
}

TEST_F (PanelBehaviour, EveryThumbDragsFromEveryPositionAndTheValueBoxStillOpensOnAClick)
{
    auto& p = openWindow();
    K580_SKIP_WITHOUT_DISPLAY();

    // Every control that shows a value box, at both ends of its range: a press on the box (where a
    // slot's thumb stands at one end, the high-pass's at OFF) and a drag moves the value. The bands
    // unstepped, so that no stepped selector lies over a frequency knob.
    for (const char* id : { ControlIds::lbStep, ControlIds::lmbStep, ControlIds::hmbStep, ControlIds::hbStep })
        setPlain (id, 0.0f);
    tick();
    int boxes = 0;
    for (auto* child : p.getChildren())
    {
        auto* slider = dynamic_cast<MSlider*> (child);
        if (slider == nullptr || ! slider->isVisible())
            continue;
        juce::Label* box = nullptr;
        for (auto* c : slider->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (c); label != nullptr && label->isVisible())
                box = label;
        if (box == nullptr)
            continue;
        ++boxes;

        for (const bool atMinimum : { true, false })
        {
            SCOPED_TRACE (slider->getName() + (atMinimum ? " at its minimum" : " at its maximum"));
            slider->setValue (atMinimum ? slider->getMinimum() : slider->getMaximum(), juce::sendNotificationSync);
            const double before = slider->getValue();

            const auto at = hitPoint (*box);
            press (at, 0, left);
            for (int step = 1; step <= 6; ++step)
                send (at.translated (0.0f, (atMinimum ? -10.0f : 10.0f) * (float) step), left);
            release (at.translated (0.0f, atMinimum ? -60.0f : 60.0f), 0);

            EXPECT_TRUE (atMinimum ? slider->getValue() > before : slider->getValue() < before) << slider->getValue();
            EXPECT_FALSE (box->isBeingEdited());
        }
    }
    EXPECT_EQ (boxes, 19);

    // A click without a drag on a shown box opens it for typing; the value stays.
    auto& hpf = p.hpfSlider;
    hpf.setValue (hpf.getMinimum(), juce::sendNotificationSync);
    auto* look = dynamic_cast<LAFs::SliderLAF*> (&hpf.getLookAndFeel());
    ASSERT_NE (look, nullptr);
    auto* box = look->getValueLabel();
    ASSERT_NE (box, nullptr);
    const auto at = hitPoint (*box);
    hover (at, 0);
    EXPECT_TRUE (pumpUntil ([&] { return box->getAlpha() >= 1.0f && box->isEditableOnSingleClick(); }));
    click (at);
    EXPECT_TRUE (box->isBeingEdited());
    EXPECT_EQ (hpf.getValue(), hpf.getMinimum());
    box->hideEditor (true);
}

TEST_F (PanelBehaviour, EachBandsFrequencyBoxOpensOnAClickAndDragsWhetherOrNotTheBandIsStepped)
{
    auto& p = openWindow();
    K580_SKIP_WITHOUT_DISPLAY();

    // A stepped band's selector lies over its frequency knob, value box included. A click without
    // a drag on the box opens it for typing; a press and drag from it moves the band as the
    // control it shows does: step by step through the selector when stepped, freely when not.
    struct Band { const char* stepSwitch; const char* frequencyId; MSlider& knob; MSlider& selector;
                  LAFs::SliderLAF& look; const float* steps; };
    const Band bands[] {
        { ControlIds::lbStep, ControlIds::eq1Freq, p.lbFreqSlider, p.lbStepSlider, p.lbFreqLookAndFeel, lbStepFreqsNominal.data() },
        { ControlIds::lmbStep, ControlIds::eq2Freq, p.lmbFreqSlider, p.lmbStepSlider, p.lmbFreqLookAndFeel, lmbStepFreqsNominal.data() },
        { ControlIds::hmbStep, ControlIds::eq3Freq, p.hmbFreqSlider, p.hmbStepSlider, p.hmbFreqLookAndFeel, hmbStepFreqsNominal.data() },
        { ControlIds::hbStep, ControlIds::eq4Freq, p.hbFreqSlider, p.hbStepSlider, p.hbFreqLookAndFeel, hbStepFreqsNominal.data() },
    };

    for (const auto& b : bands)
        for (const bool stepped : { true, false })
        {
            SCOPED_TRACE (b.knob.getName() + (stepped ? " stepped" : " continuous"));
            setPlain (b.stepSwitch, stepped ? 1.0f : 0.0f);
            setPlain (b.frequencyId, (float) b.knob.getMinimum());
            tick();
            pumpFor (20);
            ASSERT_EQ (b.selector.isVisible(), stepped);

            auto* box = b.look.getValueLabel();
            ASSERT_NE (box, nullptr);
            ASSERT_TRUE (box->isVisible());

            // The point of the box nearest its centre that the knob's own shape lets through.
            juce::Point<int> inBox;
            int bestDistance = std::numeric_limits<int>::max();
            for (int y = 0; y < box->getHeight(); ++y)
                for (int x = 0; x < box->getWidth(); ++x)
                {
                    const auto onKnob = b.knob.getLocalPoint (box, juce::Point<int> (x, y));
                    const int d = (int) juce::Point<int> (x, y).getDistanceSquaredFrom (box->getLocalBounds().getCentre());
                    if (d < bestDistance && b.knob.getLocalBounds().contains (onKnob) && b.knob.hitTest (onKnob.x, onKnob.y))
                    {
                        inBox = { x, y };
                        bestDistance = d;
                    }
                }
            ASSERT_LT (bestDistance, std::numeric_limits<int>::max());
            const auto at = frame->getLocalPoint (box, inBox).toFloat();

            const float frequency = plainOf (b.frequencyId);
            send (bareBackground(), 0);
            hover (at, 0);
            ASSERT_TRUE (pumpUntil ([&] { return box->getAlpha() >= 1.0f && box->isEditableOnSingleClick(); }));
            click (at);
            EXPECT_TRUE (box->isBeingEdited());
            EXPECT_EQ (plainOf (b.frequencyId), frequency);

            // While it is being typed into, a press on the box places the caret in it.
            if (box->isBeingEdited())
            {
                auto* typing = box->getCurrentTextEditor();
                auto* under = frame->getComponentAt (at.roundToInt());
                EXPECT_TRUE (under == typing || (typing != nullptr && typing->isParentOf (under)));
                box->hideEditor (true);
            }

            press (at, 0, left);
            for (int step = 1; step <= 6; ++step)
                send (at.translated (0.0f, -10.0f * (float) step), left);
            release (at.translated (0.0f, -60.0f), 0);
            pumpFor (20);

            EXPECT_FALSE (box->isBeingEdited());
            EXPECT_GT (plainOf (b.frequencyId), frequency);
            if (stepped)
            {
                EXPECT_GT (b.selector.getValue(), 0.0);
                EXPECT_EQ (plainOf (b.frequencyId), b.steps[(int) b.selector.getValue()]);
            }
            send (bareBackground(), 0);
        }
}

TEST_F (PanelBehaviour, InTheWholeWindowAWheelTurnMovesAControlOnceAndReachesNobodyElse)
{
    // How far one turn moves the mix knob when nothing but the panel hears it.
    auto& lone = openLonePanel();
    K580_SKIP_WITHOUT_DISPLAY();
    lone.mixSlider.setValue (50.0, juce::sendNotificationSync);
    wheel (hitPoint (lone.mixSlider), 0.5f);
    const double oneTurn = lone.mixSlider.getValue() - 50.0;
    ASSERT_NE (oneTurn, 0.0);
    frame.reset();
    lonePanel.reset();

    // The editor in the host's window: the knob moves that far once, and the host hears nothing.
    auto& p = openWindow();
    K580_SKIP_WITHOUT_DISPLAY();
    setPlain (ControlIds::mix, 50.0f);
    wheel (hitPoint (p.mixSlider), 0.5f);
    EXPECT_DOUBLE_EQ (p.mixSlider.getValue() - 50.0, oneTurn);
    EXPECT_EQ (frame->wheelEvents, 0);

    // What no control uses reaches the host once: bare panel, a switch, the editor's own button.
    struct Unused { const char* what; juce::Point<float> at; };
    const Unused unused[] { { "bare panel", bareBackground() }, { "switch", centreOf (p.bypassSwitch) },
                            { "menu button", centreOf (editor->menuButton) } };
    int expected = 0;
    for (const auto& u : unused)
    {
        SCOPED_TRACE (u.what);
        wheel (u.at, 0.5f);
        EXPECT_EQ (frame->wheelEvents, ++expected);
    }

    // While the right button hunts, neither the band knob nor the host gets a turn.
    expectNoWheelWhileHunting (p);
    EXPECT_EQ (frame->wheelEvents, expected);
}

TEST_F (PanelBehaviour, HuntingEndsWhenThePressIsLostAndBlinksMeanwhile)
{
    auto& p = openWindow();
    K580_SKIP_WITHOUT_DISPLAY();
    setPlain (ControlIds::eq3Gain, -1.0f);
    const auto at = hitPoint (p.hmbGainSlider);

    // The blink falls in steps of 0.035 to 0, then rises.
    press (at, 0, right);
    ASSERT_TRUE (p.huntingActive);
    for (int i = 0; i < 10; ++i)
        blinkTick();
    EXPECT_NEAR (p.huntingBlinkAlpha, 0.65f, 1e-4f);
    EXPECT_TRUE (p.huntingBlinkFalling);
    for (int i = 0; i < 20; ++i)
        blinkTick();
    EXPECT_FALSE (p.huntingBlinkFalling);
    EXPECT_NEAR (p.huntingBlinkAlpha, 0.035f, 1e-4f);   // 0 after 29 ticks, then up
    EXPECT_EQ (processor->getMainChain().equaliserSection().getHuntingBand(), 3);

    release (at, 0);

    // The panel hidden mid-press: the next blink tick ends hunting.
    press (at, 0, right);
    ASSERT_TRUE (p.huntingActive);
    p.setVisible (false);
    blinkTick();
    EXPECT_FALSE (p.huntingActive);
    EXPECT_EQ (processor->getMainChain().equaliserSection().band (2).gain.load(), -1.0f);
    p.setVisible (true);
    release (at, 0);

    // The host taking the focus mid-press.
    frame->toFront (true);
    frame->getPeer()->grabFocus();
    if (! pumpUntil ([&] { return frame->getPeer()->isFocused(); }))
        GTEST_SKIP() << "this display gives no window the focus";
    press (at, 0, right);
    ASSERT_TRUE (p.huntingActive);
    blinkTick();
    if (! frame->getPeer()->isFocused())   // tests in other processes share the display
        GTEST_SKIP() << "another window took the focus";
    EXPECT_TRUE (p.huntingActive);
    juce::Component hostWindow;
    hostWindow.setBounds (600, 40, 200, 200);
    hostWindow.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    hostWindow.setVisible (true);
    hostWindow.getPeer()->grabFocus();
    ASSERT_TRUE (pumpUntil ([&] { return ! frame->getPeer()->isFocused(); }));
    blinkTick();
    EXPECT_FALSE (p.huntingActive);
    EXPECT_EQ (processor->getMainChain().equaliserSection().getHuntingBand(), -1);
    EXPECT_EQ (processor->getMainChain().equaliserSection().band (2).gain.load(), -1.0f);
    release (at, 0);
}

//==============================================================================
TEST_F (PanelBehaviour, HoverOnASteppedSelectorFadesItsKnobsLabel)
{
    auto& p = openWindow();
    K580_SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE (p.lbStepSlider.isVisible());
    auto* label = p.lbFreqLookAndFeel.getValueLabel();
    ASSERT_NE (label, nullptr);
    ASSERT_EQ (label->getAlpha(), 0.0f);

    send (bareBackground(), 0);
    send (hitPoint (p.lbStepSlider), 0);
    EXPECT_TRUE (pumpUntil ([&] { return label->getAlpha() == 1.0f; }));
    send (bareBackground(), 0);
    EXPECT_TRUE (pumpUntil ([&] { return label->getAlpha() == 0.0f; }));

    // A press reaches the knob's look-and-feel too, which sets the knob's fine-drag mode for it.
    ASSERT_NE (p.lbFreqSlider.getVelocitySensitivity(), 0.01);
    const auto at = hitPoint (p.lbStepSlider);
    press (at, 0, left);
    release (at, 0);
    EXPECT_EQ (p.lbFreqSlider.getVelocitySensitivity(), 0.01);
}

TEST_F (PanelBehaviour, AClickBelowTheOpenBrowserClosesItUnlessItAsksSomething)
{
    auto& p = openWindow();
    K580_SKIP_WITHOUT_DISPLAY();
    auto& browser = p.presetManager;
    EXPECT_EQ (browser.getBounds(), juce::Rectangle<int> (0, 4, 372, 241));

    click (centreOf (browser.getNameButton()));
    ASSERT_TRUE (browser.isBrowserOpen());
    click (centreOf (browser.getList()));
    EXPECT_TRUE (browser.isBrowserOpen());   // inside the browser

    const double gain = p.lbGainSlider.getValue();
    click (hitPoint (p.lbGainSlider));
    EXPECT_FALSE (browser.isBrowserOpen());
    EXPECT_EQ (p.lbGainSlider.getValue(), gain);

    // With a question up, a click outside leaves it open.
    click (centreOf (browser.getNameButton()));
    ASSERT_TRUE (browser.isBrowserOpen());
    click (centreOf (browser.getSaveAsButton()));
    ASSERT_TRUE (browser.isAnyInlinePanelVisible());
    click (hitPoint (p.lbGainSlider));
    EXPECT_TRUE (browser.isBrowserOpen());
    EXPECT_TRUE (browser.isAnyInlinePanelVisible());
}

//==============================================================================
TEST_F (PanelBehaviour, ScreenshotsOfDisabledGroupsAndHunting)
{
    setPlain (ControlIds::lpActive, 1.0f);
    setPlain (ControlIds::lpFreq, 4.0f);
    setExtra (744, ExtraKeys::windowWidth);   // as large as the display allows
    setExtra (1378, ExtraKeys::windowHeight);
    auto& p = openWindow();
    K580_SKIP_WITHOUT_DISPLAY();
    pumpFor (300);   // the window settles (the Hammer overlay of the high-pass position)

    // No message loop from here to the picture: the pointer's real motion carries no keys.
    hover (centreOf (p.hbGainSlider), ctrlAlt);
    tick();
    hover (centreOf (p.lpfSlider), ctrlAlt);
    tick();
    hover (centreOf (p.mixSlider), ctrlAlt);
    tick();
    auto folder = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots");
    folder.createDirectory();
    EXPECT_TRUE (testing_support::writeScreenshot (frame->createComponentSnapshot (frame->getLocalBounds()),
                                                   "screenshots/panel-groups-disabled.png"));

    hover (bareBackground(), 0);
    tick();
    pumpFor (800);
    press (hitPoint (p.lmbGainSlider), 0, right);
    for (int i = 0; i < 12; ++i)
        blinkTick();
    EXPECT_NEAR (p.huntingBlinkAlpha, 0.58f, 1e-4f);
    EXPECT_TRUE (testing_support::writeScreenshot (frame->createComponentSnapshot (frame->getLocalBounds()),
                                                   "screenshots/panel-hunting.png"));
    release (hitPoint (p.lmbGainSlider), 0);
}

//==============================================================================
TEST_F (PanelBehaviour, AutomationFromAnotherThreadAllocatesNothingThereAndShowsOnTheFollowTick)
{
    // The stepped selectors would snap a stepped band's frequency: the knobs are tested unstepped.
    const char* const stepSwitches[] = { ControlIds::lbStep, ControlIds::lmbStep, ControlIds::hmbStep, ControlIds::hbStep };
    for (auto* id : stepSwitches)
        setPlain (id, 0.0f);
    auto& p = openWindow();
    K580_SKIP_WITHOUT_DISPLAY();
    pumpFor (50);

    // Every bound control and the editor's own button, each with a value it does not show now.
    struct Bound { juce::String id; juce::Component* control; float target; };
    std::vector<Bound> bound;
    auto add = [&] (const juce::String& id, juce::Component* control)
    {
        const auto range = parameter (id).getNormalisableRange();
        const auto now = parameter (id).getValue();
        const auto target = range.snapToLegalValue (range.convertFrom0to1 (now < 0.5f ? 0.8f : 0.2f));
        bound.push_back ({ id, control, target });
    };
    for (const auto& row : PluginGUI::attachmentTable())
        if (std::find_if (std::begin (stepSwitches), std::end (stepSwitches),
                          [&] (const char* s) { return row.parameterId == juce::String (s); }) == std::end (stepSwitches))
            add (row.parameterId, p.findBoundControl (row.parameterId, row.isButton));
    add (ControlIds::hpfPosition, &editor->hpfPositionButton);
    ASSERT_EQ (bound.size(), 38u);

    auto shown = [] (const Bound& b) -> double
    {
        if (auto* button = dynamic_cast<juce::Button*> (b.control))
            return button->getToggleState() ? 1.0 : 0.0;
        return dynamic_cast<juce::Slider&> (*b.control).getValue();
    };
    std::vector<double> before;
    for (const auto& b : bound)
        before.push_back (shown (b));

    std::size_t calls = 0;
    std::thread automation ([&]
    {
        testing_support::ScopedAllocationCounter counter;
        for (const auto& b : bound)
        {
            auto& param = parameter (b.id);
            param.setValueNotifyingHost (param.convertTo0to1 (b.target));
        }
        calls = counter.count();
    });
    automation.join();
    if (testing_support::ScopedAllocationCounter::canCount())
        EXPECT_EQ (calls, 0u);

    // Nothing touched the controls from that thread; the follow tick brings them all up to date.
    for (size_t i = 0; i < bound.size(); ++i)
        EXPECT_EQ (shown (bound[i]), before[i]) << bound[i].id;
    ParameterFollower::followPendingChanges();
    for (const auto& b : bound)
    {
        SCOPED_TRACE (b.id);
        const auto range = parameter (b.id).getNormalisableRange();
        EXPECT_NEAR (shown (b), b.target, 1.0e-3 * (range.end - range.start));
        EXPECT_NEAR (plainOf (b.id), b.target, 1.0e-3f * (range.end - range.start));   // and wrote nothing back
    }
}

TEST_F (PanelBehaviour, ADragIsOneGestureAndAClickAGestureOfItsOwn)
{
    auto& p = openWindow();
    K580_SKIP_WITHOUT_DISPLAY();
    pumpFor (50);

    // What the host hears of a parameter, in order: "[" and "]" for a gesture, "v" for a value.
    struct Heard : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override          { events += "v"; }
        void parameterGestureChanged (int, bool starts) override   { events += starts ? "[" : "]"; }
        juce::String events;
    };
    struct Case { const char* id; juce::Component& control; bool drag; };
    const Case cases[] = {
        { ControlIds::mix, p.mixSlider, true },
        { ControlIds::tremorGain, p.tremorSlider, true },
        { ControlIds::polarity, p.polaritySwitch, false },
        { ControlIds::hpfPosition, editor->hpfPositionButton, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        Heard heard;
        parameter (c.id).addListener (&heard);
        const auto before = parameter (c.id).getValue();
        const auto at = hitPoint (c.control);
        if (c.drag)
        {
            press (at, 0, left);
            for (int step = 1; step <= 4; ++step)
                send (at + juce::Point<float> (0.0f, -12.0f * (float) step), left);
            release (at + juce::Point<float> (0.0f, -48.0f), 0);
        }
        else
        {
            click (at);
        }
        parameter (c.id).removeListener (&heard);

        EXPECT_NE (parameter (c.id).getValue(), before);
        EXPECT_TRUE (heard.events.startsWith ("[v") && heard.events.endsWith ("v]")) << heard.events;
        EXPECT_EQ (heard.events.removeCharacters ("v"), "[]") << heard.events;
        if (! c.drag)
            EXPECT_EQ (heard.events, "[v]");
    }
}
