#pragma once

// The sample rate shared by the DSP objects of both chains of one processor. prepareToPlay sets it
// before the chains are prepared; objects that follow the rate read it when they are retuned.

namespace stk
{
    class DSPContext
    {
    public:
        explicit DSPContext (double initialRate = 44100.0) : sampleRate (initialRate) {}

        /** Ignored unless the rate is above 0. Called on the prepare thread only. */
        void setSampleRate (double newRate) noexcept
        {
            if (newRate > 0.0)
                sampleRate = newRate;
        }

        double getSampleRate() const noexcept   { return sampleRate; }

    private:
        double sampleRate;
    };
}
