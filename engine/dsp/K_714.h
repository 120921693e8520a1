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
#include "engine/dsp/VectorSine.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cmath>
#include <emmintrin.h>
#include <limits>

class K_714
{
public:
    enum ShaperMode : int { cubicShaper = 0, sineShaper = 1 };

    explicit K_714 (stk::DSPContext& context);
    virtual ~K_714();

    /** Prepare thread: ramps of 50 ms at the new rate, both at 0 (the element is silent until the
        next setAmount); the one-poles are retuned for the current corner, their state kept. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Chain thread (or with the chain stopped): takes up pending settings, puts the amount where it
        is gliding to and the DC trackers at rest (where silence leaves them). No allocation. */
    void reset() noexcept;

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

    /** Audio thread: one element's working copy for runs of frames of channels 0 and 1 (or of
        channel 0 alone), with the tracker states in registers. Each channel has its own ramp and
        DC tracker and the shaper looks at no other sample, so the shaping of a whole run is done
        first, many samples at a time, and only the trackers run sample by sample; every value is
        the one driveSample gives. Made by beginLanes, handed back to endLanes when done. */
    class Lanes
    {
    public:
        static constexpr int maxRun = 64;

        /** Audio thread: the drive operation over up to maxRun frames in place (right null for a
            mono run); the samples pass unchanged when the element does not drive. */
        void drive (double* left, double* right, int numFrames) noexcept;

    private:
        friend class K_714;
        K_714* owner = nullptr;
        bool driving = false, gliding = false, stereo = true, sine = false;
        double amount[2] {}, oneMinusAmount[2] {}, coefficient[2] {}, oneMinusCoefficient[2] {}, state[2] {};
    };

    /** Audio thread: applies a pending setting and starts runs of both channels (stereo) or of
        channel 0 alone. */
    Lanes beginLanes (bool stereo) noexcept;

    /** Audio thread: keeps the tracker states of the runs started by beginLanes. */
    void endLanes (const Lanes& lanes) noexcept;

    /** Any thread: the shapers over n floats (a multiple of 4), in to out; the same values as
        cubicShape and sineShapeRaw on each. */
    static void cubicShapeBlock (const float* in, float* out, int n) noexcept;
    static void sineShapeRawBlock (const float* in, float* out, int n) noexcept;

    /** Any thread: the shaper's input out[i] = (float) (a_i x[i]), a_i = amounts[i] or, with
        amounts null, amount; and the blend x[i] = (1 - a_i) x[i] + wet[i] (oneMinusAmount = 1 - amount). */
    static void scaleToFloat (const double* x, const double* amounts, double amount, float* out, int n) noexcept;
    static void blend (double* x, const float* wet, const double* amounts, double oneMinusAmount, int n) noexcept;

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
        const stk::VectorOf<4>::Float v = { x, 0.0f, 0.0f, 0.0f };
        return sineShapeRawN<4> (v)[0];
    }

    /** The raw sine shaper on N lanes: every step single precision as in the formula. */
    template <int N>
    static inline __attribute__ ((always_inline)) typename stk::VectorOf<N>::Float sineShapeRawN (typename stk::VectorOf<N>::Float x) noexcept
    {
        return sineShapeStepN<N, 2> (sineShapeStepN<N, 1> (sineShapeStepN<N, 0> (x)));
    }

    /** One of the raw sine shaper's three steps on N lanes (step 0 takes the input, each step's
        result is the next one's argument, step 2's the shaper's value). */
    template <int N, int step>
    static inline __attribute__ ((always_inline)) typename stk::VectorOf<N>::Float sineShapeStepN (typename stk::VectorOf<N>::Float x) noexcept
    {
        if constexpr (step == 0)
        {
            const auto s1 = stk::sines<N> (x);
            const auto s1p2 = s1 * s1, s1p4 = s1p2 * s1p2;
            return s1p4 * s1p4 + s1 - 0.1f;
        }
        else if constexpr (step == 1)
        {
            const auto s2 = stk::sines<N, false> (x);
            const auto s2p2 = s2 * s2;
            return s2p2 * s2p2 + s2 - 0.1f;
        }
        else
        {
            const auto s3 = stk::sines<N, false> (x);
            return s3 * s3 + s3 - 0.1f;
        }
    }

    /** The cubic shaper on N lanes, the arithmetic of cubicShape on each. */
    template <int N>
    static inline __attribute__ ((always_inline)) typename stk::VectorOf<N>::Float cubicShapeN (typename stk::VectorOf<N>::Float x, float trim) noexcept
    {
        using D = typename stk::VectorOf<N>::Double;
        constexpr double oneThird = 1.0 / 3.0;
        auto v = x < -1.0f ? -1.0f : (1.0f < x ? 1.0f : x);     // NaN passes, as in jlimit

        for (int i = 0; i < 3; ++i)
        {
            const auto v2 = v * v;
            v = __builtin_convertvector ((1.0 - __builtin_convertvector (v2, D) * oneThird) * (1.5 * __builtin_convertvector (v, D)),
                                         typename stk::VectorOf<N>::Float);
        }

        return v * trim;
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
