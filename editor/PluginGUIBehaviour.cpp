// What the control panel does while it is open: its three timers (section dimming, knob image
// variants, stepped selectors, the host-notification click, the Ctrl+Alt group disable, value
// labels, the hunting blink), its button and slider callbacks (type buttons, step switches, meter
// mode, A/B slots and copy), its mouse gestures (right-press frequency hunting, hover forwarded
// from the stepped selectors, closing the preset browser) and what closing it undoes. Message
// thread only.

#include "editor/PluginGUI.h"

#include "engine/PluginProcessor.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace
{
    constexpr float dimmedSectionAlpha = 0.6f;
    constexpr float disabledAlpha = 0.5f;
    constexpr float darkGainAlpha = 0.95f;
    constexpr float blinkStep = 0.035f;

    juce::ModifierKeys heldKeys() noexcept  { return juce::ModifierKeys::currentModifiers; }

    LAFs::SliderLAF* sliderLookOf (juce::Slider& slider)
    {
        return dynamic_cast<LAFs::SliderLAF*> (&slider.getLookAndFeel());
    }

    // The Ctrl+Alt groups, each a triple (a single control fills all three places, a shelf repeats
    // its gain).
    struct ControlGroup { MSlider PluginGUI::* a; MSlider PluginGUI::* b; MSlider PluginGUI::* c; };
    const std::array<ControlGroup, 11> controlGroups { {
        { &PluginGUI::lpfSlider, &PluginGUI::lpfSlider, &PluginGUI::lpfSlider },
        { &PluginGUI::hbFreqSlider, &PluginGUI::hbStepSlider, &PluginGUI::hbGainSlider },
        { &PluginGUI::hmbFreqSlider, &PluginGUI::hmbStepSlider, &PluginGUI::hmbGainSlider },
        { &PluginGUI::lmbFreqSlider, &PluginGUI::lmbStepSlider, &PluginGUI::lmbGainSlider },
        { &PluginGUI::lbFreqSlider, &PluginGUI::lbStepSlider, &PluginGUI::lbGainSlider },
        { &PluginGUI::hpfSlider, &PluginGUI::hpfSlider, &PluginGUI::hpfSlider },
        { &PluginGUI::lsFreqSlider, &PluginGUI::lsGainSlider, &PluginGUI::lsGainSlider },
        { &PluginGUI::hsFreqSlider, &PluginGUI::hsGainSlider, &PluginGUI::hsGainSlider },
        { &PluginGUI::tremorSlider, &PluginGUI::tremorSlider, &PluginGUI::tremorSlider },
        { &PluginGUI::mixSlider, &PluginGUI::mixSlider, &PluginGUI::mixSlider },
        { &PluginGUI::voicingSlider, &PluginGUI::voicingSlider, &PluginGUI::voicingSlider },
    } };

    // Every control with an enable flag in the chains.
    const std::array<MSlider PluginGUI::*, 21> flaggedControls { {
        &PluginGUI::lpfSlider,
        &PluginGUI::hbFreqSlider, &PluginGUI::hbStepSlider, &PluginGUI::hbGainSlider,
        &PluginGUI::hmbFreqSlider, &PluginGUI::hmbStepSlider, &PluginGUI::hmbGainSlider,
        &PluginGUI::lmbFreqSlider, &PluginGUI::lmbStepSlider, &PluginGUI::lmbGainSlider,
        &PluginGUI::lbFreqSlider, &PluginGUI::lbStepSlider, &PluginGUI::lbGainSlider,
        &PluginGUI::hpfSlider, &PluginGUI::lsFreqSlider, &PluginGUI::lsGainSlider,
        &PluginGUI::hsFreqSlider, &PluginGUI::hsGainSlider, &PluginGUI::tremorSlider,
        &PluginGUI::mixSlider, &PluginGUI::voicingSlider,
    } };

    // The sliders that show a value label, in the order they are switched.
    struct LabelledSlider { MSlider PluginGUI::* slider; LAFs::SliderLAF PluginGUI::* look; };
    const std::array<LabelledSlider, 19> labelledSliders { {
        { &PluginGUI::mixSlider, &PluginGUI::mixLookAndFeel },
        { &PluginGUI::voicingSlider, &PluginGUI::voicingLookAndFeel },
        { &PluginGUI::mainOutSlider, &PluginGUI::mainOutLookAndFeel },
        { &PluginGUI::lpfSlider, &PluginGUI::lpfLookAndFeel },
        { &PluginGUI::hbFreqSlider, &PluginGUI::hbFreqLookAndFeel },
        { &PluginGUI::hbGainSlider, &PluginGUI::hbGainLookAndFeel },
        { &PluginGUI::hmbFreqSlider, &PluginGUI::hmbFreqLookAndFeel },
        { &PluginGUI::hmbGainSlider, &PluginGUI::hmbGainLookAndFeel },
        { &PluginGUI::lmbFreqSlider, &PluginGUI::lmbFreqLookAndFeel },
        { &PluginGUI::lmbGainSlider, &PluginGUI::lmbGainLookAndFeel },
        { &PluginGUI::lbFreqSlider, &PluginGUI::lbFreqLookAndFeel },
        { &PluginGUI::lbGainSlider, &PluginGUI::lbGainLookAndFeel },
        { &PluginGUI::hpfSlider, &PluginGUI::hpfLookAndFeel },
        { &PluginGUI::tremorSlider, &PluginGUI::tremorLookAndFeel },
        { &PluginGUI::lsFreqSlider, &PluginGUI::lsFreqLookAndFeel },
        { &PluginGUI::lsGainSlider, &PluginGUI::lsGainLookAndFeel },
        { &PluginGUI::hsFreqSlider, &PluginGUI::hsFreqLookAndFeel },
        { &PluginGUI::hsGainSlider, &PluginGUI::hsGainLookAndFeel },
        { &PluginGUI::trimOutSlider, &PluginGUI::trimOutLookAndFeel },
    } };

    // A stamp younger than this may still be overwritten within the file system's timestamp
    // granularity without the stamp changing, so such a file is read again next time.
    constexpr auto stampSettleTime = std::chrono::seconds (2);
}

//==============================================================================
void PluginGUI::timerCallback (int timerId)
{
    if (timerId == controlsTimer)
    {
        updateSectionAlpha();

        if (pluginProcessor->hostNotifyRequested.exchange (false))
            dumpInfoButton.triggerClick();

        updateFilterKnobImages();
        updateBandGainKnobs();
        updateSteppedSelectors();
        sweepControlGroups();
    }
    else if (timerId == labelsTimer)
    {
        // The file is followed when it changes (another window's choice); a choice that could not
        // be written leaves it as it was, and the panel keeps showing that choice.
        const auto reading = readLabelOption (false);
        if (reading != lastLabelReading)
            labelOption = lastLabelReading = reading;
        applyLabelOption (labelOption);
    }
    else if (timerId == huntingBlinkTimer && huntingActive)
    {
        // A press that ends without its release reaching the panel (the window hidden or losing
        // the focus mid-press, the release delivered elsewhere) must not leave the band forced.
        bool anyButtonHeld = false;
        for (const auto& source : juce::Desktop::getInstance().getMouseSources())
            anyButtonHeld = anyButtonHeld || source.isDragging();

        auto* peer = getPeer();
        if (! anyButtonHeld || ! isShowing() || (huntingWindowHadFocus && peer != nullptr && ! peer->isFocused()))
        {
            endHunting();
            return;
        }

        if (huntingBlinkFalling)
        {
            huntingBlinkAlpha -= blinkStep;
            if (huntingBlinkAlpha <= 0.0f)
            {
                huntingBlinkAlpha = 0.0f;
                huntingBlinkFalling = false;
            }
        }
        else
        {
            huntingBlinkAlpha += blinkStep;
            if (huntingBlinkAlpha >= 1.0f)
            {
                huntingBlinkAlpha = 1.0f;
                huntingBlinkFalling = true;
            }
        }

        const int browserBottom = presetManager.getBottom();
        repaint (0, browserBottom, getWidth(), getHeight() - browserBottom);
    }
}

void PluginGUI::updateSectionAlpha()
{
    const std::pair<MSlider*, MToggleButton*> sections[] = {
        { &lpfSlider, &lpSwitch }, { &hpfSlider, &hpSwitch }, { &lsFreqSlider, &lsSwitch },
        { &lsGainSlider, &lsSwitch }, { &hsFreqSlider, &hsSwitch }, { &hsGainSlider, &hsSwitch },
    };

    // A control taken out by the Ctrl+Alt gesture keeps the look of a disabled one. JUCE stores
    // the alpha in 8 bits and touches the component only when that value changes.
    for (const auto& [slider, sectionSwitch] : sections)
        if (slider->isEnabled())
            slider->setAlpha (sectionSwitch->getToggleState() ? 1.0f : dimmedSectionAlpha);
}

void PluginGUI::updateFilterKnobImages()
{
    // Lit while the filter is on and not at its "OFF" step (the low-pass's last, the high-pass's first).
    const bool lowPassLit = lpSwitch.getToggleState() && (int) lpfSlider.getValue() != (int) lpfSlider.getMaximum();
    if (lpfLookAndFeel.isLitVariant() != lowPassLit)
        lpfLookAndFeel.setImageVariant (lowPassLit);

    const bool highPassLit = hpSwitch.getToggleState() && (int) hpfSlider.getValue() != (int) hpfSlider.getMinimum();
    if (hpfLookAndFeel.isLitVariant() != highPassLit)
        hpfLookAndFeel.setImageVariant (highPassLit);
}

void PluginGUI::updateBandGainKnobs()
{
    for (int band = 4; band >= 1; --band)
    {
        auto b = bandFor (band);
        auto* look = sliderLookOf (b.gain);
        if (look == nullptr || ! pluginProcessor->isControlEnabled (b.gain.getName()))
            continue;

        const bool on = b.bandSwitch.getToggleState();
        if (on && b.gain.getAlpha() < 0.97f)
        {
            look->setImageVariant (true);
            b.gain.setAlpha (1.0f);
            repaint();
        }
        else if (! on && (double) b.gain.getAlpha() > 0.97)
        {
            look->setImageVariant (false);
            b.gain.setAlpha (darkGainAlpha);
            repaint();
        }
    }
}

void PluginGUI::updateSteppedSelectors()
{
    for (int band = 1; band <= 4; ++band)
        updateSteppedSelector (band, false);
}

void PluginGUI::updateSteppedSelector (int band, bool snapFrequency)
{
    auto b = bandFor (band);
    const bool stepped = b.stepSwitch.getToggleState();
    const bool shown = b.stepSelector.isVisible();

    if (stepped)
    {
        // The selector follows the frequency without writing back.
        const float nearest = findNearestStep (band, (int) b.frequency.getValue());
        if ((int) b.stepSelector.getValue() != (int) nearest)
            b.stepSelector.setValue (nearest, juce::dontSendNotification);

        if (! shown)
        {
            b.stepSelector.setVisible (true);
            repaint();
        }

        // Only the user's click on the step switch puts the frequency on the step's nominal value.
        // A restored state, a loaded preset or automation that turns the steps on keeps its
        // frequency: the host must not see an edit nobody made.
        if (snapFrequency)
            sliderValueChanged (&b.stepSelector);
    }
    else if (shown)
    {
        b.stepSelector.setVisible (false);
        repaint();
    }
}

void PluginGUI::syncSteppedSliders()
{
    for (int band = 4; band >= 1; --band)
        setNearestStep (band, juce::dontSendNotification);
}

void PluginGUI::followMeterMode (bool peak)
{
    meterInButton.setToggleState (peak, juce::dontSendNotification);
    meterOutButton.setToggleState (peak, juce::dontSendNotification);
    levelMeter.rmsMode = ! peak;
}

//==============================================================================
void PluginGUI::sweepControlGroups()
{
    for (const auto& g : controlGroups)
        disableGroupUnderMouse (this->*g.a, this->*g.b, this->*g.c);
    for (const auto& g : controlGroups)
        enableGroup (this->*g.a, this->*g.b, this->*g.c);
}

void PluginGUI::disableGroupUnderMouse (MSlider& a, MSlider& b, MSlider& c)
{
    const auto keys = heldKeys();
    if (! (keys.isCtrlDown() && keys.isAltDown()))
        return;

    if (! mouseOverPanel)
        return;
    const auto inside = [this] (const MSlider& s) { return s.getBounds().toFloat().contains (mousePosition); };
    if (! (inside (a) || inside (b) || inside (c)))
        return;

    if (! a.isEnabled() && ! b.isEnabled() && ! c.isEnabled())
        return;

    for (auto* s : { &a, &b, &c })
        pluginProcessor->setControlEnabled (s->getName(), 0);

    for (auto* s : { &a, &b, &c })
    {
        s->setAlpha (disabledAlpha);
        s->setEnabled (false);
        s->repaint();
    }
}

void PluginGUI::enableGroup (MSlider& a, MSlider& b, MSlider& c)
{
    // Releasing either key ends the gesture.
    const auto keys = heldKeys();
    if (keys.isCtrlDown() && keys.isAltDown())
        return;

    if (a.isEnabled() && b.isEnabled() && c.isEnabled())
        return;

    for (auto* s : { &a, &b, &c })
        pluginProcessor->setControlEnabled (s->getName(), 1);

    for (auto* s : { &a, &b, &c })
    {
        s->setAlpha (1.0f);
        s->setEnabled (true);
        s->repaint();
    }
}

//==============================================================================
void PluginGUI::applyLabelVisibility()
{
    labelOption = lastLabelReading = readLabelOption (true);
    applyLabelOption (labelOption);
}

void PluginGUI::setLabelOption (int option)
{
    labelOption = option;
    applyLabelOption (labelOption);
}

int PluginGUI::readLabelOption (bool evenWhenUnchanged)
{
    namespace fs = std::filesystem;

    // Finding the Default preset lists one folder; parsing it is what the stamp saves.
    const auto file = pluginProcessor->presetFolder.findRootDefaultPreset();

    OptionFileStamp stamp;
    stamp.path = file.getFullPathName();
    stamp.settled = true;
    if (file != juce::File())
    {
        std::error_code sizeError, timeError;
        const fs::path path (file.getFullPathName().toStdString());
        const auto size = fs::file_size (path, sizeError);
        const auto modified = fs::last_write_time (path, timeError);
        if (! sizeError && ! timeError)
        {
            stamp.size = size;
            stamp.modified = (std::int64_t) std::chrono::duration_cast<std::chrono::nanoseconds> (modified.time_since_epoch()).count();
            stamp.settled = fs::file_time_type::clock::now() - modified > stampSettleTime;
        }
        else
        {
            stamp.settled = false;
        }
    }

    const auto& last = labelOptionStamp;
    if (! evenWhenUnchanged && last.valid && last.settled && last.path == stamp.path
        && last.size == stamp.size && last.modified == stamp.modified)
        return last.value;

    // A missing file, setting or unreadable value gives 0 (labels on).
    stamp.value = (int) pluginProcessor->getDefaultPresetValue (ExtraKeys::globalLabels, extraType);
    stamp.valid = true;
    labelOptionStamp = stamp;
    return stamp.value;
}

void PluginGUI::applyLabelOption (int option)
{
    // Stored 1 is off; holding Shift shows every label while the option is off.
    const bool wanted = (int) ((double) option - 1.0) != 0 || heldKeys().isShiftDown();
    if (wanted == mixLookAndFeel.isValueLabelEnabled())
        return;

    // The look-and-feel sets the text box (below the knob and editable, or none) and fades the label.
    for (const auto& l : labelledSliders)
        (this->*l.look).setValueLabelEnabled (wanted);
}

void PluginGUI::storeEditorSize (int shownWidth, int shownHeight)
{
    pluginProcessor->setExtraValue (shownWidth, ExtraKeys::windowWidth, extraType);
    pluginProcessor->setExtraValue (shownHeight, ExtraKeys::windowHeight, extraType);
    pluginProcessor->hostNotifyRequested = true;
}

//==============================================================================
void PluginGUI::buttonClicked (juce::Button* button)
{
    auto& p = *pluginProcessor;

    if (button == &meterInButton || button == &meterOutButton)
    {
        const bool peak = button->getToggleState();
        auto& other = button == &meterInButton ? meterOutButton : meterInButton;
        if (other.getToggleState() != peak)
            other.setToggleState (peak, juce::dontSendNotification);
        levelMeter.rmsMode = ! peak;
        p.setExtraValue ((int) peak + 1, ExtraKeys::ioMeterMode, extraType);
        p.hostNotifyRequested = true;
        return;
    }

    if (button == &abButton)
    {
        // The live state goes into the slot being left, the other slot's state is loaded. A slot
        // never written is empty and fails the state check, so the live settings stay and become
        // that slot's at the next switch.
        const bool toB = abButton.getToggleState();
        copyLookAndFeel.setCopyDirection (toB);
        p.abActiveSlot = toB ? 1 : 0;
        auto& leaving = toB ? p.abSlotA : p.abSlotB;
        const auto& loading = toB ? p.abSlotB : p.abSlotA;
        p.getStateInformation (leaving);
        p.setStateInformation (loading.getData(), (int) loading.getSize());

        repaint (copyButton.getBounds());
        copyButton.repaint();

        // A swap counts as a preset load: the browser shows the loaded state's preset, and the
        // editor's next tick brings the selectors and meter buttons in line and clears the marker.
        presetManager.revealCurrentPreset();
        presetManager.presetLoaded = 1;
        return;
    }

    if (button == &copyButton)
    {
        p.getStateInformation (abButton.getToggleState() ? p.abSlotA : p.abSlotB);
        return;
    }

    for (int band = 1; band <= 4; ++band)
    {
        auto b = bandFor (band);
        for (int type = 0; type < 3; ++type)
            if (button == &b.typeButtons[(size_t) type])
            {
                b.type.setValue ((double) type, juce::sendNotification);
                return;
            }

        if (button == &b.stepSwitch)
        {
            b.gain.ownInterval = b.stepSwitch.getToggleState() ? 0.5f : 0.01f;
            b.gain.updateText();

            // The stepped selector lies over the frequency knob: it takes the presses while the band
            // is stepped and lets them through to the knob while it is not, from this click on.
            // The controls tick does the same for every band.
            updateSteppedSelector (band, b.stepSwitch.isClickFromMouse());
            return;
        }
    }
}

void PluginGUI::sliderValueChanged (juce::Slider* slider)
{
    for (int band = 1; band <= 4; ++band)
    {
        auto b = bandFor (band);
        if (slider == &b.stepSelector)
        {
            if (b.stepSwitch.getToggleState())
            {
                const int step = juce::jlimit (0, b.numSteps - 1, (int) b.stepSelector.getValue());
                b.frequency.setValue ((double) b.nominalSteps[step], juce::sendNotificationAsync);
            }
            return;
        }

        if (slider == &b.frequency)
        {
            // Automation and preset loads move the selector with the frequency, without writing back.
            if (b.stepSwitch.getToggleState()
                && (int) b.stepSelector.getValue() != (int) findNearestStep (band, (int) b.frequency.getValue()))
                setNearestStep (band, juce::dontSendNotification);
            return;
        }

        if (slider == &b.gain)
        {
            repaint();
            return;
        }
    }
}

//==============================================================================
void PluginGUI::sendSyntheticMouseEvent (juce::Component& target, int kind)
{
    auto& desktop = juce::Desktop::getInstance();
    const juce::MouseInputSource* source = nullptr;
    for (const auto& s : desktop.getMouseSources())
        if (s.isMouse())
        {
            source = &s;
            break;
        }
    if (source == nullptr)
        source = desktop.getMouseSource (0);
    if (source == nullptr)
        return;

    const juce::Point<float> centre ((float) (int) ((float) target.getWidth() * 0.5f),
                                     (float) (int) ((float) target.getHeight() * 0.5f));
    const juce::Time now (juce::Time::currentTimeMillis());
    const juce::MouseEvent event (*source, centre, juce::ModifierKeys::currentModifiers, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                  &target, &target, now, centre, now, 0, false);
    switch (kind)
    {
        case 0:  target.mouseMove (event); break;
        case 1:  target.mouseExit (event); break;
        case 2:  target.mouseEnter (event); break;
        case 3:  target.mouseDown (event); break;
        case 4:  target.mouseUp (event); break;
        default: break;
    }
}

void PluginGUI::forwardHoverToFrequencyKnob (const juce::MouseEvent& e, int kind)
{
    // The stepped selector lies over its frequency knob and takes its mouse events: the knob's
    // value label fades in and out as if the mouse were on the knob.
    for (int band = 1; band <= 4; ++band)
    {
        auto b = bandFor (band);
        if (e.eventComponent == &b.stepSelector)
        {
            if (auto* look = sliderLookOf (b.frequency))
                sendSyntheticMouseEvent (*look, kind);
            return;
        }
    }
}

void PluginGUI::trackMouse (const juce::MouseEvent& e, int kind)
{
    mousePosition = e.getEventRelativeTo (this).position;
    mouseOverPanel = getLocalBounds().toFloat().contains (mousePosition);
    forwardHoverToFrequencyKnob (e, kind);
}

void PluginGUI::mouseMove (const juce::MouseEvent& e)   { trackMouse (e, 0); }
void PluginGUI::mouseEnter (const juce::MouseEvent& e)  { trackMouse (e, 2); }
void PluginGUI::mouseExit (const juce::MouseEvent& e)   { trackMouse (e, 1); }

void PluginGUI::mouseDown (const juce::MouseEvent& e)
{
    trackMouse (e, 3);

    const auto position = e.getEventRelativeTo (this).position;
    const auto keys = heldKeys();

    // A right press on a band's controls forces that band's gain (Shift: a cut instead of a boost).
    bool hunting = false;
    if (keys.isRightButtonDown())
    {
        for (int band = 1; band <= 4; ++band)
        {
            auto b = bandFor (band);
            if (b.frequency.getBounds().toFloat().contains (position)
                || b.stepSelector.getBounds().toFloat().contains (position)
                || b.gain.getBounds().toFloat().contains (position))
            {
                pluginProcessor->setHuntingBand (band, keys.isShiftDown() ? 1 : 0);
                hunting = true;
            }
        }
    }

    if (hunting && ! huntingActive)
        startHunting();

    // A click anywhere else on the panel closes an open browser, unless it asks a question.
    if (presetManager.isBrowserOpen() && ! presetManager.getBounds().toFloat().contains (position)
        && ! presetManager.isAnyInlinePanelVisible())
        presetManager.setBrowserOpen (false);
}

void PluginGUI::mouseUp (const juce::MouseEvent&)
{
    endHunting();
}

void PluginGUI::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (huntingActive && heldKeys().isRightButtonDown())
        return;

    // The panel hears its children's wheel events as their listener too; a child that does not
    // use the wheel passes it on to the panel itself, so only those go on. The panel's own events
    // arrive twice, first to the panel and then to it as its own listener: the first goes on.
    if (e.eventComponent != this)
        return;
    if (e.originalComponent == this)
    {
        ownWheelEchoPending = ! ownWheelEchoPending;
        if (! ownWheelEchoPending)
            return;
    }

    juce::Component::mouseWheelMove (e, wheel);
}

//==============================================================================
void PluginGUI::startHunting()
{
    huntingActive = true;
    huntingBlinkAlpha = 1.0f;
    huntingBlinkFalling = true;
    auto* peer = getPeer();
    huntingWindowHadFocus = peer != nullptr && peer->isFocused();
    setBandWheelsEnabled (false);
    // The blink runs only while hunting: an idle 30 ms tick cost the message thread for nothing.
    startTimer (huntingBlinkTimer, 30);
    repaint();
}

void PluginGUI::endHunting()
{
    if (! huntingActive)
        return;

    pluginProcessor->clearHunting();
    huntingActive = false;
    stopTimer (huntingBlinkTimer);
    huntingBlinkAlpha = 1.0f;
    huntingBlinkFalling = true;

    // The wheel comes back after the release has been delivered everywhere.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<PluginGUI> (this)]
    {
        if (auto* panel = safe.getComponent())
        {
            panel->setBandWheelsEnabled (true);
            panel->repaint();
        }
    });
    repaint();
}

void PluginGUI::setBandWheelsEnabled (bool enabled)
{
    for (int band = 1; band <= 4; ++band)
    {
        auto b = bandFor (band);
        for (auto* s : { &b.frequency, &b.stepSelector, &b.gain })
            s->setScrollWheelEnabled (enabled);
    }
}

void PluginGUI::undoGestures()
{
    // A knob still held when the window closes ends its drag while its attachment is there, or
    // the host would be left inside the parameter's change gesture.
    for (auto* child : getChildren())
        if (auto* slider = dynamic_cast<juce::Slider*> (child); slider != nullptr && slider->isMouseButtonDown())
            sendSyntheticMouseEvent (*slider, 4);

    if (huntingActive)
    {
        pluginProcessor->clearHunting();
        huntingActive = false;
        stopTimer (huntingBlinkTimer);
    }

    for (auto member : flaggedControls)
    {
        const auto& name = (this->*member).getName();
        if (! pluginProcessor->isControlEnabled (name))
            pluginProcessor->setControlEnabled (name, 1);
    }
}
