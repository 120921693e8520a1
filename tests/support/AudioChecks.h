/*
 * Scans a double-precision buffer channel by channel, giving up at the first NaN or infinity.
 */
#pragma once

// Checks on audio buffers shared by the tests.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace testing_support
{
    inline bool allFinite (const juce::AudioBuffer<double>& b)
    {
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                if (! std::isfinite (b.getSample (ch, i)))
                    return false;

        // A buffer without channels or samples also ends here and passes.
        return true;
    }
}
