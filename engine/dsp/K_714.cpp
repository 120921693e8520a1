#include "engine/dsp/K_714.h"
#include "engine/ControlIds.h"

#include <cmath>

namespace
{
    // The sine shaper's output for silence: where its DC tracker starts, so it begins settled.
    const float sineRestingValue = K_714::sineShapeRaw (0.0f);
}

float K_714::cubicShape (float x) noexcept
{
    float v = juce::jlimit (-1.0f, 1.0f, x);

    for (int i = 0; i < 3; ++i)
    {
        const float v2 = v * v;
        v = (float) ((1.0 - (double) v2 / 3.0) * (1.5 * (double) v));
    }

    return v * cubicShaperTrim;
}

float K_714::sineShapeRaw (float x) noexcept
{
    const float s1 = std::sin (x);
    const float s1p2 = s1 * s1, s1p4 = s1p2 * s1p2;
    const float s2 = std::sin (s1p4 * s1p4 + s1 - 0.1f);
    const float s2p2 = s2 * s2;
    const float s3 = std::sin (s2p2 * s2p2 + s2 - 0.1f);
    return s3 * s3 + s3 - 0.1f;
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

void K_714::processSample (double& x, int channel) noexcept
{
    if (pending.load (std::memory_order_relaxed))
        applyPending();

    if (! drivingNow || channel < 0 || channel > 1)
        return;

    const auto ch = (size_t) channel;
    const auto a = (float) amountRamps[ch].getNextValue();
    const auto in = (float) ((double) a * x);
    float shaped;

    if (shaperNow == sineShaper)
    {
        auto& tracker = dcTrackers[ch];
        const float e = sineShapeRaw (in);
        const double mean = tracker.process ((double) e);
        shaped = (float) ((double) e - mean) * sineShaperTrim;

        // A NaN or infinite input must not leave the tracker poisoned for ever.
        if (! std::isfinite (mean))
            tracker.setState ((double) sineRestingValue);
    }
    else
    {
        shaped = cubicShape (in);
    }

    x = (1.0 - (double) a) * x + (double) shaped;
}
