#pragma once

// Image-strip look-and-feel for the window's on/off buttons: draws frame 0 (off) or frame 1 (on) of
// an embedded strip chosen by style number, or a light text box for style 33. It also springs
// momentary buttons back 300 ms after release, can light a button only while pressed, dims a
// button at a limit and draws a hold overlay over style 26. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace LAFs
{
    class ButtonLAF : public juce::Component,
                      public juce::LookAndFeel_V4,
                      public juce::MultiTimer,
                      public juce::Button::Listener
    {
    public:
        static constexpr int releaseTimerId = 3;

        ButtonLAF (int style, bool momentary);
        ~ButtonLAF() override;

        // Size of the button and where its picture goes; values not above 0 fill the button,
        // centred. The overload taking the button also registers with it right away.
        void setImageGeometry (float width, float height, float imageWidth, float imageHeight, float centreX, float centreY);
        void setImageGeometry (juce::Button& button, float width, float height,
                               float imageWidth, float imageHeight, float centreX, float centreY);

        void setPressMode();
        void setHoldOverlay (bool show);
        void setLimitState (int state);
        void setCopyDirection (bool toA);

        void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
        void timerCallback (int timerId) override;
        void buttonClicked (juce::Button*) override {}
        void mouseUp (const juce::MouseEvent&) override;

        // Embedded strip of a style and its frame count (null data for styles without a picture).
        struct StripSource { const char* data; int size; int frames; };
        static StripSource stripFor (int style);

        int getStyle() const noexcept                          { return style; }
        int getFrameCount() const noexcept                     { return frameCount; }
        const juce::Image& getFrame (int index) const noexcept { return frames.getReference (index); }
        const juce::Image& getOnImage() const noexcept         { return onImage; }
        const juce::Image& getOffImage() const noexcept        { return offImage; }
        juce::Rectangle<float> getImageBounds() const noexcept { return imageBounds; }
        juce::Button* getAttachedButton() const noexcept       { return attachedButton.getComponent(); }

        // The picture a draw would show for this button now (null for none).
        juce::Image imageToDraw (const juce::Button& button) const;

    private:
        void loadImages (int style);
        void cutFrames();
        void attachTo (juce::Button& button);

        int style;
        int limitState = 0;
        int pressMode = 0;
        juce::Component::SafePointer<juce::Button> attachedButton;
        bool isMomentary;
        int frameCount = 2;
        juce::Array<juce::Image> frames;
        juce::Image stripImage, onImage, offImage;
        juce::Rectangle<float> imageBounds;
        float width = 90.0f, height = 90.0f;
        float imageWidth = 0.0f, imageHeight = 0.0f, centreX = 0.0f, centreY = 0.0f;
        bool needsAttach = true;
        int releaseMs = 300;
        juce::Image holdOverlayImage;
        bool showHoldOverlay = false;

        // Every button this look-and-feel registered with, so the destructor can unregister.
        juce::Array<juce::Component::SafePointer<juce::Button>> registeredButtons;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonLAF)
    };
}
