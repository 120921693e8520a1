#pragma once

// The per-sample colour element of the chain: a dry/wet blend of the input and a waveshaped copy,
// with a cubic soft clipper (mode 0) or a chain of sines with DC removal (mode 1), and an amount
// that glides over 50 ms on each channel.
//
// Threads: setAmount, setFilterFrequency and setShaperMode may be called from any thread (the
// router); they store the setting and mark it pending. The thread that runs the chain applies it at
// its next sample. processSample is the audio-thread call.

#include "engine/dsp/DSPContext.h"
#include "engine/dsp/OnePoleLP.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

class K_714
{
public:
    enum ShaperMode : int { cubicShaper = 0, sineShaper = 1 };

    explicit K_714 (stk::DSPContext& context);
    virtual ~K_714();

    /** Prepare thread: ramps of 50 ms at the new rate, both at 0 (the element is silent until the
        next setAmount); the one-poles are retuned for the current corner, their state kept. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Any thread: amounts above 0.0001 are limited to 1, the rest become 0; both channels glide there. */
    void setAmount (float x) noexcept;

    /** Any thread: corner of both DC trackers (Hz, at the context's rate). */
    void setFilterFrequency (float fc) noexcept;

    /** Any thread: 1 the sine shaper, 0 the cubic shaper; another value is stored, the shaper kept. */
    void setShaperMode (int mode) noexcept;

    /** Audio thread: one sample of channel 0 or 1 in place; other channels pass unchanged. A sample
        passes unchanged until the first setAmount. */
    void processSample (double& x, int channel) noexcept;

    float getAmount() const noexcept            { return amount.load(); }
    float getFilterFrequency() const noexcept   { return corner.load(); }
    int getShaperMode() const noexcept          { return shaperMode.load(); }

    /** The shapers themselves, for tests and for callers that need the raw curve. */
    static float cubicShape (float x) noexcept;
    static float sineShapeRaw (float x) noexcept;     // before the DC removal and the trim

private:
    void applyPending() noexcept;

    std::atomic<float> amount { 0.5f };
    std::atomic<float> corner { 3.0f };
    std::atomic<bool> driving { false };
    std::atomic<int> activeShaper { cubicShaper };
    std::atomic<int> shaperMode { cubicShaper };
    std::array<stk::OnePoleLP, 2> dcTrackers;
    int sampleRate = 44100;
    std::array<juce::LinearSmoothedValue<double>, 2> amountRamps;

    std::atomic<bool> pending { false };
    std::atomic<bool> amountPending { false };
    bool drivingNow = false;
    int shaperNow = cubicShaper;
    float cornerNow = 3.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (K_714)
};
