#pragma once

// The per-sample colour element of the chain: a dry/wet blend of the input and a waveshaped copy,
// with a cubic soft clipper (mode 0) or a chain of sines with DC removal (mode 1), and an amount
// that glides over 50 ms on each channel.
//
// Threads: setAmount, setFilterFrequency and setShaperMode may be called from any thread (the
// router); they store the setting and mark it pending. The thread that runs the chain applies it at
// its next sample. processSample is the audio-thread call.

#include "engine/ControlIds.h"
#include "engine/dsp/DSPContext.h"
#include "engine/dsp/OnePoleLP.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cmath>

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
    void processSample (double& x, int channel) noexcept
    {
        if (beginBlock() && channel >= 0 && channel <= 1)
            x = driveSample (x, (size_t) channel);
    }

    /** Audio thread: a run of samples of one channel in place (the same as processSample on each). */
    void processChannel (double* samples, int numSamples, int channel) noexcept;

    /** Audio thread: a run of samples of channels 0 and 1 in place, the two interleaved. Each channel
        has its own ramp and DC tracker, so this is the same as running one channel after the other;
        interleaving only lets the two independent chains overlap. */
    void processStereo (double* left, double* right, int numSamples) noexcept;

    /** Audio thread, for stages that fuse several elements into one per-sample loop: applies a
        pending setting and says whether the element drives at all (false: samples pass unchanged). */
    bool beginBlock() noexcept
    {
        if (pending.load (std::memory_order_relaxed))
            applyPending();

        return drivingNow;
    }

    /** Audio thread, after beginBlock returned true: the drive operation on one sample of channel 0 or 1. */
    double driveSample (double x, size_t channel) noexcept
    {
        return shaperNow == sineShaper ? driveSine (x, channel) : driveCubic (x, channel);
    }

    float getAmount() const noexcept            { return amount.load(); }
    float getFilterFrequency() const noexcept   { return corner.load(); }
    int getShaperMode() const noexcept          { return shaperMode.load(); }

    /** The shapers themselves, for tests and for callers that need the raw curve. */
    static float cubicShape (float x) noexcept
    {
        // Multiplying by the nearest double to 1/3 instead of dividing by 3 moves the float result by
        // one step for 18 of the 10^9 inputs in [0, 1] (checked exhaustively), and takes the three
        // dependent divisions out of every sample.
        constexpr double oneThird = 1.0 / 3.0;
        float v = juce::jlimit (-1.0f, 1.0f, x);

        for (int i = 0; i < 3; ++i)
        {
            const float v2 = v * v;
            v = (float) ((1.0 - (double) v2 * oneThird) * (1.5 * (double) v));
        }

        return v * cubicShaperTrim;
    }

    static float sineShapeRaw (float x) noexcept     // before the DC removal and the trim
    {
        const float s1 = std::sin (x);
        const float s1p2 = s1 * s1, s1p4 = s1p2 * s1p2;
        const float s2 = std::sin (s1p4 * s1p4 + s1 - 0.1f);
        const float s2p2 = s2 * s2;
        const float s3 = std::sin (s2p2 * s2p2 + s2 - 0.1f);
        return s3 * s3 + s3 - 0.1f;
    }

private:
    void applyPending() noexcept;

    // The drive operation for each shaper; inline so that the fused stage loops keep the chains of
    // several elements and of both channels in flight together.
    double driveCubic (double x, size_t ch) noexcept
    {
        const auto a = (float) amountRamps[ch].getNextValue();
        const auto shaped = cubicShape ((float) ((double) a * x));
        return (1.0 - (double) a) * x + (double) shaped;
    }

    double driveSine (double x, size_t ch) noexcept
    {
        const auto a = (float) amountRamps[ch].getNextValue();
        auto& tracker = dcTrackers[ch];
        const float e = sineShapeRaw ((float) ((double) a * x));
        const double mean = tracker.process ((double) e);
        const auto shaped = (float) ((double) e - mean) * sineShaperTrim;

        // A NaN or infinite input must not leave the tracker poisoned for ever.
        if (! std::isfinite (mean))
            tracker.setState ((double) sineShapeRaw (0.0f));

        return (1.0 - (double) a) * x + (double) shaped;
    }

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
