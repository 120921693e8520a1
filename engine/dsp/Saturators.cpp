/*
 * Combines K_714 elements into four saturators that work in place on the first two channels.
 * Setters turn a few control values into element amounts, corners and gains, and the process calls
 * pick these up when a block runs. Three of the classes send their block through runSeries, while
 * DifferenceSaturator runs two chains side by side and mixes them with the dry signal. Each
 * prepare sets the element amounts to 0, so the amounts must be set again afterwards. The corner
 * is remembered and reapplied.
 */
#include "engine/dsp/Saturators.h"

#include <algorithm>
#include <cmath>

namespace
{
    float decibelsToGainF (float dB) noexcept
    {
        // From -100 dB down the result is exactly 0, not 0.00001 or less.
        return dB <= -100.0f ? 0.0f : std::pow (10.0f, dB / 20.0f);
    }

    // Longest run handed to one drive call; it also sizes the stack buffers in
    // DifferenceSaturator::process.
    constexpr int chunk = K_714::Lanes::maxRun;

    // Every sample through first and then second; the same as running first over the block and
    // then second, because neither element looks at another sample.
    void runSeries (K_714& first, K_714& second, const juce::dsp::AudioBlock<double>& block) noexcept
    {
        const auto numSamples = (int) block.getNumSamples();
        // Channels past the second are not shaped here, though a gain the caller applies to the
        // block afterwards still reaches them.
        const auto numChannels = juce::jmin ((int) block.getNumChannels(), 2);

        if (numChannels == 0)
            return;

        auto* left = block.getChannelPointer (0);
        auto* right = numChannels == 2 ? block.getChannelPointer (1) : nullptr;
        // The lanes are opened once and handed back once per block, around all chunks, so they
        // carry on from one chunk to the next.
        auto a = first.beginLanes (right != nullptr);
        auto b = second.beginLanes (right != nullptr);

        for (int start = 0; start < numSamples; start += chunk)
        {
            const auto n = juce::jmin (chunk, numSamples - start);
            // Mono is passed on as a null right pointer, matching the flag given to beginLanes.
            auto* r = right != nullptr ? right + start : nullptr;
            a.drive (left + start, r, n);
            b.drive (left + start, r, n);
        }

        first.endLanes (a);
        second.endLanes (b);
    }
}

namespace
{
    /** A sine-shaped A and a cubic B, both at the corner, both silent until given an amount. */
    void prepareSineAndCubicPair (K_714& a, K_714& b, const juce::dsp::ProcessSpec& spec, float corner)
    {
        a.prepare (spec);
        b.prepare (spec);
        a.setShaperMode (K_714::sineShaper);
        b.setShaperMode (K_714::cubicShaper);
        a.setFilterFrequency (corner);
        b.setFilterFrequency (corner);
        a.setAmount (0.0f);
        b.setAmount (0.0f);
    }
}

//==============================================================================
VoicingSaturator::VoicingSaturator (stk::DSPContext& ctx)
    : saturatorA (ctx), saturatorB (ctx)
{
}

void VoicingSaturator::prepare (const juce::dsp::ProcessSpec& spec, float minimum)
{
    prepareSineAndCubicPair (saturatorA, saturatorB, spec, corner.load());
    // setVoicing scales against this minimum, so it has to be called after prepare; until then
    // both amounts stay 0.
    rangeMinimum.store (minimum);
}

void VoicingSaturator::reset() noexcept        { saturatorA.reset(); saturatorB.reset(); }

// Only stores the choice; the amounts and the gain change at the next setVoicing.
void VoicingSaturator::setMode (bool newMode) noexcept   { mode.store (newMode); }

void VoicingSaturator::setFilterFrequency (float fc) noexcept
{
    corner.store (fc);
    saturatorA.setFilterFrequency (fc);
    saturatorB.setFilterFrequency (fc);
}

void VoicingSaturator::setVoicing (float v) noexcept
{
    voicing.store (v);

    const float minimum = rangeMinimum.load();
    // t runs from 0 at the range minimum to 1 at Voicing 0. A minimum of 0 would divide by zero,
    // so t is then 1.
    const float t = minimum != 0.0f ? (v - minimum) / (0.0f - minimum) : 1.0f;
    const bool inputMode = mode.load();
    float a, b, gainDb;

    // Above 0 the values are constant and equal the formulas below at t = 1, so nothing jumps at
    // 0. With minimum -100 and v = -50, t is 0.5: input mode gives a = 0.0075, b = 0.1 and -0.9
    // dB, the other mode 0.0225, 0.385 and -3 dB.
    if (v > 0.0f)
    {
        a = inputMode ? 0.015f : 0.045f;
        b = inputMode ? 0.19f : 0.57f;
        gainDb = inputMode ? -1.7f : -4.2f;
    }
    else if (inputMode)
    {
        a = 0.015f * t;
        b = 0.01f + 0.18f * t;
        gainDb = -(0.1f + 1.6f * t);
    }
    else
    {
        a = 0.045f * t;
        b = 0.2f + 0.37f * t;
        gainDb = -(1.8f + 2.4f * t);
    }

    saturatorA.setAmount (a);
    saturatorB.setAmount (b);
    outputGain.store (gainDb);
}

void VoicingSaturator::processSamples (const juce::dsp::AudioBlock<double>& block, bool applyGain) noexcept
{
    // B runs before A. The shapers are not linear, so swapping them would change the result.
    runSeries (saturatorB, saturatorA, block);

    // The gain is read once, so it is constant within a block, and it scales every channel.
    if (applyGain)
        block.multiplyBy ((double) decibelsToGainF (outputGain.load()));
}

void VoicingSaturator::process (const juce::dsp::AudioBlock<double>& block) noexcept   { processSamples (block, true); }
// The AudioBlock refers to the buffer's own memory, so the result lands in the buffer without a
// copy.
void VoicingSaturator::process (juce::AudioBuffer<double>& buffer) noexcept            { processSamples (juce::dsp::AudioBlock<double> (buffer), true); }

//==============================================================================
DriveSaturatorPair::DriveSaturatorPair (stk::DSPContext& ctx)
    : saturatorA (ctx), saturatorB (ctx)
{
}

void DriveSaturatorPair::prepare (const juce::dsp::ProcessSpec& spec)
{
    for (auto* s : { &saturatorA, &saturatorB })
    {
        s->prepare (spec);
        s->setShaperMode (K_714::cubicShaper);
        s->setFilterFrequency (corner.load());
        s->setAmount (0.0f);
    }
}

void DriveSaturatorPair::reset() noexcept      { saturatorA.reset(); saturatorB.reset(); }

void DriveSaturatorPair::setAmount (float x) noexcept
{
    // A fills up first and B takes the excess: x = 0.6 gives 0.6 and 0, x = 1.4 gives 1 and 0.4.
    saturatorA.setAmount (juce::jmin (1.0f, x));
    saturatorB.setAmount (x > 1.0f ? x - 1.0f : 0.0f);
}

void DriveSaturatorPair::setFilterFrequency (float fc) noexcept
{
    corner.store (fc);
    saturatorA.setFilterFrequency (fc);
    saturatorB.setFilterFrequency (fc);
}

void DriveSaturatorPair::process (const juce::dsp::AudioBlock<double>& block) noexcept
{
    runSeries (saturatorA, saturatorB, block);
}

void DriveSaturatorPair::process (juce::AudioBuffer<double>& buffer) noexcept   { process (juce::dsp::AudioBlock<double> (buffer)); }

//==============================================================================
DifferenceSaturator::DifferenceSaturator (stk::DSPContext& ctx)
    : k1 (ctx), k2 (ctx), k3 (ctx), k4 (ctx)
{
}

void DifferenceSaturator::prepare (const juce::dsp::ProcessSpec& spec)
{
    for (auto* k : { &k1, &k2, &k3, &k4 })
    {
        k->prepare (spec);
        // k1 and k2 come first in their chains and are cubic; k3 and k4 follow them and are sine.
        k->setShaperMode (k == &k1 || k == &k2 ? K_714::cubicShaper : K_714::sineShaper);
        k->setFilterFrequency (corner.load());
        k->setAmount (0.0f);
    }
}

void DifferenceSaturator::reset() noexcept
{
    for (auto* k : { &k1, &k2, &k3, &k4 })
        k->reset();
}

void DifferenceSaturator::setDrive (float n, float b, float c) noexcept
{
    // With n = 0 both chains get equal amounts and the gain is 1. With n = 1, b = 0.1 and c = 0.05
    // the softer chain keeps 0.1 and 0.05, the harder one gets 0.32 and 0.27, and the gain is
    // about 0.75.
    outputGain.store (decibelsToGainF (-2.5f * n));
    k1.setAmount (b);
    k3.setAmount (c);
    k2.setAmount (b + 0.22f * n);
    k4.setAmount (c + 0.22f * n);
}

void DifferenceSaturator::setFilterFrequency (float fc) noexcept
{
    corner.store (fc);

    for (auto* k : { &k1, &k2, &k3, &k4 })
        k->setFilterFrequency (fc);
}

void DifferenceSaturator::process (const juce::dsp::AudioBlock<double>& block) noexcept
{
    const auto numChannels = (int) block.getNumChannels();
    const auto numSamples = (int) block.getNumSamples();
    const auto gain = (double) outputGain.load();

    // Channels past the second have no lanes, so both chains count as pass-through. The sum is the
    // formula below with harder and soft equal to the sample, which leaves just the gain for
    // finite input.
    for (int ch = 2; ch < numChannels; ++ch)
    {
        auto* data = block.getChannelPointer ((size_t) ch);

        for (int i = 0; i < numSamples; ++i)
            data[i] = (data[i] - data[i] + data[i]) * gain;
    }

    if (numChannels == 0)
        return;

    // An element that does not drive passes its sample unchanged. The softer chain runs on a copy,
    // a chunk at a time, each element over the whole chunk (see runSeries).
    const bool stereo = numChannels >= 2;
    auto* left = block.getChannelPointer (0);
    auto* right = stereo ? block.getChannelPointer (1) : nullptr;
    auto l1 = k1.beginLanes (stereo), l2 = k2.beginLanes (stereo), l3 = k3.beginLanes (stereo), l4 = k4.beginLanes (stereo);
    const auto g = _mm_set1_pd (gain);
    // In mono the second row of each array is never filled, which is why the loads below choose
    // 0.0 instead of reading it.
    alignas (16) double dry[2][chunk], softer[2][chunk];

    for (int start = 0; start < numSamples; start += chunk)
    {
        const auto n = juce::jmin (chunk, numSamples - start);
        auto* l = left + start;
        auto* r = stereo ? right + start : nullptr;

        // The harder chain overwrites the block in place, so the dry signal and the softer chain's
        // input must be copied first.
        std::copy (l, l + n, dry[0]);
        std::copy (l, l + n, softer[0]);

        if (stereo)
        {
            std::copy (r, r + n, dry[1]);
            std::copy (r, r + n, softer[1]);
        }

        auto* sr = stereo ? softer[1] : nullptr;
        // Cubic before sine in both chains: k2 then k4 on the block, k1 then k3 on the copy.
        l2.drive (l, r, n);
        l4.drive (l, r, n);
        l1.drive (softer[0], sr, n);
        l3.drive (softer[0], sr, n);

        for (int i = 0; i < n; ++i)
        {
            const auto x = _mm_set_pd (stereo ? dry[1][i] : 0.0, dry[0][i]);
            const auto harder = _mm_set_pd (stereo ? r[i] : 0.0, l[i]);
            const auto soft = _mm_set_pd (stereo ? softer[1][i] : 0.0, softer[0][i]);
            // Subtracting before adding x makes equal chains cancel to exactly 0, so x is left
            // without rounding error.
            const auto y = _mm_mul_pd (_mm_add_pd (_mm_sub_pd (harder, soft), x), g);
            _mm_storel_pd (l + i, y);

            if (stereo)
                _mm_storeh_pd (r + i, y);
        }
    }

    // Each lane set goes back to the element that opened it.
    k1.endLanes (l1);
    k2.endLanes (l2);
    k3.endLanes (l3);
    k4.endLanes (l4);
}

void DifferenceSaturator::process (juce::AudioBuffer<double>& buffer) noexcept   { process (juce::dsp::AudioBlock<double> (buffer)); }

//==============================================================================
TrimmedSaturatorPair::TrimmedSaturatorPair (stk::DSPContext& ctx)
    : saturatorA (ctx), saturatorB (ctx)
{
}

void TrimmedSaturatorPair::prepare (const juce::dsp::ProcessSpec& spec)
{
    prepareSineAndCubicPair (saturatorA, saturatorB, spec, corner.load());
}

void TrimmedSaturatorPair::reset() noexcept    { saturatorA.reset(); saturatorB.reset(); }

void TrimmedSaturatorPair::setAmounts (float amountA, float amountB) noexcept
{
    saturatorA.setAmount (amountA);
    saturatorB.setAmount (amountB);
}

void TrimmedSaturatorPair::setFilterFrequency (float fc) noexcept
{
    corner.store (fc);
    saturatorA.setFilterFrequency (fc);
    saturatorB.setFilterFrequency (fc);
}

float TrimmedSaturatorPair::getTrimGain() const noexcept   { return std::pow (10.0f, trim / 20.0f); }

void TrimmedSaturatorPair::processSamples (const juce::dsp::AudioBlock<double>& block, bool applyTrim) noexcept
{
    // Same order as VoicingSaturator: the cubic B first, then the sine A.
    runSeries (saturatorB, saturatorA, block);

    if (applyTrim)
        block.multiplyBy ((double) getTrimGain());
}

void TrimmedSaturatorPair::process (const juce::dsp::AudioBlock<double>& block) noexcept   { processSamples (block, true); }
void TrimmedSaturatorPair::process (juce::AudioBuffer<double>& buffer) noexcept            { processSamples (juce::dsp::AudioBlock<double> (buffer), true); }
