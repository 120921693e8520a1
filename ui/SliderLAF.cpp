/*
 * Paints a slider by picking one frame from a vertical strip of pictures, and runs the hover fade
 * of its value box. Setting the geometry attaches the object to a slider as listener; without a
 * slider at hand, the first paint attaches it and a one-shot timer sets up the text box
 * afterwards. Mouse events start the timers, and these change the label's alpha. Slider and label
 * are held through safe pointers, since either can be deleted first, and the fade code goes
 * through fadeActive before it uses them.
 */
#include "ui/SliderLAF.h"

#include "ui/EmbeddedImages.h"

#include <BinaryData.h>

namespace LAFs
{
    namespace
    {
        // The slider's parent area, else its monitor's; JUCE has no monitor to offer when no
        // display is connected.
        juce::Rectangle<int> referenceArea (const juce::Slider& slider)
        {
            if (auto* parent = slider.getParentComponent())
                return parent->getLocalBounds();
            if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
                return slider.getParentMonitorArea();
            // A fixed size, so that the font and box proportions taken from this area still have
            // something to scale.
            return { 0, 0, 1920, 1080 };
        }
    }

    bool SliderLAF::hasTwoPictures (int s)
    {
        // Must list the same styles that choose by lit in stripFor.
        switch (s)
        {
            case 5: case 6: case 7: case 8: case 10: case 11: case 12: case 16: case 18: return true;
            default: return false;
        }
    }

    // The frame count must match the pictures stacked in the strip, as loadFilmStrip divides the
    // image height by it. Dark and lit strips of a style have equal counts, so switching keeps the
    // frame index valid. An unlisted style, 0 included, gets null data and no frames, and then
    // nothing is painted.
    SliderLAF::StripSource SliderLAF::stripFor (int s, bool lit)
    {
        using namespace BinaryData;
        switch (s)
        {
            case 1:  return { KB1_png, KB1_pngSize, 161 };
            case 2:  return { KB2_png, KB2_pngSize, 161 };
            case 3:  return { KB3_png, KB3_pngSize, 161 };
            case 4:  return { KB4_png, KB4_pngSize, 161 };
            case 5:  return lit ? StripSource { SL1L_png, SL1L_pngSize, 92 } : StripSource { SL1D_png, SL1D_pngSize, 92 };
            case 6:  return lit ? StripSource { SL2L_png, SL2L_pngSize, 82 } : StripSource { SL2D_png, SL2D_pngSize, 82 };
            case 7:  return lit ? StripSource { SL3L_png, SL3L_pngSize, 72 } : StripSource { SL3D_png, SL3D_pngSize, 72 };
            case 8:  return lit ? StripSource { SL4L_png, SL4L_pngSize, 72 } : StripSource { SL4D_png, SL4D_pngSize, 72 };
            case 9:  return { KM1_png, KM1_pngSize, 121 };
            case 10: return lit ? StripSource { SL5L_png, SL5L_pngSize, 92 } : StripSource { SL5D_png, SL5D_pngSize, 92 };
            case 11: return lit ? StripSource { SL6L_png, SL6L_pngSize, 72 } : StripSource { SL6D_png, SL6D_pngSize, 72 };
            case 12: return lit ? StripSource { SL7L_png, SL7L_pngSize, 91 } : StripSource { SL7D_png, SL7D_pngSize, 91 };
            case 13: return { KM2_png, KM2_pngSize, 121 };
            case 14: return { PCT_mode_png, PCT_mode_pngSize, 3 };
            case 15: return { KS1_png, KS1_pngSize, 131 };
            case 16: return lit ? StripSource { SL8L_png, SL8L_pngSize, 54 } : StripSource { SL8D_png, SL8D_pngSize, 54 };
            case 17: return { KS2_png, KS2_pngSize, 131 };
            case 18: return lit ? StripSource { SL9L_png, SL9L_pngSize, 54 } : StripSource { SL9D_png, SL9D_pngSize, 54 };
            case 19: return { KNB_SCRW_png, KNB_SCRW_pngSize, 140 };
            case 20: return { Q_zoom_png, Q_zoom_pngSize, 1 };
            default: return { nullptr, 0, 0 };
        }
    }

    // A style 9 control 90 high needs a drag of 3 * 90 = 270 pixels for its full range, a style 5
    // control of that height 90. A height of 0 gives 1.
    int SliderLAF::dragSensitivityFor (int s, int h)
    {
        int factor = 1;
        switch (s)
        {
            case 0: case 1: case 2: case 3: case 4: case 15: case 17: factor = 2; break;
            case 9: case 13: case 19: factor = 3; break;
            default: break;
        }
        return juce::jmax (1, factor * h);
    }

    SliderLAF::SliderLAF (int styleNumber)
        : style (styleNumber), valueFont (juce::Font (17.0f))
    {
        // Starts with the lit strip at the reduction preset in the header; painting fetches a
        // finer one if the size calls for it.
        loadFilmStrip (reductionWanted);
    }

    SliderLAF::~SliderLAF()
    {
        stopTimer (fadeInTimer);
        stopTimer (fadeOutTimer);
        stopTimer (leaveWaitTimer);
        stopTimer (setUpTimer);
        // Covers each slider ever attached, not just the current one, because attaching to another
        // slider leaves the listeners on the earlier one. Sliders already deleted read as null.
        for (auto& s : registeredSliders)
        {
            if (auto* slider = s.getComponent())
            {
                slider->removeListener (this);
                slider->removeMouseListener (this);
                slider->removeKeyListener (this);
            }
        }
    }

    void SliderLAF::loadFilmStrip (int reduction)
    {
        const auto source = stripFor (style, imageVariant != 0);
        frameCount = source.frames;
        strip = source.data != nullptr ? EmbeddedImages::get (source.data, source.size, juce::jmax (1, frameCount), reduction)
                                       : EmbeddedImages::Picture();
        frames.clearQuick();
        // A strip with less than one pixel of height per frame leaves the list empty, which the
        // drawing code treats as no picture.
        if (strip.isValid() && frameCount > 0 && strip.image.getHeight() / frameCount > 0)
            for (int i = 0; i < frameCount; ++i)
                frames.add (strip.frame (i));
    }

    void SliderLAF::setImageGeometry (float w, float h, float iw, float ih, float cx, float cy)
    {
        width = w;
        height = h;
        // With w = 90 and the other values at 0, the picture is 90 wide and centred at x = 45.
        imageWidth = iw > 0.0f ? iw : w;
        imageHeight = ih > 0.0f ? ih : h;
        centreX = cx > 0.0f ? cx : w * 0.5f;
        centreY = cy > 0.0f ? cy : h * 0.5f;
        // No slider is known here, so the next paint does the attaching.
        needsAttach = true;
    }

    void SliderLAF::setImageGeometry (juce::Slider& slider, float w, float h, float iw, float ih, float cx, float cy)
    {
        // The order matters: this sets needsAttach, attachTo clears it, and applyTextBox reads the
        // new size. Stopping the timer drops a set-up left pending by an earlier paint, as it is
        // done here directly.
        setImageGeometry (w, h, iw, ih, cx, cy);
        attachTo (slider);
        stopTimer (setUpTimer);
        applyTextBox();
        slider.setMouseDragSensitivity (dragSensitivityFor (style, (int) h));
    }

    void SliderLAF::setValueLabelEnabled (bool enabled)
    {
        valueLabelEnabled = enabled;
        needsAttach = true;
        // With no slider attached yet, the flag set above makes the first paint apply the setting.
        if (auto* slider = attachedSlider.getComponent())
        {
            attachTo (*slider);
            applyTextBox();
        }
    }

    void SliderLAF::attachTo (juce::Slider& slider)
    {
        attachedSlider = &slider;
        // JUCE skips a listener it already has, so attaching the same slider again doesn't double
        // the callbacks.
        slider.addListener (this);
        // The second argument includes the slider's children, so moving over the value box counts
        // as hovering too.
        slider.addMouseListener (this, true);
        slider.addKeyListener (this);
        bool known = false;
        for (auto& s : registeredSliders)
            known = known || s.getComponent() == &slider;
        if (! known)
            registeredSliders.add (&slider);
        needsAttach = false;
    }

    void SliderLAF::applyTextBox()
    {
        auto* slider = attachedSlider.getComponent();
        if (slider == nullptr)
            return;
        if (valueLabelEnabled)
        {
            // getSliderLayout works out the box bounds itself and doesn't read the size given
            // here.
            slider->setTextBoxStyle (juce::Slider::TextBoxBelow, false, (int) width, (int) (0.01f * height));
            stopTimer (fadeInTimer);
            stopTimer (fadeOutTimer);
            stopTimer (leaveWaitTimer);
            // Looked up after the style change, which can make JUCE create a new label through
            // createSliderTextBox. It starts invisible and waits for a hover.
            if (auto* label = valueLabel.getComponent())
                label->setAlpha (0.0f);
        }
        else
        {
            slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 1, 1);
        }
    }

    // Factor on centreY: at 0.8 a centre of 45 becomes 36, which moves the picture up by 9 pixels.
    float SliderLAF::pictureLift() const noexcept
    {
        switch (style)
        {
            case 1: case 2: case 3: case 4: case 9: case 12: case 13: return 0.8f;
            case 15: case 17: return 0.75f;
            case 19: return 0.5f;
            default: return 1.0f;
        }
    }

    int SliderLAF::frameIndexFor (float sliderPos) const noexcept
    {
        if (frames.isEmpty())
            return -1;
        // With 161 frames, position 0.5 gives frame 80. Positions outside 0 to 1 are held at the
        // first or last frame.
        return juce::jlimit (0, frames.size() - 1, juce::roundToInt ((float) (frameCount - 1) * sliderPos));
    }

    void SliderLAF::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPos, float, float, juce::Slider& slider)
    {
        if (needsAttach)
        {
            // Changing the text box relayouts the slider, which must not happen inside paint.
            attachTo (slider);
            // One millisecond is enough to leave the paint call; timerCallback then applies the
            // text box once.
            startTimer (setUpTimer, 1);
        }

        // Proportions from the strip as painted, whatever resolution it is held at.
        const float wI = imageWidth;
        // The height follows from the picture's width and the strip's proportions, so the frame
        // isn't stretched; imageHeight doesn't set it.
        const float hI = ! frames.isEmpty() && strip.fullWidth > 0 ? wI * (float) strip.frameHeight() / (float) strip.fullWidth : 0.0f;
        if (centreX > 0.0f || centreY > 0.0f || imageWidth > 0.0f || imageHeight > 0.0f)
            imageBounds = { centreX - wI * 0.5f, pictureLift() * centreY - hI * 0.5f, wI, hI };
        else
            imageBounds = { 0.0f, 0.0f, wI, hI };

        const int i = juce::roundToInt ((float) (frameCount - 1) * sliderPos);
        // Recorded before the range check, so it also changes when no frame can be drawn.
        lastFrameIndex = i;
        if (! juce::isPositiveAndBelow (i, frames.size()))
            return;

        // A window grown past half the painted size wants the full strip: fetched once, here.
        reductionWanted = EmbeddedImages::reductionFor (EmbeddedImages::drawScale (g, strip, imageBounds));
        // A smaller reduction means a finer strip. Only a finer one is fetched here, so shrinking
        // the window doesn't reload anything.
        if (reductionWanted < strip.reduction)
            loadFilmStrip (reductionWanted);
        // Checked again because loadFilmStrip may have rebuilt the list, possibly as an empty one.
        if (juce::isPositiveAndBelow (i, frames.size()))
            strip.drawFrame (g, frames.getReference (i), imageBounds);
    }

    juce::Label* SliderLAF::createSliderTextBox (juce::Slider& slider)
    {
        auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
        // The slider owns the label; the safe pointer turns null when the slider drops it.
        valueLabel = label;
        // Named as its control, so a press on it describes that control and hosts map it to its parameter.
        label->setName (slider.getName());
        label->setJustificationType (juce::Justification::centred);
        const float parentHeight = (float) referenceArea (slider).getHeight();
        // A parent 1000 high gives a font height of 22. The lower limit keeps the height above 0
        // when the parent has no size yet.
        valueFont = juce::Font (juce::jmax (0.1f, 0.022f * parentHeight)).withHorizontalScale (0.8f);
        label->setFont (valueFont);
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setColour (juce::Label::textWhenEditingColourId, juce::Colours::white);
        label->setColour (juce::Label::backgroundColourId, juce::Colours::black.withAlpha ((juce::uint8) 0xa6));
        label->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xff000000));
        label->setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));
        return label;
    }

    juce::Slider::SliderLayout SliderLAF::getSliderLayout (juce::Slider& slider)
    {
        const auto parentArea = referenceArea (slider);
        const float pW = (float) parentArea.getWidth(), pH = (float) parentArea.getHeight();
        const float k = style == 12 ? 0.02f : ((style >= 5 && style <= 8) || style == 10 || style == 11) ? 0.015f : 0.0125f;

        juce::Slider::SliderLayout layout;
        layout.sliderBounds = { 0, 0, (int) width, (int) height };
        const int bw = (int) (0.2f * pW), bh = (int) (0.025f * pH);
        // In a parent of 1000 by 800, a style 1 slider of 90 by 90 gets a box of 200 by 20 centred
        // at (45, 80), so at x = -55 and y = 70. The box scales with the parent, not with the
        // slider.
        layout.textBoxBounds = { (int) (width / 2.0f) - bw / 2, (int) (height - k * pH) - bh / 2, bw, bh };
        slider.repaint();
        return layout;
    }

    void SliderLAF::fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor& editor)
    {
        // Only touch the editor when something differs: each change repaints it, and doing that
        // from its own paint on every call would keep it repainting for ever.
        if (editor.getJustificationType() != juce::Justification::centred)
            editor.setJustification (juce::Justification::centred);
        // Slightly smaller than the label's font, with the height held in a range JUCE can use.
        const auto font = juce::Font (14.0f).withHeight (juce::jlimit (0.1f, 10000.0f, 0.95f * valueFont.getHeight()))
                                            .withHorizontalScale (0.95f);
        if (editor.getFont() != font)
            editor.applyFontToAllText (font);
    }

    bool SliderLAF::fadeActive() const
    {
        // timerCallback relies on all three conditions when it uses both pointers without further
        // checks.
        return valueLabelEnabled && valueLabel != nullptr && attachedSlider != nullptr;
    }

    void SliderLAF::startFadeIn()
    {
        // Fade-in cancels the other two timers, so the label is never pulled both ways at once.
        stopTimer (fadeOutTimer);
        stopTimer (leaveWaitTimer);
        startTimer (fadeInTimer, 25);
    }

    void SliderLAF::mouseEnter (const juce::MouseEvent&)
    {
        if (fadeActive())
            startFadeIn();
    }

    void SliderLAF::mouseMove (const juce::MouseEvent&)
    {
        // Restarting a running timer would reset its interval, and steady movement could then hold
        // the fade back.
        if (fadeActive() && ! isTimerRunning (fadeInTimer))
            startFadeIn();
    }

    void SliderLAF::mouseExit (const juce::MouseEvent&)
    {
        // Doesn't fade yet: the pointer may only have crossed from the slider to its value box, so
        // the timer checks where it is first.
        if (fadeActive())
            startTimer (leaveWaitTimer, 50);
    }

    void SliderLAF::timerCallback (int timerId)
    {
        // Handled before the fadeActive test, since the label may not exist until this set-up has
        // run.
        if (timerId == setUpTimer)
        {
            stopTimer (setUpTimer);
            applyTextBox();
            return;
        }

        if (! fadeActive())
        {
            stopTimer (timerId);
            return;
        }

        auto* label = valueLabel.getComponent();
        auto* slider = attachedSlider.getComponent();
        // A click opens the editor only once the label can be seen.
        label->setEditable (label->getAlpha() >= 0.01f, false, false);

        if (timerId == fadeInTimer)
        {
            // Component alpha is stored in 1/255 steps; snapping the last step keeps the fade at
            // exactly five ticks in and ten ticks out.
            const float alpha = label->getAlpha() + 0.2f;
            label->setAlpha (alpha > 0.95f ? 1.0f : alpha);
            if (label->getAlpha() >= 1.0f)
                stopTimer (fadeInTimer);
        }
        else if (timerId == leaveWaitTimer)
        {
            // While the pointer is over either one, or a drag or edit is going on, the timer keeps
            // running and asks again every 50 ms.
            if (! slider->isMouseOverOrDragging() && ! label->isMouseOverOrDragging() && ! label->isBeingEdited())
            {
                stopTimer (leaveWaitTimer);
                startTimer (fadeOutTimer, 50);
            }
        }
        else if (timerId == fadeOutTimer)
        {
            const float alpha = label->getAlpha() - 0.1f;
            label->setAlpha (alpha < 0.05f ? 0.0f : alpha);
            if (label->getAlpha() <= 0.0f)
            {
                stopTimer (fadeOutTimer);
                // Passing true discards text still being typed when the box disappears.
                label->hideEditor (true);
            }
        }
    }

    bool SliderLAF::keyPressed (const juce::KeyPress&, juce::Component*)
    {
        juce::ModifierKeys::getCurrentModifiersRealtime();
        // Reports the key as unused, so it carries on to other handlers.
        return false;
    }

    void SliderLAF::mouseDown (const juce::MouseEvent& e)
    {
        auto* slider = attachedSlider.getComponent();
        if (slider == nullptr)
            return;
        // On a left press, holding Ctrl switches to velocity dragging. On a right press the right
        // button is itself the switching modifier, so the drag is fine from the start; styles 0 to
        // 4 are left out of this.
        if (e.mods.isLeftButtonDown())
            slider->setVelocityModeParameters (0.01, 0, 0.1, true, juce::ModifierKeys::ctrlModifier);
        else if (e.mods.isRightButtonDown() && (style < 0 || style > 4))
            slider->setVelocityModeParameters (0.01, 0, 0.1, true, juce::ModifierKeys::rightButtonModifier);
    }

    void SliderLAF::setImageVariant (bool lit)
    {
        imageVariant = lit ? 1 : 0;
        // Reloads at the reduction the last paint asked for, so the new picture is as sharp as the
        // old one.
        loadFilmStrip (reductionWanted);
        if (auto* slider = attachedSlider.getComponent())
            slider->repaint();
    }
}
