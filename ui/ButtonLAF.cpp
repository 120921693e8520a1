/*
 * Draws toggle buttons from embedded image strips chosen by a style number. The constructor loads
 * the strip, cuts it into frames and picks an off and an on image; painting then chooses between
 * the two by toggle state or, in press mode, by the mouse button. The object also listens to the
 * buttons it is attached to, so that a momentary button can be switched off by a timer after the
 * mouse is released. Attaching happens either with the geometry call that takes a button or at the
 * next paint.
 */
#include "ui/ButtonLAF.h"

#include "ui/EmbeddedImages.h"

#include <BinaryData.h>

namespace LAFs
{
    // Gives the image data, its size and the number of frames stacked from top to bottom in the
    // strip.
    ButtonLAF::StripSource ButtonLAF::stripFor (int s)
    {
        using namespace BinaryData;
        switch (s)
        {
            case 2:  return { ICON_bypass_png, ICON_bypass_pngSize, 2 };
            case 3:  return { PCT_phase_png, PCT_phase_pngSize, 2 };
            case 4:  return { ICON_os_png, ICON_os_pngSize, 2 };
            case 5:  return { ICON_dual_mono_png, ICON_dual_mono_pngSize, 2 };
            case 8:  return { PCT_flt_hicut_png, PCT_flt_hicut_pngSize, 2 };
            case 9:  return { PCT_flt_locut_png, PCT_flt_locut_pngSize, 2 };
            case 10: return { PCT_shelf_low_png, PCT_shelf_low_pngSize, 2 };
            case 11: return { PCT_shelf_high_png, PCT_shelf_high_pngSize, 2 };
            case 12: return { PCT_step_png, PCT_step_pngSize, 2 };
            case 13: return { LED_green_png, LED_green_pngSize, 2 };
            case 14: return { LED_blue_png, LED_blue_pngSize, 2 };
            case 15: return { ICON_Punch_png, ICON_Punch_pngSize, 2 };
            case 16: return { ICON_state_switch_png, ICON_state_switch_pngSize, 2 };
            // The only strip with four frames: an off and on pair for each copy direction.
            case 17: return { ICON_state_copy_png, ICON_state_copy_pngSize, 4 };
            case 18: return { ICON_menu_png, ICON_menu_pngSize, 2 };
            case 21: return { ICON_07_arrow_LEFT_png, ICON_07_arrow_LEFT_pngSize, 2 };
            case 22: return { ICON_09_arrow_RIGHT_png, ICON_09_arrow_RIGHT_pngSize, 2 };
            case 23: return { S_button_png, S_button_pngSize, 2 };
            case 24: return { BTN_meter_mode_IN_png, BTN_meter_mode_IN_pngSize, 2 };
            case 25: return { BTN_meter_mode_OUT_png, BTN_meter_mode_OUT_pngSize, 2 };
            case 26: return { PCT_hpf_hammer_mode_png, PCT_hpf_hammer_mode_pngSize, 2 };
            case 27: return { Q_button_png, Q_button_pngSize, 2 };
            case 28: return { ICONX_freq_spec_png, ICONX_freq_spec_pngSize, 2 };
            case 29: return { ICONF_IN_png, ICONF_IN_pngSize, 2 };
            case 30: return { ICONF_OUT_png, ICONF_OUT_pngSize, 2 };
            case 31: return { ICONF_ZIN_png, ICONF_ZIN_pngSize, 2 };
            case 32: return { ICONF_ZOUT_png, ICONF_ZOUT_pngSize, 2 };
            case 34: return { ICON_tooltip_png, ICON_tooltip_pngSize, 2 };
            // A style without a strip, such as 33, gets null data but still two frames, so
            // cutFrames adds two invalid images that painting skips.
            default: return { nullptr, 0, s == 17 ? 4 : 2 };
        }
    }

    ButtonLAF::ButtonLAF (int styleNumber, bool momentary)
        : style (styleNumber), isMomentary (momentary)
    {
        loadImages (style);
    }

    ButtonLAF::~ButtonLAF()
    {
        // The timer and the listeners must go before the object does, or a button could call into
        // a destroyed listener. Buttons that were deleted earlier give null here and are skipped.
        stopTimer (releaseTimerId);
        for (auto& b : registeredButtons)
        {
            if (auto* button = b.getComponent())
            {
                button->removeMouseListener (this);
                button->removeListener (this);
            }
        }
    }

    void ButtonLAF::loadImages (int s)
    {
        // The order matters: cutFrames needs the frame count and the strip, and the images are
        // picked from the frames it makes. The last call applies the stored limit state to the new
        // on image.
        const auto source = stripFor (s);
        frameCount = source.frames;
        stripImage = source.data != nullptr ? EmbeddedImages::get (source.data, source.size) : juce::Image();
        cutFrames();
        offImage = frames[0];
        onImage = frames[1];
        setLimitState (-1);
    }

    void ButtonLAF::cutFrames()
    {
        frames.clearQuick();
        // Whole-number division: a strip 101 pixels high with two frames gives 50 each and leaves
        // the last row out.
        const int frameHeight = stripImage.isValid() ? stripImage.getHeight() / frameCount : 0;
        for (int i = 0; i < frameCount; ++i)
            frames.add (stripImage.isValid() && frameHeight > 0
                            ? stripImage.getClippedImage ({ 0, i * frameHeight, stripImage.getWidth(), frameHeight })
                            : juce::Image());
    }

    // Zero or negative image sizes and centres mean "use the default". With w = 40, h = 20 and
    // zeros for the rest, the image is 40 by 20, centred at 20, 10.
    void ButtonLAF::setImageGeometry (float w, float h, float iw, float ih, float cx, float cy)
    {
        width = w;
        height = h;
        imageWidth = iw > 0.0f ? iw : w;
        imageHeight = ih > 0.0f ? ih : h;
        centreX = cx > 0.0f ? cx : w * 0.5f;
        centreY = cy > 0.0f ? cy : h * 0.5f;
        needsAttach = true;
    }

    void ButtonLAF::setImageGeometry (juce::Button& button, float w, float h, float iw, float ih, float cx, float cy)
    {
        setImageGeometry (w, h, iw, ih, cx, cy);
        attachTo (button);
    }

    // The latest button becomes the one the release timer resets, while the list keeps each button
    // once so the destructor can detach from it.
    void ButtonLAF::attachTo (juce::Button& button)
    {
        attachedButton = &button;
        button.addMouseListener (this, true);
        button.addListener (this);
        bool known = false;
        for (auto& b : registeredButtons)
            known = known || b.getComponent() == &button;
        if (! known)
            registeredButtons.add (&button);
        needsAttach = false;
    }

    // From then on the image follows the held mouse button instead of the toggle state.
    void ButtonLAF::setPressMode()           { pressMode = 1; }
    void ButtonLAF::setHoldOverlay (bool show) { showHoldOverlay = show; }

    void ButtonLAF::setLimitState (int state)
    {
        // -1 leaves the stored state alone and only picks the on image again. Any state but 0
        // shows the off frame even when the button is on.
        if (state != -1)
            limitState = state;
        onImage = limitState != 0 ? frames[0] : frames[1];
    }

    void ButtonLAF::setCopyDirection (bool toA)
    {
        // Frames 2 and 3 exist only in the strip of style 17.
        if (style != 17)
            return;
        const auto source = stripFor (style);
        stripImage = EmbeddedImages::get (source.data, source.size);
        frameCount = 4;
        cutFrames();
        offImage = toA ? frames[2] : frames[0];
        onImage = toA ? frames[3] : frames[1];
    }

    juce::Image ButtonLAF::imageToDraw (const juce::Button& button) const
    {
        if (pressMode != 0)
            return button.isMouseButtonDown() ? onImage : offImage;
        return button.getToggleState() ? onImage : offImage;
    }

    void ButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
    {
        if (needsAttach)
            attachTo (button);   // registration only: no layout happens while painting

        imageBounds = { centreX - imageWidth * 0.5f, centreY - imageHeight * 0.5f, imageWidth, imageHeight };

        // This style's body is drawn in code, scaled by the height: at a height of 20 the font is
        // 16 high and the corner radius is 6.
        if (style == 33)
        {
            g.setFont (juce::Font (0.8f * height));
            g.setColour (juce::Colour (0xffd3d3d3).withAlpha ((juce::uint8) 0xe6));
            g.fillRoundedRectangle (0.0f, 0.0f, width, height, 0.3f * height);
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) (button.isEnabled() ? 0xff : 0x66)));
            g.drawText (button.getButtonText(),
                        juce::Rectangle<int> ((int) (0.025f * width), 0, (int) (0.95f * width), (int) height),
                        juce::Justification::centred, true);
            g.setColour (juce::Colours::black);
            g.drawRect (0, 0, button.getWidth(), button.getHeight(), 1);
        }

        const float opacity = limitState != 0 ? 0.6f : 1.0f;
        // Set after the style 33 drawing, because each setColour there replaces the opacity the
        // image is drawn with.
        g.setOpacity (opacity);

        const auto image = imageToDraw (button);
        if (image.isValid())
            g.drawImage (image, imageBounds, juce::RectanglePlacement::stretchToFit);

        // The overlay lies over the frame just drawn, in the same bounds and at the same opacity.
        if (style == 26 && showHoldOverlay)
        {
            holdOverlayImage = EmbeddedImages::get (BinaryData::PCT_hpf_hammer_mode_hold_png,
                                                                BinaryData::PCT_hpf_hammer_mode_hold_pngSize);
            if (holdOverlayImage.isValid())
            {
                g.setOpacity (opacity);
                g.drawImage (holdOverlayImage, imageBounds, juce::RectanglePlacement::stretchToFit);
            }
        }
    }

    void ButtonLAF::mouseUp (const juce::MouseEvent&)
    {
        // A further release before the time is up starts the countdown again.
        if (isMomentary)
            startTimer (releaseTimerId, releaseMs);
    }

    void ButtonLAF::timerCallback (int timerId)
    {
        if (timerId != releaseTimerId)
            return;
        // The button may have been deleted while the timer ran. The state is reset without
        // notification, so listeners don't take it for another click.
        if (auto* button = attachedButton.getComponent())
            button->setToggleState (false, juce::dontSendNotification);
        // Timers repeat until stopped, so this makes the release happen once per click.
        stopTimer (releaseTimerId);
    }
}
