#include "engine/dsp/K_714.h"
#include "engine/ControlIds.h"

#include <cmath>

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

void K_714::processChannel (double* samples, int numSamples, int channel) noexcept
{
    if (! beginBlock() || channel < 0 || channel > 1)
        return;

    const auto ch = (size_t) channel;

    if (shaperNow == sineShaper)
        for (int i = 0; i < numSamples; ++i)
            samples[i] = driveSine (samples[i], ch);
    else
        for (int i = 0; i < numSamples; ++i)
            samples[i] = driveCubic (samples[i], ch);
}

void K_714::processStereo (double* left, double* right, int numSamples) noexcept
{
    if (! beginBlock())
        return;

    if (shaperNow == sineShaper)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = driveSine (left[i], 0);
            right[i] = driveSine (right[i], 1);
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = driveCubic (left[i], 0);
            right[i] = driveCubic (right[i], 1);
        }
    }
}
