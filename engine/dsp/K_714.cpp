#include "engine/dsp/K_714.h"
#include "engine/ControlIds.h"

#include <cmath>
#include <cstring>

namespace
{
    // Where a DC tracker rests: the raw sine shaper's value for silence (computed once, not per run).
    const double restingShape = (double) K_714::sineShapeRaw (0.0f);
}

K_714::K_714 (stk::DSPContext& context)
    : dcTrackers { stk::OnePoleLP (context, (double) sineShapeRaw (0.0f)),
                   stk::OnePoleLP (context, (double) sineShapeRaw (0.0f)) }
{
}

K_714::~K_714() = default;

void K_714::prepare (const juce::dsp::ProcessSpec& spec)
{
    // Mode, corner and the drive routine carry over; the amount does not, so drop a pending one.
    applyPending();
    amountPending.store (false);

    sampleRate = (int) spec.sampleRate;

    for (auto& t : dcTrackers)
        t.setFrequency (cornerNow);

    for (auto& r : amountRamps)
    {
        r.reset ((int) std::floor ((double) sampleRate * 0.05));
        r.setCurrentAndTargetValue (0.0);
    }
}

void K_714::reset() noexcept
{
    applyPending();

    for (auto& r : amountRamps)
        r.setCurrentAndTargetValue (r.getTargetValue());

    for (auto& t : dcTrackers)
        t.setState ((double) sineShapeRaw (0.0f));
}

void K_714::setAmount (float x) noexcept
{
    const float a = x > 0.0001f ? juce::jmin (1.0f, x) : 0.0f;
    amount.store (a);
    driving.store (true);
    amountPending.store (true);
    pending.store (true, std::memory_order_release);
}

void K_714::setFilterFrequency (float fc) noexcept
{
    corner.store (fc);
    pending.store (true, std::memory_order_release);
}

void K_714::setShaperMode (int mode) noexcept
{
    if (shaperMode.exchange (mode) == mode)
        return;

    if (mode == sineShaper || mode == cubicShaper)
        activeShaper.store (mode);

    pending.store (true, std::memory_order_release);
}

void K_714::applyPending() noexcept
{
    if (! pending.exchange (false, std::memory_order_acquire))
        return;

    drivingNow = driving.load();
    shaperNow = activeShaper.load();

    const auto fc = corner.load();

    if (fc != cornerNow)
    {
        cornerNow = fc;

        for (auto& t : dcTrackers)
            t.setFrequency (fc);
    }

    if (amountPending.exchange (false))
    {
        const auto a = (double) amount.load();

        for (auto& r : amountRamps)
            r.setTargetValue (a);
    }
}

K_714::Lanes K_714::beginLanes (bool stereo) noexcept
{
    Lanes l;
    l.owner = this;
    l.driving = beginBlock();
    l.stereo = stereo;
    l.sine = shaperNow == sineShaper;
    l.gliding = amountRamps[0].isSmoothing() || (stereo && amountRamps[1].isSmoothing());

    // A ramp at rest gives its target.
    for (size_t c = 0; c < 2; ++c)
    {
        const auto& ramp = amountRamps[stereo ? c : 0];
        l.amount[c] = (double) (float) ramp.getTargetValue();
        l.oneMinusAmount[c] = 1.0 - l.amount[c];

        const auto& tracker = dcTrackers[stereo ? c : 0];
        l.coefficient[c] = tracker.getCoefficient();
        l.oneMinusCoefficient[c] = 1.0 - l.coefficient[c];
        l.state[c] = tracker.getState();
    }

    // A cubic element resting at amount 0 gives (1 - 0) x + shaper (0) = x + 0, the sample itself:
    // it is skipped (the drive pair's second element, for one, only drives above an amount of 1).
    if (l.driving && ! l.sine && ! l.gliding && l.amount[0] == 0.0 && l.amount[1] == 0.0)
        l.driving = false;

    return l;
}

void K_714::endLanes (const Lanes& l) noexcept
{
    if (! l.driving || ! l.sine)
        return;

    dcTrackers[0].setState (l.state[0]);

    if (l.stereo)
        dcTrackers[1].setState (l.state[1]);
}

namespace
{
    using Lanes4 = stk::VectorOf<4>::Float;

    // Two groups of four at a time while they last (n is a multiple of 4); every lane does the
    // same operations, so a value does not depend on how the lanes were grouped.
    template <int step>
    inline __attribute__ ((always_inline)) void sineStepOver (const float* in, float* out, int n) noexcept
    {
        int i = 0;

        for (; i + 8 <= n; i += 8)
        {
            Lanes4 v, w;
            std::memcpy (&v, in + i, sizeof (v));
            std::memcpy (&w, in + i + 4, sizeof (w));
            v = K_714::sineShapeStepN<4, step> (v);
            w = K_714::sineShapeStepN<4, step> (w);
            std::memcpy (out + i, &v, sizeof (v));
            std::memcpy (out + i + 4, &w, sizeof (w));
        }

        for (; i + 4 <= n; i += 4)
        {
            Lanes4 v;
            std::memcpy (&v, in + i, sizeof (v));
            v = K_714::sineShapeStepN<4, step> (v);
            std::memcpy (out + i, &v, sizeof (v));
        }
    }
}

// The shaping of a run, cloned for AVX2 where the processor has it (chosen once at load time):
// the same operations on wider vectors, so the values are the same either way.
__attribute__ ((target_clones ("avx2", "default")))
void K_714::cubicShapeBlock (const float* in, float* out, int n) noexcept
{
    const auto trim = cubicShaperTrim;
    int i = 0;

    // Two groups at a time: the three steps of a group depend on each other, the groups do not.
    for (; i + 8 <= n; i += 8)
    {
        Lanes4 v, w;
        std::memcpy (&v, in + i, sizeof (v));
        std::memcpy (&w, in + i + 4, sizeof (w));
        v = cubicShapeN<4> (v, trim);
        w = cubicShapeN<4> (w, trim);
        std::memcpy (out + i, &v, sizeof (v));
        std::memcpy (out + i + 4, &w, sizeof (w));
    }

    for (; i + 4 <= n; i += 4)
    {
        Lanes4 v;
        std::memcpy (&v, in + i, sizeof (v));
        v = cubicShapeN<4> (v, trim);
        std::memcpy (out + i, &v, sizeof (v));
    }
}

__attribute__ ((target_clones ("avx2", "default")))
void K_714::sineShapeRawBlock (const float* in, float* out, int n) noexcept
{
    // The three sines of a sample depend on each other and one sample's chain of them is long, but
    // the samples do not depend on each other: each step runs over the whole block before the next
    // starts, so that many independent sines are in flight at once instead of one chain waiting.
    sineStepOver<0> (in, out, n);
    sineStepOver<1> (out, out, n);
    sineStepOver<2> (out, out, n);
}

// The parts of a run with no recursion, cloned like the shapers: plain loops over one channel's
// samples, which the compiler widens to four doubles per instruction with AVX2. Each sample gets the
// same operations either way.
__attribute__ ((target_clones ("avx2", "default")))
void K_714::scaleToFloat (const double* __restrict x, const double* __restrict amounts, double a,
                          float* __restrict out, int n) noexcept
{
    if (amounts != nullptr)
        for (int i = 0; i < n; ++i)
            out[i] = (float) (amounts[i] * x[i]);
    else
        for (int i = 0; i < n; ++i)
            out[i] = (float) (a * x[i]);
}

__attribute__ ((target_clones ("avx2", "default")))
void K_714::blend (double* __restrict x, const float* __restrict wet, const double* __restrict amounts,
                   double oneMinusAmount, int n) noexcept
{
    if (amounts != nullptr)
        for (int i = 0; i < n; ++i)
            x[i] = (1.0 - amounts[i]) * x[i] + (double) wet[i];
    else
        for (int i = 0; i < n; ++i)
            x[i] = oneMinusAmount * x[i] + (double) wet[i];
}

void K_714::Lanes::drive (double* left, double* right, int numFrames) noexcept
{
    if (! driving)
        return;

    const auto n = juce::jlimit (0, maxRun, numFrames);
    const auto numChannels = right != nullptr ? 2 : 1;
    double* const channels[2] = { left, right };

    // Each channel's samples apart (channel c from c x stride on), so that the shaper, the scaling
    // and the blend run over contiguous samples; the gap up to a multiple of 4 after each is zero.
    const auto stride = (n + 3) & ~3;
    alignas (32) double amounts[2][maxRun];
    alignas (32) float shaperIn[2 * maxRun];
    alignas (32) float shaped[2 * maxRun];

    for (int c = 0; c < numChannels; ++c)
    {
        if (gliding)
            for (int i = 0; i < n; ++i)
                amounts[c][i] = (double) (float) owner->amountRamps[(size_t) c].getNextValue();

        auto* in = shaperIn + c * stride;
        scaleToFloat (channels[c], gliding ? amounts[c] : nullptr, amount[c], in, n);
        std::fill (in + n, in + stride, 0.0f);
    }

    if (sine)
        sineShapeRawBlock (shaperIn, shaped, numChannels * stride);
    else
        cubicShapeBlock (shaperIn, shaped, numChannels * stride);

    if (sine)
    {
        // The DC trackers, sample by sample (the one recursion here; the channels' two chains run
        // side by side). The shaper's values are replaced by the wet signal: each is a float.
        constexpr auto largest = std::numeric_limits<double>::max();
        const auto trim = sineShaperTrim;
        auto* wetLeft = shaped;
        auto* wetRight = shaped + stride;
        auto s0 = state[0], s1 = state[1];

        for (int i = 0; i < n; ++i)
        {
            const auto e0 = (double) wetLeft[i];
            s0 = oneMinusCoefficient[0] * e0 + coefficient[0] * s0;
            wetLeft[i] = (float) (e0 - s0) * trim;

            // A NaN or infinite input must not leave a tracker poisoned for ever.
            if (! (std::abs (s0) <= largest)) [[unlikely]]
                s0 = restingShape;

            if (numChannels == 2)
            {
                const auto e1 = (double) wetRight[i];
                s1 = oneMinusCoefficient[1] * e1 + coefficient[1] * s1;
                wetRight[i] = (float) (e1 - s1) * trim;

                if (! (std::abs (s1) <= largest)) [[unlikely]]
                    s1 = restingShape;
            }
        }

        state[0] = s0;
        state[1] = s1;
    }

    for (int c = 0; c < numChannels; ++c)
        blend (channels[c], shaped + c * stride, gliding ? amounts[c] : nullptr, oneMinusAmount[c], n);
}

void K_714::processChannel (double* samples, int numSamples, int channel) noexcept
{
    if (! beginBlock() || channel < 0 || channel > 1)
        return;

    const auto ch = (size_t) channel;

    if (ch == 1)
    {
        // Runs take channel 0's ramp and tracker for a mono run; channel 1 alone goes sample by sample.
        for (int i = 0; i < numSamples; ++i)
            samples[i] = driveSample (samples[i], ch);

        return;
    }

    auto lanes = beginLanes (false);

    for (int start = 0; start < numSamples; start += Lanes::maxRun)
        lanes.drive (samples + start, nullptr, juce::jmin (Lanes::maxRun, numSamples - start));

    endLanes (lanes);
}

void K_714::processStereo (double* left, double* right, int numSamples) noexcept
{
    auto lanes = beginLanes (true);

    if (! lanes.driving)
        return;

    for (int start = 0; start < numSamples; start += Lanes::maxRun)
        lanes.drive (left + start, right + start, juce::jmin (Lanes::maxRun, numSamples - start));

    endLanes (lanes);
}
