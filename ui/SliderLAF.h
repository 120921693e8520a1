#pragma once

// Film-strip look-and-feel for the panel's rotary sliders: shows the frame of an embedded strip
// that matches the slider's position, switches between dark and lit strips, places the value box
// under the control and fades it in on hover, and picks the fine-drag mode at each press.
// Message thread only.

#include "ui/EmbeddedImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace LAFs
{
    class SliderLAF : public juce::Component,
                      public juce::LookAndFeel_V4,
                      public juce::MultiTimer,
                      public juce::Label::Listener,
                      public juce::KeyListener,
                      public juce::Slider::Listener
    {
    public:
        enum TimerIds { fadeInTimer = 0, fadeOutTimer = 1, leaveWaitTimer = 2, setUpTimer = 9 };

        explicit SliderLAF (int style);
        ~SliderLAF() override;

        // Size of the slider and where its picture goes; values not above 0 take their defaults.
        // The overload taking the slider also sets up its value box and its drag sensitivity now,
        // so nothing about the slider's layout changes while it paints.
        void setImageGeometry (float width, float height, float imageWidth, float imageHeight, float centreX, float centreY);
        void setImageGeometry (juce::Slider& slider, float width, float height,
                               float imageWidth, float imageHeight, float centreX, float centreY);

        void setImageVariant (bool lit);
        bool isLitVariant() const noexcept { return imageVariant != 0; }
        void setValueLabelEnabled (bool enabled);
        bool isValueLabelEnabled() const noexcept { return valueLabelEnabled; }

        // Pixels for a full-range drag for a control of this style and height; never below 1.
        static int dragSensitivityFor (int style, int height);

        // Embedded strip of a style and variant, and its frame count.
        struct StripSource { const char* data; int size; int frames; };
        static StripSource stripFor (int style, bool lit);
        static bool hasTwoPictures (int style);

        // juce::Slider::LookAndFeelMethods
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float startAngle, float endAngle, juce::Slider&) override;
        juce::Label* createSliderTextBox (juce::Slider&) override;
        juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

        // juce::TextEditor::LookAndFeelMethods
        void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
        void drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) override {}

        void timerCallback (int timerId) override;

        void labelTextChanged (juce::Label*) override {}
        void editorShown (juce::Label*, juce::TextEditor&) override {}
        void editorHidden (juce::Label*, juce::TextEditor&) override {}

        using juce::Component::keyPressed;
        bool keyPressed (const juce::KeyPress&, juce::Component*) override;
        void sliderValueChanged (juce::Slider*) override {}

        void mouseMove (const juce::MouseEvent&) override;
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;

        int getStyle() const noexcept                          { return style; }
        int getFrameCount() const noexcept                     { return frameCount; }
        int getLastFrameIndex() const noexcept                 { return lastFrameIndex; }
        const juce::Image& getStripImage() const noexcept      { return strip.image; }
        int getStripReduction() const noexcept                 { return strip.reduction; }
        const juce::Image& getFrame (int index) const noexcept { return frames.getReference (index); }
        juce::Rectangle<float> getImageBounds() const noexcept { return imageBounds; }
        juce::Label* getValueLabel() const noexcept            { return valueLabel.getComponent(); }
        juce::Slider* getAttachedSlider() const noexcept       { return attachedSlider.getComponent(); }

        // Frame shown for a slider position (0 to 1), or -1 when the strip has no frames.
        int frameIndexFor (float sliderPos) const noexcept;

    private:
        void loadFilmStrip (int reduction);
        void attachTo (juce::Slider& slider);
        void applyTextBox();
        void startFadeIn();
        bool fadeActive() const;
        float pictureLift() const noexcept;

        int style;
        int imageVariant = 1;
        bool valueLabelEnabled = true;
        int frameCount = 0;
        juce::Array<juce::Image> frames;
        EmbeddedImages::Picture strip;
        int reductionWanted = 2;   // the coarsest the last paint could show
        juce::Rectangle<float> imageBounds;
        float width = 90.0f, height = 90.0f;
        float imageWidth = 0.0f, imageHeight = 0.0f, centreX = 0.0f, centreY = 0.0f;
        bool needsAttach = true;
        juce::Component::SafePointer<juce::Label> valueLabel;
        juce::Component::SafePointer<juce::Slider> attachedSlider;
        juce::Font valueFont;
        int lastFrameIndex = -1;

        juce::Array<juce::Component::SafePointer<juce::Slider>> registeredSliders;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLAF)
    };
}
