/*
 * Derives the feedback coefficient from the context's rate at the time of the call, so a rate
 * change needs another setFrequency; fc = 0 gives 1, which freezes the state.
 */
#include "engine/dsp/OnePoleLP.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace stk
{
    OnePoleLP::OnePoleLP (DSPContext& sharedContext, double initialState) noexcept
        : context (&sharedContext), state (initialState)
    {
    }

    void OnePoleLP::setFrequency (double fc) noexcept
    {
        const auto rate = context->getSampleRate();
        coefficient = std::exp (-juce::MathConstants<double>::twoPi * fc / rate);
    }
}
