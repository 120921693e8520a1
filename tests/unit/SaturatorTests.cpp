/*
 * Pins down the saturation stages from the inside out: first the shaping curves, then one element
 * with its gliding amount and its tracker, then the pairs and stages built from it. Amounts are
 * set and read back, or sines are sent through and compared with values known in closed form.
 * Where two paths or two instances should do the same work, the samples have to be equal to the
 * bit. An element is prepared before its amount is set, because prepare silences it until then.
 */
#include "engine/ControlIds.h"
#include "engine/dsp/TransformerStages.h"
#include "support/DspTestTools.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr double fs = 44100.0;

    // The offset is the number of samples already played, so passing block * 512 continues the
    // phase from one block to the next without a jump.
    void fillSine (juce::AudioBuffer<double>& b, double amplitude, double frequency, int offset)
    {
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (ch, i, amplitude * std::sin (juce::MathConstants<double>::twoPi * frequency * (offset + i) / fs));
    }

    double run (K_714& k, double x, int channel = 0)
    {
        k.processSample (x, channel);
        return x;
    }
}

// One pass of 1.5 v (1 - v^2 / 3) maps 1 to 1.5 x 2 / 3 = 1, so three passes leave full scale at 1
// and just the trim remains. Inputs beyond the range, such as 100 or -7, are held there.
TEST (K_714, CubicShaperTable)
{
    struct Case { float x, expected; };
    const Case cases[] = {
        { 1.0f, cubicShaperTrim }, { 2.0f, cubicShaperTrim }, { 100.0f, cubicShaperTrim },
        { -1.0f, -cubicShaperTrim }, { -7.0f, -cubicShaperTrim }, { 0.0f, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (K_714::cubicShape (c.x), c.expected);

    for (float x : { 0.01f, 0.2f, 0.5f, 0.9f })
        EXPECT_EQ (K_714::cubicShape (-x), -K_714::cubicShape (x));

    // Three passes of 1.5 v (1 - v^2 / 3): small signals gain 1.5^3.
    EXPECT_NEAR (K_714::cubicShape (1.0e-4f) / 1.0e-4f, 3.375f * cubicShaperTrim, 1.0e-4);
    EXPECT_NEAR (cubicShaperTrim, 0.63095737f, 1.0e-7);
    EXPECT_NEAR (sineShaperTrim, 1.5848932f, 1.0e-6);
    // The sine curve does not pass through zero: zero input leads to s3 = -0.1984, and s3^2 + s3 -
    // 0.1 gives -0.2590.
    EXPECT_NEAR (K_714::sineShapeRaw (0.0f), -0.2590427f, 1.0e-6);
}

// An undriven element must return its input bit for bit, even in sine mode, whose curve is not
// zero at zero. An amount of 0.00005 counts as no drive.
TEST (K_714, PassesTheSignalUntilItDrives)
{
    stk::DSPContext context;
    struct Case { const char* what; int mode; float amount; bool setAmount; };
    const Case cases[] = {
        { "never set, cubic", K_714::cubicShaper, 0.0f, false },
        { "never set, sine",  K_714::sineShaper,  0.0f, false },
        { "below the threshold, cubic", K_714::cubicShaper, 0.00005f, true },
        { "zero, cubic", K_714::cubicShaper, 0.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        K_714 k (context);
        k.prepare (dsptest::makeSpec (fs));
        k.setShaperMode (c.mode);
        if (c.setAmount)  k.setAmount (c.amount);

        for (double x : { 0.3, -0.9, 1.7, 0.0 })
            for (int ch : { 0, 1 })
                EXPECT_EQ (run (k, x, ch), x);
    }

    // Preparation silences an element that was driving until its amount is set again.
    K_714 k (context);
    k.setAmount (0.5f);
    k.prepare (dsptest::makeSpec (fs));
    EXPECT_EQ (run (k, 0.4), 0.4);
    // prepare drops the drive but keeps the stored amount, so getAmount does not tell whether the
    // element is driving.
    EXPECT_EQ (k.getAmount(), 0.5f);
}

TEST (K_714, FullAmountGivesTheShapedSignalAlone)
{
    stk::DSPContext context;
    K_714 k (context);
    k.prepare (dsptest::makeSpec (fs));
    k.setAmount (3.0f);
    EXPECT_EQ (k.getAmount(), 1.0f);

    // The amount glides over 50 ms on each channel.
    for (int i = 0; i < 2205; ++i)
    {
        run (k, 0.0, 0);
        run (k, 0.0, 1);
    }

    // 2205 samples are 0.05 s at 44100 Hz, so both glides have ended and (1 - a) x + shaper (a x)
    // has become shaper (x) alone. The shaper works on a float, hence the cast.
    for (double x : { 0.05, 0.5, -0.8, 3.0 })
        for (int ch : { 0, 1 })
            EXPECT_DOUBLE_EQ (run (k, x, ch), (double) K_714::cubicShape ((float) x));

    EXPECT_EQ (run (k, 0.5, 2), 0.5);   // a third channel passes
}

// The tracker has to remove the constant part of the output. Two seconds go well beyond the 50 ms
// glide of the amount, so the last value shows the tracker and not the glide.
TEST (K_714, SineShaperSettlesTowardsZeroForAConstantInput)
{
    stk::DSPContext context;
    K_714 k (context);
    k.prepare (dsptest::makeSpec (fs));
    k.setShaperMode (K_714::sineShaper);
    k.setFilterFrequency (25.0f);
    k.setAmount (1.0f);

    const double first = run (k, 0.3);
    double last = 0.0;

    for (int i = 0; i < (int) fs * 2; ++i)
        last = run (k, 0.3);

    EXPECT_GT (std::abs (first), 1.0e-3);
    EXPECT_LT (std::abs (last), 1.0e-4);

    // A NaN sample leaves the tracker usable.
    run (k, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE (std::isfinite (run (k, 0.3)));
}

// Amounts and gain run linearly from Voicing -100 to 0 and stay put above 0. In the true mode -50
// lies halfway, so b is (0.01 + 0.19) / 2 = 0.1 and the gain (-0.1 - 1.7) / 2 = -0.9 dB.
TEST (VoicingSaturator, AmountsAndGainFollowTheVoicing)
{
    stk::DSPContext context;
    struct Case { bool mode; float v; float a, b, gainDb; };
    const Case cases[] = {
        { true, -100.0f, 0.0f, 0.01f, -0.1f },
        { true, -50.0f, 0.0075f, 0.1f, -0.9f },
        { true, 0.0f, 0.015f, 0.19f, -1.7f },
        { true, 50.0f, 0.015f, 0.19f, -1.7f },
        { false, -100.0f, 0.0f, 0.2f, -1.8f },
        { false, -50.0f, 0.0225f, 0.385f, -3.0f },
        { false, 0.0f, 0.045f, 0.57f, -4.2f },
        { false, 100.0f, 0.045f, 0.57f, -4.2f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.mode) + " " + std::to_string (c.v));
        VoicingSaturator s (context);
        s.prepare (dsptest::makeSpec (fs), -100.0f);
        s.setMode (c.mode);
        s.setVoicing (c.v);
        EXPECT_NEAR (s.getAmountA(), c.a, 1.0e-6);
        EXPECT_NEAR (s.getAmountB(), c.b, 1.0e-6);
        EXPECT_NEAR (s.getOutputGainDb(), c.gainDb, 1.0e-5);
    }
}

TEST (DriveSaturatorPair, AmountAboveOneGoesToTheSecondSaturator)
{
    stk::DSPContext context;
    struct Case { float amount, a, b; };
    const Case cases[] = { { 1.5f, 1.0f, 0.5f }, { 0.7f, 0.7f, 0.0f }, { 0.0005f, 0.0005f, 0.0f }, { 2.5f, 1.0f, 1.0f } };

    for (const auto& c : cases)
    {
        DriveSaturatorPair pair (context);
        pair.prepare (dsptest::makeSpec (fs));
        pair.setAmount (c.amount);
        EXPECT_FLOAT_EQ (pair.saturatorA.getAmount(), c.a);
        EXPECT_FLOAT_EQ (pair.saturatorB.getAmount(), c.b);
    }
}

// The output is the difference of the two chains plus the input. At drive 0 both chains have equal
// amounts, so the difference is exactly 0, during the 2205 samples of the glide as well as after
// it.
TEST (DifferenceSaturator, WithoutDriveTheTwoChainsCancel)
{
    stk::DSPContext context;

    for (int channels : { 1, 2 })
    {
        DifferenceSaturator d (context);
        d.prepare (dsptest::makeSpec (fs, 512, channels));
        d.setFilterFrequency (25.0f);
        d.setDrive (0.0f, 0.57f, 0.045f);
        EXPECT_EQ (d.getOutputGain(), 1.0f);

        juce::AudioBuffer<double> b (channels, 512), original;

        for (int block = 0; block < 20; ++block)
        {
            fillSine (b, 0.8, 440.0, block * 512);
            original.makeCopyOf (b);
            d.process (b);

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < 512; ++i)
                    ASSERT_EQ (b.getSample (ch, i), original.getSample (ch, i));
        }
    }
}

// Drive n adds 0.22 n to the amounts of k2 and k4 and sets the gain to -2.5 n dB. The second
// argument goes to the cubic elements, the third to the sine elements.
TEST (DifferenceSaturator, DriveSetsTheAmountsAndTheGain)
{
    stk::DSPContext context;
    DifferenceSaturator d (context);
    d.prepare (dsptest::makeSpec (fs));
    d.setDrive (1.0f, 0.023f, 0.019f);
    EXPECT_FLOAT_EQ (d.k1.getAmount(), 0.023f);
    EXPECT_FLOAT_EQ (d.k2.getAmount(), 0.023f + 0.22f);
    EXPECT_FLOAT_EQ (d.k3.getAmount(), 0.019f);
    EXPECT_FLOAT_EQ (d.k4.getAmount(), 0.019f + 0.22f);
    EXPECT_FLOAT_EQ (d.getOutputGain(), std::pow (10.0f, -2.5f / 20.0f));
    EXPECT_EQ (d.k1.getShaperMode(), K_714::cubicShaper);
    EXPECT_EQ (d.k4.getShaperMode(), K_714::sineShaper);

    d.setDrive (40.0f, 0.0f, 0.0f);   // -100 dB: silent
    EXPECT_EQ (d.getOutputGain(), 0.0f);
}

TEST (TrimmedSaturatorPair, WithoutAmountsOnlyTheTrimRemains)
{
    stk::DSPContext context;
    TrimmedSaturatorPair pair (context);
    pair.prepare (dsptest::makeSpec (fs));
    EXPECT_NEAR (pair.getTrimGain(), 0.98855f, 1.0e-5);
    EXPECT_EQ (pair.saturatorA.getShaperMode(), K_714::sineShaper);
    EXPECT_EQ (pair.saturatorB.getShaperMode(), K_714::cubicShaper);

    juce::AudioBuffer<double> b (2, 256), original;
    fillSine (b, 0.5, 1000.0, 0);
    original.makeCopyOf (b);
    pair.process (b);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_NEAR (b.getSample (ch, i), original.getSample (ch, i) * (double) pair.getTrimGain(), 1.0e-12);
}

TEST (TransformerColourStage, AddsAFaintSaturatedCopy)
{
    // For a small signal the colour is nearly linear with about unity gain: the stage adds about
    // x 10^-3.25 to x.
    stk::DSPContext context;
    TransformerColourStage stage (context);
    stage.prepare (dsptest::makeSpec (fs, 256, 2), -100.0f);
    stage.voicingSaturator.setVoicing (0.0f);
    stage.differenceSaturator.setDrive (0.5f, stage.voicingSaturator.getAmountB(), stage.voicingSaturator.getAmountA());

    juce::AudioBuffer<double> b (2, 256), original;
    double added = 0.0, energy = 0.0;

    for (int block = 0; block < 400; ++block)
    {
        fillSine (b, 0.01, 1000.0, block * 256);
        original.makeCopyOf (b);
        stage.process (b);

        // The first 300 blocks, about 1.7 s, are left for the glides and trackers to settle.
        if (block >= 300)
        {
            for (int i = 0; i < 256; ++i)
            {
                const auto x = original.getSample (0, i);
                // Projecting the added part on x and dividing by the energy of x gives its
                // in-phase gain; the slopes at zero predict about 0.97 x 10^-3.25.
                added += (b.getSample (0, i) - x) * x;
                energy += x * x;
            }
        }
    }

    const auto ratio = added / energy / std::pow (10.0, -3.25);
    EXPECT_GT (ratio, 0.9);
    EXPECT_LT (ratio, 1.1);
}

// With blocks of 100 prepared, 1000 samples are worked through in pieces. State lost or repeated
// at a piece boundary would show as a difference from the instance that takes them in one go.
TEST (TransformerColourStage, BlocksLongerThanPreparedRunInPieces)
{
    stk::DSPContext context;
    TransformerColourStage small (context), large (context);
    small.prepare (dsptest::makeSpec (fs, 100, 1), -100.0f);
    large.prepare (dsptest::makeSpec (fs, 1000, 1), -100.0f);

    for (auto* s : { &small, &large })
    {
        s->voicingSaturator.setVoicing (0.0f);
        s->differenceSaturator.setDrive (0.5f, 0.57f, 0.045f);
    }

    juce::AudioBuffer<double> a (1, 1000), b;
    fillSine (a, 0.3, 200.0, 0);
    b.makeCopyOf (a);
    small.process (a);
    large.process (b);

    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i));
}

TEST (InputTransformerStage, BlockAndBufferPathsAgree)
{
    stk::DSPContext context;
    InputTransformerStage viaBuffer (context), viaBlock (context);

    for (auto* s : { &viaBuffer, &viaBlock })
    {
        s->prepare (dsptest::makeSpec (fs), -100.0f);
        s->voicingSaturator.setVoicing (40.0f);
        // For Voicing 40 this gives 0.0198 + 0.0005 = 0.0203; the 0.0005 is what remains at
        // Voicing 0.
        s->drivePair.setAmount (40.0f * 0.0495f / 100.0f + 0.0005f);
        EXPECT_TRUE (s->voicingSaturator.getMode());
    }

    juce::AudioBuffer<double> a (2, 512), b;
    double peak = 0.0;

    for (int block = 0; block < 10; ++block)
    {
        fillSine (a, 0.9, 100.0, block * 512);
        b.makeCopyOf (a);
        viaBuffer.process (a);
        // AudioBlock refers to the samples of b without copying them, so the result is read from
        // b.
        viaBlock.process (juce::dsp::AudioBlock<double> (b));

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
            {
                ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i));
                peak = std::max (peak, std::abs (a.getSample (ch, i)));
            }
    }

    // 18 dB down, saturated, 18 dB up: close to the input level.
    EXPECT_GT (peak, 0.7);
    EXPECT_LT (peak, 1.1);
}
