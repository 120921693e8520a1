#pragma once

// The analyser panel: the equaliser's measured response as a green curve on a logarithmic frequency
// axis from 10 Hz to half the sample rate, its level grid (the zoomable range, left) and the spectrum
// scale (0 to -90 dB, right), the input and output spectra over the plot, and four image buttons:
// IN and OUT show or hide the spectra, "Zoom +" and "Zoom -" widen or narrow the level range in steps
// of 2 dB. The editor owns it, places it and tells it the sample rate. Message thread only.

#include "ui/ButtonLAF.h"
#include "editor/Graph.h"
#include "editor/SpectAnalyserComponent.h"

#include <optional>

class PluginProcessor;

class IRGraph : public Graph,
                public juce::MultiTimer,
                public juce::Button::Listener
{
public:
    static constexpr int curveTimerId = 7;
    static constexpr int repaintTimerId = 0;
    static constexpr float minRange = 2.0f;
    static constexpr float largestRange = 26.0f;

    IRGraph (PluginProcessor& processor, ResponseProvider provider);
    ~IRGraph() override;

    /** The provider the editor hands in: a copy of the measured magnitudes taken under the
        processor's response lock, empty until the first measurement of a prepared processor. */
    static ResponseProvider responseProviderFor (PluginProcessor& processor);

    /** A range as stored in a preset or the state: finite, 2 dB or more (else none), at most 26 dB. */
    static std::optional<float> parseStoredRange (const juce::var& stored);

    void setLevelRange (float newBottomDb, float newTopDb);

    /** After a state load: the level range from the state's stored range (26 dB when it holds none),
        with the zoom buttons' limit pictures to match. */
    void applyStoredRange();

    /** Takes the processor's sample rate when it differs from the graph's. */
    void followSampleRate();

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void timerCallback (int timerId) override;
    void buttonClicked (juce::Button* button) override;

    void updateCurve() override;
    void drawFrequencyGrid (juce::Graphics& g) override;
    void drawLevelGrid (juce::Graphics& g) override;
    juce::String getReadoutText (float xNorm, float yNorm) override;

    float getTopDb() const noexcept     { return topDb; }
    float getBottomDb() const noexcept  { return bottomDb; }
    float getMinFrequency() const noexcept { return minFrequency; }
    SpectAnalyserComponent& getSpectrum() noexcept { return spectrum; }
    juce::ToggleButton& getInButton() noexcept        { return inButton; }
    juce::ToggleButton& getOutButton() noexcept       { return outButton; }
    juce::ToggleButton& getZoomPlusButton() noexcept  { return zoomPlusButton; }
    juce::ToggleButton& getZoomMinusButton() noexcept { return zoomMinusButton; }
    const LAFs::ButtonLAF& getZoomPlusLookAndFeel() const noexcept  { return zoomPlusLookAndFeel; }
    const LAFs::ButtonLAF& getZoomMinusLookAndFeel() const noexcept { return zoomMinusLookAndFeel; }

    /** The decade frequencies that carry a label, as the grid draws them. */
    juce::Array<float> getDecadeFrequencies() const;
    juce::Array<float> getMinorFrequencies() const;

    /** The plot's y of a level on the zoomable scale, component coordinates. */
    float yForLevel (float levelDb) const noexcept;
    /** The plot's x of a frequency, component coordinates. */
    float xForFrequency (float frequency) const noexcept;

private:
    void layoutButton (float referenceX, float referenceWidth, juce::Button& button, LAFs::ButtonLAF& buttonLook);
    void setUpButton (juce::Button& button, LAFs::ButtonLAF& buttonLook);
    void setUpPlotButton (juce::ToggleButton& button, const juce::String& text, LAFs::ButtonLAF& buttonLook,
                          const char* key, bool isInput);
    void showLimitPictures (float range);
    void stepRange (float step);
    void storePlotSwitch (juce::Button& button, const char* key, bool isInput);
    void buildGridFrequencies (juce::Array<float>& minor, juce::Array<float>& decades) const;
    void paintBackground (juce::Graphics& g);
    void rebuildCurve();

    // What the background image was drawn for: a change of any of these draws it again.
    struct BackgroundKey
    {
        int width = 0, height = 0;
        float topDb = 0.0f, bottomDb = 0.0f, sampleRate = 0.0f, scale = 0.0f;
        bool operator== (const BackgroundKey&) const = default;
    };

    float maxRange = largestRange;
    PluginProcessor* processor;
    float topDb = 3.0f;
    float bottomDb = -3.0f;
    float minFrequency = 10.0f;
    SpectAnalyserComponent spectrum;
    LAFs::ButtonLAF inLookAndFeel { 29, false };
    juce::ToggleButton inButton;
    LAFs::ButtonLAF outLookAndFeel { 30, false };
    juce::ToggleButton outButton;
    LAFs::ButtonLAF zoomPlusLookAndFeel { 32, true };
    LAFs::ButtonLAF zoomMinusLookAndFeel { 31, true };
    juce::ToggleButton zoomPlusButton;
    juce::ToggleButton zoomMinusButton;
    std::vector<double> lastMagnitudes;   // what the curve timer last drew
    juce::Path curveOutline;              // the curve's stroke, made when the curve changes
    juce::Image background;               // the face, the plot's ground, the grids and their labels
    BackgroundKey backgroundKey;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IRGraph)
};
