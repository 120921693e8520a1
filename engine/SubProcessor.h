#pragma once

// One complete signal chain of the equaliser, in double precision. The processor owns two: "main"
// processes the host's audio on the audio thread; "iir" is run by the response measurement on the
// message thread to draw the equaliser curve. Both receive every parameter change.

#include "engine/ControlIds.h"
#include "engine/Mirror.h"
#include "engine/dsp/CompensationDelayLine.h"
#include "engine/dsp/DSPContext.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <memory>

class SubProcessor : private juce::MultiTimer
{
public:
    SubProcessor (stk::DSPContext& context, const juce::String& name);
    ~SubProcessor() override;

    /** Prepare thread: "main" with the host's channel count, "iir" with one channel. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Runs the chain in place. Audio thread for "main" (callback lock held), message thread for "iir"
        (response lock held). Real-time safe: no allocation while the block fits the prepared size. */
    void process (juce::AudioBuffer<double>& buffer) noexcept;

    /** Router: stores the value in the mirror of that parameter ID. Any thread; lock-free. */
    void parameterChanged (const juce::String& id, float value);

    bool isMainChain() const noexcept       { return isMain; }
    const juce::String& getChainName() const noexcept { return chainName; }

    //==============================================================================
    juce::String chainName { "No Name" };
    float voicingRangeMin = -100.0f, voicingRangeMax = 100.0f;

    // Parameter mirrors; their construction values are the parameter defaults.
    Mirror dumpInfoMirror { 0.0f };
    Mirror bypassMirror { 0.0f };
    Mirror polarityMirror { 0.0f };
    Mirror oversamplingMirror { 0.0f };
    Mirror analyserBypassMirror { 0.0f };
    std::array<Mirror, 4> bandSwitchMirrors { 1.0f, 1.0f, 1.0f, 1.0f };
    std::array<Mirror, 4> stepSwitchMirrors { 1.0f, 1.0f, 1.0f, 1.0f };
    std::array<Mirror, 4> bandFreqMirrors { 0.0f, 0.0f, 0.0f, 0.0f };
    std::array<Mirror, 4> bandGainMirrors { 0.0f, 0.0f, 0.0f, 0.0f };
    Mirror tremorGainMirror { 0.0f };
    Mirror mainOutMirror { 0.0f };
    Mirror trimOutMirror { 0.0f };
    Mirror hammerMirror { 0.0f };
    Mirror voicingMirror { 0.0f };
    Mirror hpSwitchMirror { 1.0f };
    Mirror hpStepMirror { 0.0f };
    Mirror lpSwitchMirror { 0.0f };
    Mirror lpStepMirror { 8.0f };
    std::array<Mirror, 4> bandTypeMirrors { 0.0f, 0.0f, 0.0f, 0.0f };
    Mirror lsSwitchMirror { 1.0f };
    Mirror lsFreqMirror { 100.0f };
    Mirror lsGainMirror { 0.0f };
    Mirror hsSwitchMirror { 1.0f };
    Mirror hsFreqMirror { 10000.0f };
    Mirror hsGainMirror { 0.0f };
    Mirror mixMirror { 0.0f };
    Mirror dualMonoMirror { 1.0f };
    Mirror hpfPositionMirror { 1.0f };

    /** The mirror of a parameter by host index (its construction value is the default), or nullptr. */
    Mirror* mirrorFor (int parameterIndex) noexcept;

    juce::dsp::ProcessSpec processSpec { 44100.0, 512, 2 };

    std::unique_ptr<CompensationDelayLine> dryDelay, bypassDelay;

    /** Latency of the oversampling in samples; written under oversamplingLock, read by any thread. */
    std::atomic<int> latencySamples { 0 };

    /** The lock of the oversampling choice: the processor's callback lock for "main", ownLock for "iir". */
    const juce::CriticalSection* oversamplingLock = &ownLock;
    juce::CriticalSection ownLock;

private:
    void timerCallback (int) override {}

    stk::DSPContext& dspContext;
    const bool isMain;
    juce::AudioBuffer<double> bypassBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubProcessor)
};
