#include "engine/dsp/K_714.h"
#include "engine/ControlIds.h"

#include <cmath>
#include <cstring>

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
    const auto a0 = (double) (float) amountRamps[0].getTargetValue();
    const auto a1 = stereo ? (double) (float) amountRamps[1].getTargetValue() : a0;
    l.amount = _mm_set_pd (a1, a0);
    l.oneMinusAmount = _mm_sub_pd (_mm_set1_pd (1.0), l.amount);

    // A cubic element resting at amount 0 gives (1 - 0) x + shaper (0) = x + 0, the sample itself:
    // it is skipped (the drive pair's second element, for one, only drives above an amount of 1).
    if (l.driving && ! l.sine && ! l.gliding && a0 == 0.0 && a1 == 0.0)
        l.driving = false;

    const auto c0 = dcTrackers[0].getCoefficient();
    const auto c1 = stereo ? dcTrackers[1].getCoefficient() : c0;
    l.coefficient = _mm_set_pd (c1, c0);
    l.oneMinusCoefficient = _mm_set_pd (1.0 - c1, 1.0 - c0);
    l.state = _mm_set_pd (dcTrackers[stereo ? 1 : 0].getState(), dcTrackers[0].getState());
    return l;
}

void K_714::endLanes (const Lanes& l) noexcept
{
    if (! l.driving || ! l.sine)
        return;

    alignas (16) double s[2];
    _mm_store_pd (s, l.state);
    dcTrackers[0].setState (s[0]);

    if (l.stereo)
        dcTrackers[1].setState (s[1]);
}

// The shaping of a run, cloned for AVX2 where the processor has it (chosen once at load time):
// the same operations on wider vectors, so the values are the same either way.
__attribute__ ((target_clones ("avx2", "default")))
void K_714::cubicShapeBlock (const float* in, float* out, int n) noexcept
{
    const auto trim = cubicShaperTrim;

    for (int i = 0; i + 4 <= n; i += 4)
    {
        stk::VectorOf<4>::Float v;
        std::memcpy (&v, in + i, sizeof (v));
        v = cubicShapeN<4> (v, trim);
        std::memcpy (out + i, &v, sizeof (v));
    }
}

__attribute__ ((target_clones ("avx2", "default")))
void K_714::sineShapeRawBlock (const float* in, float* out, int n) noexcept
{
    int i = 0;

    // Two groups at a time: the three sines of a group depend on each other, the groups do not.
    for (; i + 8 <= n; i += 8)
    {
        stk::VectorOf<4>::Float v, w;
        std::memcpy (&v, in + i, sizeof (v));
        std::memcpy (&w, in + i + 4, sizeof (w));
        v = sineShapeRawN<4> (v);
        w = sineShapeRawN<4> (w);
        std::memcpy (out + i, &v, sizeof (v));
        std::memcpy (out + i + 4, &w, sizeof (w));
    }

    for (; i + 4 <= n; i += 4)
    {
        stk::VectorOf<4>::Float v;
        std::memcpy (&v, in + i, sizeof (v));
        v = sineShapeRawN<4> (v);
        std::memcpy (out + i, &v, sizeof (v));
    }
}

void K_714::Lanes::drive (double* left, double* right, int numFrames) noexcept
{
    if (! driving)
        return;

    const auto n = juce::jlimit (0, maxRun, numFrames);
    const auto load = [left, right] (int i) noexcept
    {
        return right != nullptr ? _mm_set_pd (right[i], left[i]) : _mm_set_sd (left[i]);
    };

    // Frame i's two lanes sit at 2i and 2i + 1; the tail up to a multiple of 4 is zero.
    alignas (32) double amounts[2 * maxRun];
    alignas (32) float shaperIn[2 * maxRun + 4] = {};
    alignas (32) float shaped[2 * maxRun + 4];

    for (int i = 0; i < n; ++i)
    {
        __m128d a = amount;

        if (gliding)
        {
            a = owner->nextAmounts (stereo);
            _mm_store_pd (amounts + 2 * i, a);
        }

        _mm_store_sd (reinterpret_cast<double*> (shaperIn + 2 * i), _mm_castps_pd (_mm_cvtpd_ps (_mm_mul_pd (a, load (i)))));
    }

    const auto padded = (2 * n + 3) & ~3;

    if (sine)
        sineShapeRawBlock (shaperIn, shaped, padded);
    else
        cubicShapeBlock (shaperIn, shaped, padded);

    const auto trim = _mm_set1_ps (sineShaperTrim);
    const auto largest = _mm_set1_pd (std::numeric_limits<double>::max());
    const auto restart = _mm_set1_pd ((double) sineShapeRaw (0.0f));

    for (int i = 0; i < n; ++i)
    {
        const auto x = load (i);
        const auto dry = gliding ? _mm_sub_pd (_mm_set1_pd (1.0), _mm_load_pd (amounts + 2 * i)) : oneMinusAmount;
        const auto e = _mm_cvtps_pd (_mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (shaped + 2 * i))));
        __m128d wet = e;

        if (sine)
        {
            state = _mm_add_pd (_mm_mul_pd (oneMinusCoefficient, e), _mm_mul_pd (coefficient, state));
            wet = _mm_cvtps_pd (_mm_mul_ps (_mm_cvtpd_ps (_mm_sub_pd (e, state)), trim));

            // A NaN or infinite input must not leave a tracker poisoned for ever.
            const auto poisoned = _mm_cmpnle_pd (_mm_andnot_pd (_mm_set1_pd (-0.0), state), largest);

            if (_mm_movemask_pd (poisoned) != 0) [[unlikely]]
                state = _mm_or_pd (_mm_and_pd (poisoned, restart), _mm_andnot_pd (poisoned, state));
        }

        const auto y = _mm_add_pd (_mm_mul_pd (dry, x), wet);
        _mm_storel_pd (left + i, y);

        if (right != nullptr)
            _mm_storeh_pd (right + i, y);
    }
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
