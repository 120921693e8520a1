#include "editor/SpectAnalyserComponent.h"

#include "editor/OnScreen.h"
#include "engine/PluginProcessor.h"

double processorSampleRate (const PluginProcessor& processor) noexcept
{
    return processor.getCurrentSampleRate();
}

SpectAnalyserComponent::SpectAnalyserComponent (PluginProcessor& p)
    : processor (&p), inputEngine (p.inputFifo), outputEngine (p.outputFifo)
{
    startTimer (33);
    setInterceptsMouseClicks (false, true);
    setOpaque (false);
}

SpectAnalyserComponent::~SpectAnalyserComponent()
{
    stopTimer();
}

void SpectAnalyserComponent::timerCallback()
{
    const auto sampleRate = processorSampleRate (*processor);
    if (! (sampleRate > 0.0))
        return;

    // A spectrum nobody can see still drains its FIFO but skips the transform: hidden, or laid
    // outside its window (the narrow window keeps the analyser panel just beyond its right edge).
    const auto bounds = getLocalBounds().toFloat();
    const auto* window = getTopLevelComponent();
    const auto showing = isOnScreen (*this)
                         && window->getLocalArea (this, getLocalBounds()).intersects (window->getLocalBounds());
    inputEngine.process (bounds, sampleRate, showing && ! inputHidden);
    outputEngine.process (bounds, sampleRate, showing && ! outputHidden);

    const auto order = juce::jlimit (SpectAnalyserEngine::minOrder, SpectAnalyserEngine::maxOrder,
                                     processor->analyserFftOrder.load());
    if (order != outputEngine.getFftOrder())
    {
        inputEngine.setFftOrder (order);
        outputEngine.setFftOrder (order);
    }
}

void SpectAnalyserComponent::paint (juce::Graphics& g)
{
    if (! inputHidden)
        fillSpectrum (g, inputEngine.getCurrentPath(), juce::Colour (inputColour));
    if (! outputHidden)
        fillSpectrum (g, outputEngine.getCurrentPath(), juce::Colour (outputColour));
}

void SpectAnalyserComponent::fillSpectrum (juce::Graphics& g, juce::Path path, juce::Colour colour) const
{
    // An empty path would close into a triangle from the top-left corner.
    if (path.isEmpty())
        return;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    path.lineTo (w, 2.0f * h);
    path.lineTo (0.0f, 2.0f * h);
    path.closeSubPath();
    g.setColour (colour);
    g.fillPath (path);
}
