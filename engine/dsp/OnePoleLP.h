#pragma once

// A one-pole low-pass that follows the shared sample-rate context: the slow DC tracker of the sine
// shaper inside K_714. Used only on the thread that runs the chain.

#include "engine/dsp/DSPContext.h"

namespace stk
{
    class OnePoleLP
    {
    public:
        OnePoleLP (DSPContext& context, double initialState) noexcept;

        /** Coefficient a = exp(-2 pi fc / context rate); the state is kept. */
        void setFrequency (double fc) noexcept;

        /** Audio thread: state = (1 - a) x + a state; returns the new state. */
        double process (double x) noexcept      { state = (1.0 - coefficient) * x + coefficient * state; return state; }

        double getState() const noexcept        { return state; }
        void setState (double s) noexcept       { state = s; }
        double getCoefficient() const noexcept  { return coefficient; }

    private:
        DSPContext* context;
        double coefficient = 1.0;
        double state;
    };
}
