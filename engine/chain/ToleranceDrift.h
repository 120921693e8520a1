#pragma once

// All of the chain's randomness that changes over time: the bands' gain tolerances every block, and
// on the wall clock the tremor peak (every 160 ms), the high-pass and low-pass Q (every 90 ms) and
// the subsonic filter's frequency (every 30.368 ms), each interval with its own small jitter. The
// measuring chain draws as often (the shared generator stays in step) but applies nominal values.
// Runs on the thread that runs the chain, at the start of every processed block.

#include "engine/chain/EqualiserSection.h"
#include "engine/chain/FiltersSection.h"
#include "engine/chain/InputSection.h"

#include <juce_core/juce_core.h>

class ToleranceDrift
{
public:
    explicit ToleranceDrift (bool drifts) noexcept : applyDraws (drifts) {}

    /** Draws this block's tolerances and hands them to the sections. */
    void update (EqualiserSection& equaliser, InputSection& input, FiltersSection& filters, float tremorGain) noexcept;

private:
    double draw (double percent) const noexcept;

    const bool applyDraws;
    juce::uint32 lastTremorUpdate = 0, lastHighPassDrift = 0, lastLowPassDrift = 0;
    double lastSubsonicDrift = 0.0;
};
