#pragma once

// The plot behind the analyser panel: a plot rectangle, a curve drawn from a response provider and
// the press-and-drag read-out over it. Subclasses map their data to the curve, draw their grids and
// format the read-out. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class Graph : public juce::Component
{
public:
    /** Response magnitudes, linear, one per bin from 0 Hz up to (not including) half the rate. */
    using ResponseProvider = std::function<std::vector<double>()>;

    Graph (const juce::String& name, int unused, ResponseProvider provider);
    ~Graph() override;

    virtual void updateCurve() = 0;
    virtual void drawFrequencyGrid (juce::Graphics& g) = 0;
    virtual void drawLevelGrid (juce::Graphics& g) = 0;
    virtual juce::String getReadoutText (float xNorm, float yNorm) = 0;

    void paint (juce::Graphics&) override {}
    void resized() override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** The rate the provider's bins refer to; non-finite or non-positive rates are ignored. */
    void setSampleRate (float newSampleRate);
    int getSampleRate() const noexcept  { return (int) sampleRate; }

    juce::Rectangle<int> getPlotArea() const noexcept  { return plotArea; }
    const juce::Path& getCurve() const noexcept        { return curve; }
    bool isReadoutShown() const noexcept               { return isPressed; }
    juce::Point<int> getPressPosition() const noexcept { return pressPosition; }

    /** Where f lies between minFrequency and half the sample rate on a logarithmic axis, clamped to
        0..1 (0 Hz and everything below minFrequency give 0). The grid, the curve and the spectra
        share it, so they cannot disagree. */
    static double logFrequencyPosition (double frequency, double minFrequency, double sampleRate) noexcept;

protected:
    juce::Rectangle<int> plotArea;
    ResponseProvider responseProvider;
    juce::String graphName;
    juce::Colour markerColour { 0xff04c5ed };
    juce::Path curve;
    bool isPressed = false;
    juce::Point<int> pressPosition;
    float sampleRate = 44100.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Graph)
};
