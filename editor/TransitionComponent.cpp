/*
 * Runs the fade as a chain of three timers that share fadeSteps: darkenTimer counts up to ten,
 * holdTimer fires once and calls onMidpoint, and lightenTimer counts back to zero. Each tick turns
 * the count into fadeAlpha and repaints. The chain begins with start().
 */
#include "editor/TransitionComponent.h"

namespace
{
    constexpr int stepsToBlack = 10;
}

TransitionComponent::TransitionComponent()
{
    setInterceptsMouseClicks (false, true);
    setOpaque (false);
    stopTimer (darkenTimer);
    stopTimer (holdTimer);
    stopTimer (lightenTimer);
}

TransitionComponent::~TransitionComponent()
{
    stopTimer (darkenTimer);
    stopTimer (holdTimer);
    stopTimer (lightenTimer);
}

// fadeSteps is kept, so a restart at 4 needs six more ticks to reach black. A callback still
// waiting for its midpoint is replaced and does not run.
void TransitionComponent::start (std::function<void()> midpointCallback)
{
    onMidpoint = std::move (midpointCallback);
    stopTimer (holdTimer);
    stopTimer (lightenTimer);
    startTimer (darkenTimer, 10);
}

void TransitionComponent::timerCallback (int timerId)
{
    switch (timerId)
    {
        case darkenTimer:
            if (++fadeSteps >= stepsToBlack)
            {
                fadeSteps = stepsToBlack;
                stopTimer (darkenTimer);
                startTimer (holdTimer, 10);
            }
            break;

        case holdTimer:
            stopTimer (holdTimer);
            startTimer (lightenTimer, 20);
            if (onMidpoint)
                onMidpoint();
            break;

        case lightenTimer:
            if (--fadeSteps <= 0)
            {
                fadeSteps = 0;
                stopTimer (lightenTimer);
            }
            break;

        default:
            return;
    }

    fadeAlpha = (float) fadeSteps / (float) stepsToBlack;
    repaint();
}

void TransitionComponent::paintOverChildren (juce::Graphics& g)
{
    if (fadeAlpha > 0.0f)
        g.fillAll (juce::Colours::black.withAlpha (fadeAlpha));
}
