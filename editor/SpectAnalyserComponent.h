#pragma once

// The input and output spectra of the analyser panel, laid exactly over the response graph's plot:
// two translucent fills, yellow for the input and cyan for the output. Its timer analyses every
// 33 ms; the response graph repaints it. Clicks pass through to the graph beneath. Message thread.

#include "editor/SpectAnalyserEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class PluginProcessor;

/** The processor's current sample rate as the analyser panel reads it (0 or less: none yet). */
double processorSampleRate (const PluginProcessor& processor) noexcept;

class SpectAnalyserComponent : public juce::Component,
                               public juce::AudioProcessorParameter::Listener,
                               public juce::Timer
{
public:
    static constexpr juce::uint32 inputColour = 0xa6ffff00;
    static constexpr juce::uint32 outputColour = 0xa604c5ed;

    explicit SpectAnalyserComponent (PluginProcessor& processor);
    ~SpectAnalyserComponent() override;

    void setInputHidden (bool hidden)   { inputHidden = hidden; }
    void setOutputHidden (bool hidden)  { outputHidden = hidden; }
    bool isInputHidden() const noexcept  { return inputHidden; }
    bool isOutputHidden() const noexcept { return outputHidden; }

    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool) override {}

    const SpectAnalyserEngine& getInputEngine() const noexcept  { return inputEngine; }
    const SpectAnalyserEngine& getOutputEngine() const noexcept { return outputEngine; }

private:
    void fillSpectrum (juce::Graphics& g, juce::Path path, juce::Colour colour) const;

    PluginProcessor* processor;
    bool inputHidden = true;
    bool outputHidden = true;
    SpectAnalyserEngine inputEngine;
    SpectAnalyserEngine outputEngine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectAnalyserComponent)
};
