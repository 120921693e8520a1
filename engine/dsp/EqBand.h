#pragma once

// One peaking band of the equaliser (LB, LMB, MHB, HB): turns the band's frequency, gain and type
// ("Punchx1", "Punchx2", "Peak") into the settings of a main peak and a companion peak below it
// (the band frequency divided by the golden ratio, used by the two Punch types only).
//
// Threads: the router and the tolerance drift write the fields below from any thread and call
// updateFilters(), which only asks for a recompute; the thread that runs the chain recomputes the
// filters at the start of its next process(), and again whenever the band's drift period passed.

#include "engine/dsp/DualBiquad.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>

class EqBand
{
public:
    enum Type : int { punchx1 = 0, punchx2 = 1, peakType = 2 };

    static constexpr double goldenRatio = 1.618033988749895;

    /** kind is DualBiquad::peak (LB, LMB) or DualBiquad::nyquistPeak (MHB, HB). */
    EqBand (int kind, juce::String name);

    /** Prepare thread: stores the process spec, prepares both filters and recomputes them from the fields. */
    void prepare (const juce::dsp::ProcessSpec& newSpec);

    /** Clears both filters' state. */
    void reset() noexcept;

    /** Any thread: the filters follow the fields at the start of the next process(). */
    void updateFilters() noexcept;

    /** Audio thread: recomputes the filters when asked to or when the drift period passed, then runs
        the main peak and, for the Punch types, the companion peak over the buffer in place. */
    void process (juce::AudioBuffer<double>& buffer) noexcept;

    /** Any thread: forwarded to both filters (the measuring chain runs without ramps; the router
        cascades the sections of the high bands for the Punch types). */
    void setRampsEnabled (bool shouldRamp) noexcept;
    void setCascade (bool shouldCascade) noexcept;

    //==============================================================================
    const int kind;
    const std::unique_ptr<DualBiquad> mainFilter;
    const std::unique_ptr<DualBiquad> companionFilter;

    std::atomic<juce::uint32> lastUpdate { 0 };     // clock time of the last filter recompute (ms)
    std::atomic<int> type { peakType };             // 0 "Punchx1", 1 "Punchx2", 2 "Peak"
    std::atomic<bool> dualMono { true };            // left and right get their own gain tolerance
    std::atomic<bool> off { false };                // band switch off: unity gain
    juce::dsp::ProcessSpec spec { 44100.0, 512, 1 };
    std::atomic<float> frequency { 10.0f };         // Hz
    std::atomic<float> gain { -2.0f };              // dB
    std::atomic<float> gainToleranceLeft { 0.0f };  // fractions, written every block by the drift
    std::atomic<float> gainToleranceRight { -1.0f };
    std::atomic<float> driftJitter { 0.0f };        // fraction of the drift period
    std::atomic<float> driftPeriod { 46.97f };      // ms between drift recomputes
    const juce::String name;

private:
    void recomputeFilters() noexcept;

    std::atomic<bool> recomputeRequested { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqBand)
};
