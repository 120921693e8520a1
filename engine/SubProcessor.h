#pragma once

// One complete signal chain of the equaliser, in double precision: the sections in the order the
// signal passes them are input (tremor peak, input transformer), equaliser (four bands, colour layer,
// shelves), filters (low-pass, high-pass, subsonic, anti-alias), Main Out, Hammer (the output
// transformer with its drive), and output (mix, Trim Out, polarity). processChain shows that order.
// The tolerance drift and the oversampling plan serve the sections; the router here turns each
// parameter change into the setting of the section it drives (the parameter table says which).
//
// The processor owns two: "main" processes the host's audio on the audio thread (under the
// processor's callback lock); "iir" is run by the response measurement on the message thread (under
// the response lock) to draw the equaliser curve. Both receive every parameter change.
//
// Threads: parameterChanged, the control flags and hunting run on whatever thread made the change.
// They store into atomics and into section setters that only record targets; whatever needs
// computing happens on the thread that runs the chain, at the start of its next block. Only
// updateOversampling of "main" takes a lock, the oversampling lock; the "iir" choice takes none, so
// a parameter change never waits for a response measurement.

#include "engine/ControlIds.h"
#include "engine/Mirror.h"
#include "engine/ParameterTable.h"
#include "engine/chain/EqualiserSection.h"
#include "engine/chain/FiltersSection.h"
#include "engine/chain/HammerSection.h"
#include "engine/chain/InputSection.h"
#include "engine/chain/OutputSection.h"
#include "engine/chain/OversamplingPlan.h"
#include "engine/chain/ToleranceDrift.h"
#include "engine/dsp/DSPContext.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

class SubProcessor
{
public:
    /** `oversamplingLock`: the lock that process holds for each block and updateOversampling of
        "main" takes (the processor's callback lock); nullptr gives the chain a lock of its own. */
    SubProcessor (stk::DSPContext& context, const juce::String& name,
                  const juce::CriticalSection* oversamplingLock = nullptr);
    ~SubProcessor();

    /** Prepare thread: "main" with the host's channel count, "iir" with one channel. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Runs the chain in place on the buffer's first two channels. Audio thread for "main" (callback
        lock held), message thread for "iir" (response lock held). No allocation while the block fits
        the prepared size. */
    void process (juce::AudioBuffer<double>& buffer) noexcept;

    /** Silence in every stage (filters, saturators' trackers, delay lines, oversamplers), every glide
        at its target: the next block sounds as the first block after a prepare. The thread that runs
        the chain, or with the chain stopped (the caller holds the lock that process runs under).
        No allocation. */
    void reset() noexcept;

    /** The host's bypass of a block of at most the prepared size: delayed by the latency while
        oversampling is on, so that it stays in time. Audio thread, callback lock held. */
    void processHostBypass (juce::AudioBuffer<double>& block) noexcept;

    /** Router: stores the value in its mirror and sets the section concerned. Any thread; the index
        form (host parameter order) is the one the audio thread may call, as it allocates nothing. */
    void parameterChanged (const juce::String& id, float value);
    void parameterChanged (int parameterIndex, float value) noexcept;

    /** Control-enable flags by control ID; an ID without a flag is ignored (and reads as enabled). */
    void setControlEnabled (const juce::String& id, int enabled);
    bool isControlEnabled (const juce::String& id) const;

    /** Forces one band's gain (band 1..4; mode 0 = +12 dB, 1 = -12 dB) until clearHunting. */
    void setHuntingBand (int band, int mode);
    void clearHunting();

    /** Chooses the oversampling exponent and sets latency and delays; in "main" under the
        oversampling lock, in "iir" (no oversamplers, no latency) without a lock. */
    void updateOversampling();

    /** Latency of the oversampling in samples; written under the oversampling lock, read by any thread. */
    int getLatencySamples() const noexcept   { return plan.latencySamples(); }

    bool isMainChain() const noexcept                   { return isMain; }
    const juce::String& getChainName() const noexcept   { return chainName; }

    //==============================================================================
    /** The mirror of a parameter by host index (its construction value is the default), or nullptr. */
    const Mirror* mirrorFor (int parameterIndex) const noexcept;

    /** Any thread, no lock: a parameter's value as the router last stored it. */
    float value (int parameterIndex) const noexcept   { return mirrors[(size_t) parameterIndex].get(); }

    /** The step switch of a band (0..3), which the band gain's text follows. */
    float stepSwitch (int band) const noexcept        { return value (ControlIds::iLbStep + band); }

    /** Whether the analyser feeds show silence (the chain's bypass is on). */
    bool isAnalyserBypassed() const noexcept          { return analyserBypassMirror.get() != 0.0f; }

    const float voicingRangeMin = ParameterTable::voicingMin, voicingRangeMax = ParameterTable::voicingMax;

    /** The entry of a step table nearest to the frequency; the first of equal distances wins. */
    static float findNearestStep (const float* table, int size, int frequency) noexcept
    {
        return EqualiserSection::findNearestStep (table, size, frequency);
    }
    template <size_t N>
    static float findNearestStep (const std::array<float, N>& table, int frequency) noexcept
    {
        return findNearestStep (table.data(), (int) N, frequency);
    }

    /** Key of a transformer type: round (k^1.58496 x 25 + 25) / 100 (0.25 for k = 0). */
    static float transformerTypeKey (int k) noexcept   { return HammerSection::transformerTypeKey (k); }

    // The sections, for tests that run or read them one by one.
    InputSection& inputSection() noexcept                       { return input; }
    EqualiserSection& equaliserSection() noexcept               { return equaliser; }
    const EqualiserSection& equaliserSection() const noexcept   { return equaliser; }
    FiltersSection& filtersSection() noexcept                   { return filters; }
    HammerSection& hammerSection() noexcept                     { return hammer; }

    // Control-enable flags, in this order (IDs without their "vx_k580_" prefix).
    enum ControlFlag : int
    {
        flagMix, flagLpf, flagEq4Freq, flagEq4StepFreq, flagEq4Gain, flagEq3Freq, flagEq3StepFreq,
        flagEq3Gain, flagEq2Freq, flagEq2StepFreq, flagEq2Gain, flagEq1Freq, flagEq1StepFreq,
        flagEq1Gain, flagHpf, flagLsFreq, flagLsGain, flagHsFreq, flagHsGain, flagTremorGain,
        flagVoicing, numControlFlags
    };
    static int controlFlagIndex (const juce::String& id) noexcept;

private:
    void routeVoicing (float v);

    // Chain thread.
    void applyPendingSettings() noexcept;
    void processBlock (juce::AudioBuffer<double>& block) noexcept;
    void processChain (juce::AudioBuffer<double>& buffer) noexcept;
    void clearNonFiniteState() noexcept;
    bool flag (ControlFlag f) const noexcept   { return controlEnabled[(size_t) f].load (std::memory_order_relaxed) != 0; }

    const juce::String chainName;
    const bool isMain;
    stk::DSPContext& dspContext;
    juce::CriticalSection ownLock;
    const juce::CriticalSection& oversamplingLock;
    juce::dsp::ProcessSpec processSpec { 44100.0, 512, 2 };

    // Parameter mirrors by host index, the bypass as the analyser reads it, the control flags.
    std::array<Mirror, ControlIds::numParameters> mirrors;
    Mirror analyserBypassMirror { 0.0f };
    std::array<std::atomic<int>, numControlFlags> controlEnabled;

    InputSection input { dspContext };
    EqualiserSection equaliser { dspContext };
    FiltersSection filters;
    HammerSection hammer { dspContext };
    OutputSection output;
    ToleranceDrift drift { isMain };
    OversamplingPlan plan;

    juce::AudioBuffer<double> workBuffer;

    /** Set by prepare: the first block applies every setting at once instead of gliding to it. */
    std::atomic<bool> settleOnNextBlock { false };
    bool settling = false;

public:
    /** The Hammer switch as the editor follows it. */
    const Mirror& hammerMirror = mirrors[(size_t) ControlIds::iHammerActive];

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubProcessor)
};
