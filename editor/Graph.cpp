/*
 * Follows a press and drag that starts inside the plot and maps frequencies to a logarithmic 0..1
 * axis.
 */
#include "editor/Graph.h"

#include <cmath>

Graph::Graph (const juce::String& name, int, ResponseProvider provider)
    : responseProvider (std::move (provider)), graphName (name)
{
    setInterceptsMouseClicks (true, true);
}

Graph::~Graph() = default;

void Graph::mouseDown (const juce::MouseEvent& e)
{
    const auto position = e.getEventRelativeTo (this).getPosition();
    if (! plotArea.contains (position))
        return;

    isPressed = true;
    pressPosition = position;
    repaint();
}

void Graph::mouseDrag (const juce::MouseEvent& e)
{
    // Set by a press inside the plot; the drag may then leave it.
    if (! isPressed)
        return;

    pressPosition = e.getEventRelativeTo (this).getPosition();
    repaint();
}

void Graph::mouseUp (const juce::MouseEvent&)
{
    isPressed = false;
    repaint();
}

void Graph::setSampleRate (float newSampleRate)
{
    if (! std::isfinite (newSampleRate) || newSampleRate <= 0.0f)
        return;

    sampleRate = newSampleRate;
    updateCurve();
}

double Graph::logFrequencyPosition (double frequency, double minFrequency, double rate) noexcept
{
    const auto low = std::log10 (minFrequency);
    const auto high = std::log10 (rate * 0.5);
    // Written as negations so that NaN also gives 0.
    if (! (high > low) || ! (frequency > 0.0))
        return 0.0;

    // With 10 Hz at the left, a 20000 Hz rate and 100 Hz: (2 - 1) / (4 - 1) = 0.333.
    return (juce::jlimit (low, high, std::log10 (frequency)) - low) / (high - low);
}
