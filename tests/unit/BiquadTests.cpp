/*
 * Checks DualBiquad from the outside: a test tunes a filter, sends an impulse or a block through
 * it, and compares the gain at chosen frequencies, or the working values, with figures worked out
 * separately. The response tests mostly build their filter through makeFilter and read it through
 * responseOf, which gives one impulse response per channel. Ramps are off there, so the first
 * block already runs at the target settings; the ramp tests prepare their own filter and watch the
 * working values from block to block. Gains go in as linear factors and are compared in decibels.
 */
#include "engine/dsp/DualBiquad.h"
#include "support/DspTestTools.h"

#include <gtest/gtest.h>

#include <cmath>

using dsptest::gainDbAt;

namespace
{
    // A filter tuned with ramps off, as the measuring chain runs it.
    std::unique_ptr<DualBiquad> makeFilter (int kind, double rate, float f, float q, float gain, bool cascade = false)
    {
        // Both channels get the same frequency, Q and gain; a test that wants the sides to differ
        // sets them again on the returned filter.
        auto filter = std::make_unique<DualBiquad> (kind);
        filter->prepare (dsptest::makeSpec (rate));
        filter->setRampsEnabled (false);
        filter->setCascade (cascade);
        filter->setFrequency (f, f);
        filter->setQ (q, q);
        filter->setGain (gain, gain);
        return filter;
    }

    dsptest::Response responseOf (DualBiquad& filter, int channels = 1, int length = 16384)
    {
        // The length decides how much of the decay is captured: 16384 samples are about 0.34 s at
        // 48 kHz. A response cut off before it has died away would shift the gains read from it,
        // most of all at low frequencies.
        return dsptest::impulseResponse ([&] (auto& b) { filter.process (b); }, channels, length);
    }

    // About 6.02 dB. A linear gain of 0.5 is the negative of this, and a cascaded filter at gain 2
    // reaches twice it, 12.04 dB.
    const double gain2Db = 20.0 * std::log10 (2.0);

    // The second-order Butterworth prototype at a frequency warped as the bilinear transform warps it.
    double butterworthDb (double f, double fc, double fs, bool highPass)
    {
        const double pi = juce::MathConstants<double>::pi;
        // The ratio of the two tangents is 1 at the corner, which gives -3.01 dB there at any
        // sample rate. For 10000 Hz over a 1000 Hz corner at 48 kHz it is 0.7673 / 0.0655 = 11.71,
        // so the result is -42.7 dB, where the unwarped ratio of 10 would give -40 dB.
        auto omega = std::tan (pi * f / fs) / std::tan (pi * fc / fs);
        // A high-pass is the low-pass mirrored about its corner, so inverting the ratio is enough.
        if (highPass)  omega = 1.0 / omega;
        return -10.0 * std::log10 (1.0 + std::pow (omega, 4.0));
    }
}

TEST (DualBiquad, ShapesOfEveryKindAtTheirFrequencies)
{
    struct Point { double frequency, dB; };
    struct Case { const char* what; int kind; float f, q, gain; bool cascade; std::vector<Point> points; };

    const double fs = 48000.0;
    // The low-pass and high-pass rows need Q = 1/sqrt(2), because butterworthDb holds for that Q
    // alone. The points far from a bell's centre expect 0 dB: a bell must leave the rest of the
    // spectrum as it was.
    const Case cases[] = {
        { "low-pass",  DualBiquad::lowPass,  1000.0f, 0.70710678f, 1.0f, false, { { 1000, -3.0103 }, { 20, 0.0 }, { 10000, butterworthDb (10000, 1000, fs, false) } } },
        { "high-pass", DualBiquad::highPass, 1000.0f, 0.70710678f, 1.0f, false, { { 1000, -3.0103 }, { 20000, 0.0 }, { 100, butterworthDb (100, 1000, fs, true) } } },
        { "peak +6",   DualBiquad::peak,     1000.0f, 1.0f, 2.0f,  false, { { 1000, gain2Db }, { 20, 0.0 }, { 20000, 0.0 } } },
        { "peak -6",   DualBiquad::peak,     1000.0f, 1.0f, 0.5f,  false, { { 1000, -gain2Db }, { 20, 0.0 } } },
        { "nyquist peak +6",  DualBiquad::nyquistPeak, 1000.0f, 1.0f, 2.0f, false, { { 1000, gain2Db }, { 20, 0.0 } } },
        { "nyquist peak cascaded", DualBiquad::nyquistPeak, 1000.0f, 1.0f, 2.0f, true, { { 1000, 2.0 * gain2Db }, { 20, 0.0 } } },
        { "nyquist peak -6 at 15k", DualBiquad::nyquistPeak, 15000.0f, 2.0f, 0.5f, false, { { 15000, -gain2Db } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto filter = makeFilter (c.kind, fs, c.f, c.q, c.gain, c.cascade);
        const auto h = responseOf (*filter)[0];

        for (const auto& p : c.points)
        {
            SCOPED_TRACE (p.frequency);
            EXPECT_NEAR (gainDbAt (h, p.frequency, fs), p.dB, 0.02);
        }
    }
}

TEST (DualBiquad, NyquistPeakHitsHalfItsGainAtTheLowerBandEdge)
{
    // Bandwidth gain sqrt(G): at the lower band edge w1 the bell is at half its decibel gain.
    const double fs = 44100.0, f = 2000.0, q = 1.5;
    auto filter = makeFilter (DualBiquad::nyquistPeak, fs, (float) f, (float) q, 4.0f);
    const auto h = responseOf (*filter)[0];

    const double w0 = juce::MathConstants<double>::twoPi * f / fs, dw = w0 / q;
    // The band edges satisfy w1 * w2 = w0 * w0 and w2 - w1 = dw; this is the positive root for w1,
    // written without subtracting two close numbers. Here w0 = 0.2850 and dw = 0.1900 give w1 =
    // 0.2054, which is about 1441 Hz. The gain of 4 is 12.04 dB, so 6.02 dB is expected there.
    const double w1 = 2.0 * w0 * w0 / (std::sqrt (4.0 * w0 * w0 + dw * dw) + dw);
    EXPECT_NEAR (gainDbAt (h, w1 * fs / juce::MathConstants<double>::twoPi, fs), 20.0 * std::log10 (2.0), 0.02);
}

TEST (DualBiquad, FrequencyLimitsBelowNyquist)
{
    struct Case { int kind; float f; double expected; };
    // Each requested frequency lies above Nyquist, 22050 Hz, so the expected value is the filter's
    // own upper limit. That limit depends on the kind: 0.476 of the rate for peak and low-pass,
    // the rate divided by 2.125 for the Nyquist peak.
    const Case cases[] = {
        { DualBiquad::peak,        30000.0f, (double) (float) (0.476 * 44100.0) },   // 20991.6 Hz
        { DualBiquad::nyquistPeak, 25000.0f, 44100.0 / 2.125 },                       // 20752.9 Hz
        { DualBiquad::lowPass,     30000.0f, (double) (float) (0.476 * 44100.0) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        auto filter = makeFilter (c.kind, 44100.0, c.f, 1.0f, 2.0f);
        const auto h = responseOf (*filter)[0];
        EXPECT_NEAR (filter->getEffectiveFrequency (0), c.expected, 0.01);

        // The bell must really sit at the limited frequency, not just report it. A low-pass has no
        // bell whose top could be measured this way.
        if (c.kind != DualBiquad::lowPass)
        {
            EXPECT_NEAR (gainDbAt (h, c.expected, 44100.0), gain2Db, 0.02);
        }

        for (double v : h)
            ASSERT_TRUE (std::isfinite (v));
    }
}

TEST (DualBiquad, SetterRulesForZeroAndNegativeValues)
{
    DualBiquad filter (DualBiquad::peak);
    filter.prepare (dsptest::makeSpec (44100.0));
    filter.setRampsEnabled (false);
    filter.setFrequency (0.0f, 0.0f);
    // A right-hand value that is zero or negative makes the right channel take the left one's: -1
    // is expected to end as gain 2, and the Q of 0 below as 0.5. A frequency of 0 on both sides
    // ends at 5 Hz.
    filter.setGain (2.0f, -1.0f);
    filter.setQ (0.5f, 0.0f);
    juce::AudioBuffer<double> b (2, 16);
    b.clear();
    filter.process (b);

    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (filter.getWorkingFrequency (ch), 5.0f);
        EXPECT_EQ (filter.getWorkingGain (ch), 2.0f);
        EXPECT_EQ (filter.getWorkingQ (ch), 0.5f);
    }
}

TEST (DualBiquad, UnityNyquistPeakPassesTheSignalUnchanged)
{
    auto filter = makeFilter (DualBiquad::nyquistPeak, 44100.0, 3000.0f, 0.7f, 1.0f, true);
    const auto h = responseOf (*filter, 2, 64);

    // The comparison is exact on purpose: at gain 1 even the cascaded filter must return the
    // impulse bit for bit, so a rounding error of one last place fails here.
    for (const auto& channel : h)
        for (size_t n = 0; n < channel.size(); ++n)
            EXPECT_EQ (channel[n], n == 0 ? 1.0 : 0.0);
}

TEST (DualBiquad, LeftAndRightRunTheirOwnSettings)
{
    for (int kind : { (int) DualBiquad::peak, (int) DualBiquad::nyquistPeak })
    {
        SCOPED_TRACE (kind);
        auto filter = makeFilter (kind, 44100.0, 1000.0f, 1.0f, 1.0f);
        // These calls replace the common settings from makeFilter, so that each side has its own
        // centre and the opposite gain: +6.02 dB at 1000 Hz on the left, -6.02 dB at 4000 Hz on
        // the right.
        filter->setFrequency (1000.0f, 4000.0f);
        filter->setGain (2.0f, 0.5f);
        const auto h = responseOf (*filter, 2);
        EXPECT_NEAR (gainDbAt (h[0], 1000.0, 44100.0), gain2Db, 0.02);
        EXPECT_NEAR (gainDbAt (h[1], 4000.0, 44100.0), -gain2Db, 0.02);
    }
}

TEST (DualBiquad, MonoBufferRunsChannelZeroOnly)
{
    auto filter = makeFilter (DualBiquad::nyquistPeak, 44100.0, 1000.0f, 1.0f, 2.0f, true);
    // The buffer has a single channel, so the filter must go by the buffer's channel count and not
    // by its own two sides. The doubled gain shows that the cascade still runs in full on channel
    // 0.
    const auto h = responseOf (*filter, 1);
    EXPECT_NEAR (gainDbAt (h[0], 1000.0, 44100.0), 2.0 * gain2Db, 0.02);
}

TEST (DualBiquad, RampsCompleteAfterTheStatedNumberOfBlocks)
{
    // The working gain moves (rate x 0.1 ms) steps per block, at least one, over floor(rate x 1 ms).
    struct Case { double rate; int blocksToTarget; };
    const Case cases[] = {
        { 44100.0, 11 },   // 44 steps of 4
        { 48000.0, 12 },   // 48 steps of 4
        { 96000.0, 11 },   // 96 steps of 9
        { 8000.0,   8 },   // 8 steps of 1: a rate below 10 kHz still completes
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        DualBiquad filter (DualBiquad::peak);
        filter.prepare (dsptest::makeSpec (c.rate, 64));
        filter.setFrequency (1000.0f, 1000.0f);
        filter.setQ (1.0f, 1.0f);
        filter.setGain (1.0f, 1.0f);

        juce::AudioBuffer<double> b (2, 64);
        b.clear();
        // Twenty blocks are more than the longest ramp in the table, 12, so the measured ramp
        // starts from rest at exactly 1.
        for (int i = 0; i < 20; ++i)  filter.process (b);
        ASSERT_EQ (filter.getWorkingGain (0), 1.0f);

        filter.setGain (2.0f, 2.0f);
        int blocks = 0;

        // The limit of 100 ends the loop if the ramp never lands on its target; the count then
        // fails the check below.
        while (filter.getWorkingGain (0) != 2.0f && blocks < 100)
        {
            filter.process (b);
            ++blocks;
            // The last step may be a partial one. At 96 kHz ten blocks cover 90 of 96 steps, and
            // the eleventh must stop at the target instead of going on to 99.
            EXPECT_LE (filter.getWorkingGain (0), 2.0f);
        }

        EXPECT_EQ (blocks, c.blocksToTarget);
        EXPECT_EQ (filter.getWorkingGain (1), 2.0f);

        if (c.rate == 44100.0)
        {
            // After the first block the working gain has moved 4 of 44 steps.
            filter.setGain (1.0f, 1.0f);
            filter.process (b);
            EXPECT_NEAR (filter.getWorkingGain (0), 2.0f - 4.0f / 44.0f, 1.0e-5);
        }
    }
}

TEST (DualBiquad, TurningRampsOffSnapsToTheTargets)
{
    // The measuring chain turns ramps off after preparing: a setting already on its way must land
    // at once, or the measured curve shows the filter where its ramp stood.
    DualBiquad filter (DualBiquad::lowPass);
    filter.prepare (dsptest::makeSpec (96000.0, 512, 1));
    filter.setQ (0.728f, 0.728f);
    filter.setFrequency (44874.35f, 44874.35f);

    juce::AudioBuffer<double> b (1, 512);
    b.clear();
    filter.process (b);   // ramp under way
    // Without this the test could pass on a ramp that had already finished, and would show nothing
    // about the snap.
    ASSERT_LT (filter.getWorkingFrequency (0), 44874.35f);

    filter.setRampsEnabled (false);
    const auto h = responseOf (filter, 1, 8192);
    EXPECT_EQ (filter.getWorkingFrequency (0), 44874.35f);
    // 10 kHz lies far below the corner, so it passes at nearly 0 dB; a corner still on its way up
    // would show as a loss here.
    EXPECT_NEAR (gainDbAt (h[0], 10000.0, 96000.0), 0.0, 0.1);
}

TEST (DualBiquad, NonFiniteInputDoesNotPoisonLaterBlocks)
{
    for (int kind : { 0, 1, 2, 3 })
    {
        SCOPED_TRACE (kind);
        auto filter = makeFilter (kind, 44100.0, 1000.0f, 1.0f, 2.0f, true);
        juce::AudioBuffer<double> b (2, 64);
        b.clear();
        // A recursive filter feeds its output back, so one such sample can stay in its state for
        // good. Each channel gets a different kind of bad value, and what the first block gives
        // out is not judged.
        b.setSample (0, 10, std::numeric_limits<double>::quiet_NaN());
        b.setSample (1, 20, std::numeric_limits<double>::infinity());
        filter->process (b);

        // The filter works in place, so the buffer still holds the first block's output.
        // Overwriting every sample means that a non-finite value found afterwards can only come
        // from the filter's state.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                b.setSample (ch, i, std::sin (0.1 * i));

        filter->process (b);
        EXPECT_TRUE (dsptest::allFinite (b));
    }
}
