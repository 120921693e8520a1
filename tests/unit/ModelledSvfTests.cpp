/*
 * Checks ModelledSvf by running impulses, silence and non-finite samples through process and
 * comparing the output, or the filter's getters, with worked values. makeSvf sets form, cutoff and
 * Q before prepare and the gain after it; the drift and ramp tests build their own filters because
 * they need a tolerance or the ramped gain. A filter keeps its state between calls to process, so
 * separate cases use new filters, while the ramp and non-finite tests reuse one on purpose. Drift
 * is triggered by calling timerCallback directly, so no test waits for a timer.
 */
#include "engine/dsp/ModelledSvf.h"
#include "support/DspTestTools.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr double fs = 48000.0;

    // A filter as the measuring chain runs it: the stepped gain, no drift.
    std::unique_ptr<ModelledSvf<double>> makeSvf (int form, double fc, double q, double gain, double rate = fs, int channels = 1)
    {
        auto svf = std::make_unique<ModelledSvf<double>> ("test");
        svf->setOutputForm (form);
        svf->setCutoffFrequency (fc);
        svf->setQ (q);
        svf->prepare (dsptest::makeSpec (rate, 512, channels));
        svf->setGain (gain);
        return svf;
    }
}

TEST (ModelledSvf, OutputFormsAtTheirFrequencies)
{
    // At the cutoff the low-, high- and band-pass outputs are Q; the shelves add 2 x gain at their
    // far end (Q 0.5); the bell adds the gain at the cutoff, a third of it when cutting.
    struct Case { const char* what; int form; double fc, q, gain, frequency, expected; };
    // The shelves give 1 + 2 * gain at their far end: 3 for a gain of 1, and 0 for -0.5. The bell
    // gives 1 + 1.377 = 2.377 when boosting but 1 - 0.459 = 0.541 when cutting. In the low-pass
    // the gain is a plain factor, so 2 at DC.
    const Case cases[] = {
        { "low-pass at fc",   0, 1000.0, 0.7071, 1.0, 1000.0, 0.7071 },
        { "low-pass at DC",   0, 1000.0, 0.7071, 2.0, 0.0, 2.0 },
        { "high-pass at fc",  1, 1000.0, 0.7071, 1.0, 1000.0, 0.7071 },
        { "high-pass at Nyquist", 1, 1000.0, 0.575, 1.0, fs / 2, 1.0 },
        { "band-pass at fc",  4, 1000.0, 2.0, 1.0, 1000.0, 2.0 },
        { "low shelf boost at DC",    2, 100.0, 0.5, 1.0, 0.0, 3.0 },
        { "low shelf far above",      2, 100.0, 0.5, 1.0, fs / 2, 1.0 },
        { "low shelf -0.5 at DC",     2, 100.0, 0.5, -0.5, 0.0, 0.0 },
        { "high shelf boost at Nyquist", 3, 10000.0, 0.5, 1.0, fs / 2, 3.0 },
        { "high shelf at DC",         3, 10000.0, 0.5, 1.0, 0.0, 1.0 },
        { "bell boost at fc", 5, 1000.0, 1.41, 1.377, 1000.0, 2.377 },
        { "bell cut at fc",   5, 1000.0, 1.41, -1.377, 1000.0, 1.0 - 1.377 / 3.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto svf = makeSvf (c.form, c.fc, c.q, c.gain);
        // The response must have died away within this length, or the cut-off tail would falsify
        // the value read, above all at DC.
        const auto h = dsptest::impulseResponse ([&] (auto& b) { svf->process (b); }, 1, 32768)[0];
        EXPECT_NEAR (std::abs (dsptest::responseAt (h, c.frequency, fs)), c.expected, 1.0e-3);
    }
}

TEST (ModelledSvf, ShelfWithoutGainPassesTheSignalUnchanged)
{
    // These forms add their filtered part to the input, so zero gain must return the impulse
    // exactly, hence no tolerance.
    for (int form : { 2, 3, 5 })
    {
        auto svf = makeSvf (form, 300.0, 0.5, 0.0);
        const auto h = dsptest::impulseResponse ([&] (auto& b) { svf->process (b); }, 1, 256)[0];

        for (size_t n = 0; n < h.size(); ++n)
            ASSERT_EQ (h[n], n == 0 ? 1.0 : 0.0);
    }
}

TEST (ModelledSvf, CutoffStaysBelowNyquistAtLowRates)
{
    // HS Freq reaches 18 kHz: without a limit the filter would blow up at rates up to about 36 kHz.
    for (double rate : { 22050.0, 32000.0, 36000.0, 44100.0 })
    {
        SCOPED_TRACE (rate);
        auto svf = makeSvf (3, 18000.0, 0.5, 1.0, rate);
        const auto h = dsptest::impulseResponse ([&] (auto& b) { svf->process (b); }, 1, 8192)[0];

        for (double v : h)
            ASSERT_TRUE (std::isfinite (v));

        // An unstable filter can still be finite after 8192 samples, so the tail must also have
        // decayed.
        EXPECT_LT (std::abs (h.back()), 1.0e-9);
        // The cutoff is held to 0.476 of the rate, because the tangent runs to infinity at half of
        // it and turns negative beyond. That gives 15232 Hz at 32000, while at 44100 the limit of
        // 20991.6 leaves 18000 alone.
        EXPECT_NEAR (svf->getG(), std::tan (juce::MathConstants<double>::pi * juce::jmin (18000.0, 0.476 * rate) / rate), 1.0e-12);
    }
}

TEST (ModelledSvf, DriftDrawsStayInsideTheTolerance)
{
    dsptest::ScopedDriftSeam seam;
    struct Case { double tolerance; double nominal; };
    // The tolerance is a percentage and draws only go upwards: 1.6 on 1.377 allows values from
    // 1.377 to just below 1.399.
    const Case cases[] = { { 0.0, 1.377 }, { 1.6, 1.377 }, { 0.1, 1.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tolerance);
        ModelledSvf<double> svf ("TXTR");
        svf.setTolerance (c.tolerance);
        svf.setGain (c.nominal);
        double lowest = 1.0e9, highest = 0.0;

        for (int i = 0; i < 5000; ++i)
        {
            svf.timerCallback (ModelledSvf<double>::driftTimerId);

            for (double g : { svf.getSteppedGain(), svf.getRampedGainTarget() })
            {
                lowest = std::min (lowest, g);
                highest = std::max (highest, g);
            }
        }

        EXPECT_GE (lowest, c.nominal);
        // With zero tolerance the highest draw equals the nominal gain, so the tiny allowance is
        // needed for the strict comparison to hold.
        EXPECT_LT (highest, c.nominal * (1.0 + c.tolerance / 100.0) + (c.tolerance == 0.0 ? 1.0e-15 : 0.0));

        if (c.tolerance > 0.0)
        {
            // Catches draws that stay in bounds only because their spread is too narrow.
            EXPECT_GT (highest, c.nominal * (1.0 + 0.95 * c.tolerance / 100.0));
        }

        const auto stepped = svf.getSteppedGain();
        svf.timerCallback (ModelledSvf<double>::driftTimerId + 1);   // another timer: nothing
        EXPECT_EQ (svf.getSteppedGain(), stepped);
    }
}

TEST (ModelledSvf, RampedGainGlidesInOverItsFirst11025Samples)
{
    // The ramp moves once per processed sample of every channel, so stereo takes half the frames.
    for (int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        ModelledSvf<double> svf ("lowShelf");
        svf.setOutputForm (2);
        svf.setRampedGainEnabled (true);
        svf.prepare (dsptest::makeSpec (44100.0, 512, channels));
        svf.setGain (1.0);
        EXPECT_EQ (svf.getSteppedGain(), 1.0);     // at once

        juce::AudioBuffer<double> b (channels, 5000 / channels);
        b.clear();
        svf.process (b);
        // One channel of 5000 frames or two of 2500 are both 5000 ramp steps, so about 0.4535
        // either way.
        EXPECT_NEAR (svf.getCurrentRampedGain(), 5000.0 / 11025.0, 1.0e-9);

        // The extra frame brings the total to 11026 samples for mono and stereo alike, one past
        // the ramp's end, so the gain must have stopped at exactly 1.
        b.setSize (channels, 6025 / channels + 1, false, false, true);
        b.clear();
        svf.process (b);
        EXPECT_EQ (svf.getCurrentRampedGain(), 1.0);
    }
}

TEST (ModelledSvf, NonFiniteInputDoesNotPoisonLaterBlocks)
{
    auto svf = makeSvf (5, 18.0, 1.41, 1.377, 44100.0, 2);
    juce::AudioBuffer<double> b (2, 64);
    b.clear();
    b.setSample (0, 3, std::numeric_limits<double>::quiet_NaN());
    b.setSample (1, 5, -std::numeric_limits<double>::infinity());
    svf->process (b);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            b.setSample (ch, i, 0.5);

    // The same filter goes on without a reset, so it must have recovered by itself in both
    // channels; the first block's output is not judged.
    svf->process (b);
    EXPECT_TRUE (dsptest::allFinite (b));
}
