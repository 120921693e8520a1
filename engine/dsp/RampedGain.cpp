/*
 * Multiplies a block by a linear ramp that stops one step short of the target: from 0 to 1 over
 * four samples it applies 0, 0.25, 0.5, 0.75.
 */
#include "engine/dsp/RampedGain.h"

void RampedGain::process (juce::AudioBuffer<double>& buffer) noexcept
{
    const auto t = target.load();
    const auto p = previous;
    const auto n = buffer.getNumSamples();

    if (n > 0 && ! buffer.hasBeenCleared())
    {
        const auto step = (t - p) / n;

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            auto* data = buffer.getWritePointer (ch);
            for (int k = 0; k < n; ++k)
                data[k] *= p + k * step;
        }
    }

    // Empty and cleared blocks also complete the glide.
    previous = t;
}
