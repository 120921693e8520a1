#pragma once

// The black fade laid over the editor while the analyser panel opens or closes: about 100 ms to
// black, one 10 ms tick fully black (when onMidpoint relayouts the window unseen), about 200 ms
// back. Clicks pass through it. Message thread (its own timers).

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class TransitionComponent : public juce::Component,
                            public juce::MultiTimer
{
public:
    enum TimerIds { darkenTimer = 0, holdTimer = 1, lightenTimer = 2 };

    TransitionComponent();
    ~TransitionComponent() override;

    /** Starts (or, while one runs, continues) a fade: darkening from the current opacity, so a
        second switch during a fade still gets its black midpoint. */
    void start (std::function<void()> midpointCallback);

    void paintOverChildren (juce::Graphics& g) override;
    void timerCallback (int timerId) override;

    float getFadeAlpha() const noexcept  { return fadeAlpha; }

    std::function<void()> onMidpoint;

private:
    // The opacity is counted in tenths, so the fade takes exactly ten steps each way.
    int fadeSteps = 0;
    float fadeAlpha = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransitionComponent)
};
