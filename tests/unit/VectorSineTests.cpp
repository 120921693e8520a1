// The vector sine against the sine rounded to float, every float the shaper's sines can see, and
// the saturators against a plain one-sample-at-a-time rendering of their formulas with the C
// library's sine, so that the fast paths cannot drift from the formulas.

#include "engine/ControlIds.h"
#include "engine/dsp/Saturators.h"
#include "engine/dsp/VectorSine.h"
#include "support/DspTestTools.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace
{
    constexpr double fs = 44100.0;

    // Floats in order as integers, so that neighbouring floats are one apart.
    std::int64_t floatOrder (float f)
    {
        // Positive floats already sort like their bit patterns. Negative ones sort backwards, so
        // the sign bit is masked off and the magnitude negated. Both zeros become 0, and the
        // smallest floats on either side of zero become -1 and 1.
        std::int32_t i;
        std::memcpy (&i, &f, sizeof (i));
        return i < 0 ? -(std::int64_t) (i & 0x7fffffff) : (std::int64_t) i;
    }

    // The inverse of bitsOf: 0x3f800000 gives 1.0f. Counting the pattern up by one gives the next
    // larger positive float, which is how the sweep below visits them all.
    float floatFromBits (std::uint32_t u)
    {
        float f;
        std::memcpy (&f, &u, sizeof (f));
        return f;
    }

    std::uint32_t bitsOf (float f)
    {
        std::uint32_t u;
        std::memcpy (&u, &f, sizeof (u));
        return u;
    }

    // The element as its formula reads, one sample at a time, with the C library's sine.
    struct ReferenceElement
    {
        // The coefficient belongs to a one-pole low-pass: at a corner of 25 Hz and a rate of 44100
        // it is exp (-0.003562), about 0.99644.
        ReferenceElement (int shaper, float amount, double corner, double rate)
            : sine (shaper == K_714::sineShaper), coefficient (std::exp (-juce::MathConstants<double>::twoPi * corner / rate))
        {
            for (auto& r : ramps)
            {
                // The glide lasts 50 ms, 2205 samples at 44100. The value is set to zero before
                // the target is given, so that each channel ramps from 0 up to the amount.
                r.reset ((int) std::floor (rate * 0.05));
                r.setCurrentAndTargetValue (0.0);
                r.setTargetValue ((double) amount);
            }

            // The raw sine shaper is not zero at zero input: it gives about -0.259. Starting the
            // low-pass at that value keeps the first samples free of a jump while the offset would
            // otherwise settle.
            state[0] = state[1] = (double) raw (0.0f);
        }

        // Three sines in a row, kept in float throughout. The two feedback terms differ: s1 enters
        // at its eighth power, s2 only at its fourth. With s1 = 1 the second sine sees 1 + 1 - 0.1
        // = 1.9.
        static float raw (float x)
        {
            const float s1 = std::sin (x);
            const float s1p2 = s1 * s1, s1p4 = s1p2 * s1p2;
            const float s2 = std::sin (s1p4 * s1p4 + s1 - 0.1f);
            const float s2p2 = s2 * s2;
            const float s3 = std::sin (s2p2 * s2p2 + s2 - 0.1f);
            return s3 * s3 + s3 - 0.1f;
        }

        // Clamps to -1..1, then applies 1.5 v - 0.5 v^3 three times, which keeps -1 and 1 where
        // they are. An input of 0.5 goes to 0.6875, then about 0.869, then about 0.975, before the
        // trim.
        static float cubic (float x)
        {
            float v = juce::jlimit (-1.0f, 1.0f, x);

            // The square is taken in float and the rest in double, with a rounding to float after
            // each pass. The cubic cases are compared with a bound of 0, so this mix of precisions
            // must stay as it is.
            for (int i = 0; i < 3; ++i)
                v = (float) ((1.0 - (double) (v * v) * (1.0 / 3.0)) * (1.5 * (double) v));

            return v * cubicShaperTrim;
        }

        // Advances the ramp and, for the sine, the filter of one channel, so it must be called
        // exactly once per sample and channel, in time order.
        double process (double x, int ch)
        {
            const auto a = (float) ramps[(size_t) ch].getNextValue();
            const auto u = (float) ((double) a * x);
            float shaped;

            if (sine)
            {
                const float e = raw (u);
                // The low-pass is updated first and then subtracted, which leaves a high-pass of
                // the shaped signal and removes its constant offset. Subtracting the old state
                // instead would change each sample.
                state[ch] = (1.0 - coefficient) * (double) e + coefficient * state[ch];
                shaped = (float) ((double) e - state[ch]) * sineShaperTrim;
            }
            else
            {
                shaped = cubic (u);
            }

            // The dry part fades out as the amount grows: at amount 1 only the shaped signal is
            // left.
            return (1.0 - (double) a) * x + (double) shaped;
        }

        bool sine;
        double coefficient;
        double state[2];
        juce::LinearSmoothedValue<double> ramps[2];
    };

    // The phase comes from offset + i, so successive blocks join into one continuous signal. The
    // first sine runs at a different frequency in each channel, so a mix-up of channels would
    // show.
    void fill (juce::AudioBuffer<double>& b, int offset, double amplitude)
    {
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (ch, i, amplitude * std::sin (0.0123 * (offset + i) * (ch + 1)) + 0.1 * amplitude * std::sin (0.31 * (offset + i)));
    }
}

TEST (VectorSine, WithinOneFloatStepOfTheRoundedSineForEveryFloatUpTo8192)
{
    // Every float in [2^-13, 8192] (the shaper's inner sines see -1.1 to 1.9, the first sees the
    // driven signal), every 61st below: the bound is one float step from the sine evaluated in
    // double precision and rounded to float, and from glibc's sinf; almost all are the same float.
    const auto low = bitsOf (0x1.0p-13f), high = bitsOf (8192.0f);
    // hardware_concurrency may return 0 when the count is unknown; the limit turns that into one
    // worker.
    const auto workers = (int) juce::jlimit (1u, 8u, std::thread::hardware_concurrency());
    std::atomic<std::int64_t> beyondOneStep { 0 }, differentFloat { 0 }, asymmetric { 0 }, checked { 0 };
    std::vector<std::thread> threads;

    for (int w = 0; w < workers; ++w)
    {
        // The worker number is captured by value because the loop goes on changing it. The rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back ([&, w]
        {
            // Each worker counts in plain locals and adds them to the atomics once at the end, so
            // the threads don't contend for every float.
            std::int64_t beyond = 0, different = 0, odd = 0, count = 0;

            const auto check = [&] (float x)
            {
                const float s = stk::sine (x);
                const float exact = (float) std::sin ((double) x);
                const auto steps = std::abs (floatOrder (s) - floatOrder (exact));
                // A float counts once even if it misses both references, the rounded double sine
                // and the library's float sine.
                beyond += steps > 1 || std::abs (floatOrder (s) - floatOrder (std::sin (x))) > 1;
                different += steps != 0;
                odd += stk::sine (-x) != -s;
                ++count;
            };

            // Worker w starts at low + w and steps by the number of workers, so together they
            // visit each bit pattern once. From 2^-13 to 8192 there are 26 doublings of 2^23
            // floats each, about 218 million.
            for (std::uint32_t u = low + (std::uint32_t) w; u <= high; u += (std::uint32_t) workers)
                check (floatFromBits (u));

            // The same sharing for multiples of 61, from pattern 0 upwards, so zero and the
            // subnormal floats are sampled too.
            for (std::uint32_t u = (std::uint32_t) w * 61u; u < low; u += 61u * (std::uint32_t) workers)
                check (floatFromBits (u));

            beyondOneStep += beyond;
            differentFloat += different;
            asymmetric += odd;
            checked += count;
        });
    }

    for (auto& t : threads)
        t.join();

    // Guards against a sweep that ends early, which would leave the error counts at zero and pass
    // unnoticed.
    EXPECT_GT (checked.load(), 200'000'000);
    EXPECT_EQ (beyondOneStep.load(), 0);
    EXPECT_EQ (asymmetric.load(), 0);
    EXPECT_LT (differentFloat.load(), 1000) << "of " << checked.load();
}

TEST (VectorSine, OutsideItsRangeItIsTheLibrarySineAndLanesStayApart)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    // Bits are compared because the sine of an infinity is NaN, and NaN is unequal even to itself.
    for (float x : { 8192.5f, -9000.0f, 1.0e6f, 3.0e38f, -inf, inf })
        EXPECT_EQ (bitsOf (stk::sine (x)), bitsOf (std::sin (x))) << x;

    EXPECT_TRUE (std::isnan (stk::sine (nan)));

    // A lane outside the range takes the fallback without touching its neighbours.
    const stk::VectorOf<4>::Float v = { 0.5f, 1.0e7f, -2.0f, nan };
    const auto s = stk::sines<4> (v);
    EXPECT_EQ (s[0], stk::sine (0.5f));
    EXPECT_EQ (s[1], std::sin (1.0e7f));
    EXPECT_EQ (s[2], stk::sine (-2.0f));
    EXPECT_TRUE (std::isnan (s[3]));
}

TEST (VectorSine, ShaperBlocksGiveTheScalarShapersValues)
{
    std::vector<float> in, out (4096 + 4);

    // The inputs run from about -2.93 to 2.92, so they include 0 and go past the cubic shaper's
    // clamp on both sides.
    for (int i = 0; i < 4096; ++i)
        in.push_back ((float) (i - 2048) / 700.0f);

    K_714::cubicShapeBlock (in.data(), out.data(), 4096);
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ (out[(size_t) i], K_714::cubicShape (in[(size_t) i])) << in[(size_t) i];

    K_714::sineShapeRawBlock (in.data(), out.data(), 4096);
    for (int i = 0; i < 4096; ++i)
    {
        // Block and scalar shaper must agree exactly. The reference uses the C library's sine in
        // all three stages, so it only has to agree within a small tolerance.
        ASSERT_EQ (out[(size_t) i], K_714::sineShapeRaw (in[(size_t) i])) << in[(size_t) i];
        ASSERT_NEAR (out[(size_t) i], ReferenceElement::raw (in[(size_t) i]), 2.0e-6) << in[(size_t) i];
    }
}

TEST (K_714, RunsMatchTheFormulaSampleBySample)
{
    // Stereo and mono runs of awkward lengths, gliding and at rest, against the reference: the cubic
    // shaper exactly, the sine shaper within the vector sine's noise.
    struct Case { const char* what; int shaper; float amount; int channels; int block; double amplitude; double bound; };
    const Case cases[] = {
        { "cubic stereo",      K_714::cubicShaper, 0.57f,  2, 512, 0.9, 0.0 },
        { "cubic mono, odd",   K_714::cubicShaper, 1.0f,   1, 65,  2.0, 0.0 },
        { "sine stereo",       K_714::sineShaper,  0.045f, 2, 512, 0.9, 1.0e-6 },
        { "sine stereo, odd",  K_714::sineShaper,  0.3f,   2, 63,  3.0, 1.0e-6 },
        { "sine mono",         K_714::sineShaper,  1.0f,   1, 100, 1.5, 1.0e-6 },
        { "sine, single",      K_714::sineShaper,  0.1f,   2, 1,   0.7, 1.0e-6 },
    };

    stk::DSPContext context;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        K_714 k (context);
        k.prepare (dsptest::makeSpec (fs, c.block, c.channels));
        k.setShaperMode (c.shaper);
        k.setFilterFrequency (25.0f);
        k.setAmount (c.amount);
        // Built afresh for each case with the same amount, corner and rate, so both glides begin
        // at the first sample.
        ReferenceElement ref (c.shaper, c.amount, 25.0, fs);

        juce::AudioBuffer<double> b (c.channels, c.block);
        double worst = 0.0;

        // The blocks cover at least 8000 samples, well past the 2205 of the glide, so both the
        // moving and the settled amount are checked. State carries over from block to block.
        for (int start = 0; start < 8000; start += c.block)
        {
            fill (b, start, c.amplitude);
            // Holds a copy of the input, since processing overwrites b. The reference turns it
            // into the expected output below.
            juce::AudioBuffer<double> expected (b);

            if (c.channels == 2)
                k.processStereo (b.getWritePointer (0), b.getWritePointer (1), c.block);
            else
                k.processChannel (b.getWritePointer (0), c.block, 0);

            for (int i = 0; i < c.block; ++i)
                for (int ch = 0; ch < c.channels; ++ch)
                    worst = juce::jmax (worst, std::abs (b.getSample (ch, i) - ref.process (expected.getSample (ch, i), ch)));
        }

        EXPECT_LE (worst, c.bound);
    }
}

TEST (K_714, SampleBySampleAndRunsAgreeExactly)
{
    stk::DSPContext context;
    K_714 runs (context), single (context);

    // Both instances get the same settings, so the way they are called is the only difference
    // between them.
    for (auto* k : { &runs, &single })
    {
        k->prepare (dsptest::makeSpec (fs));
        k->setShaperMode (K_714::sineShaper);
        k->setAmount (0.2f);
    }

    juce::AudioBuffer<double> b (2, 300);

    for (int block = 0; block < 12; ++block)
    {
        fill (b, block * 300, 1.2);
        juce::AudioBuffer<double> one (b);
        runs.processStereo (b.getWritePointer (0), b.getWritePointer (1), 300);

        for (int i = 0; i < 300; ++i)
            for (int ch = 0; ch < 2; ++ch)
            {
                double x = one.getSample (ch, i);
                // The sample is changed in place, so x holds the output when it is compared.
                single.processSample (x, ch);
                ASSERT_EQ (x, b.getSample (ch, i)) << block << " " << i;
            }
    }
}

TEST (DifferenceSaturator, MatchesTheFormulaWithinNoise)
{
    // y = (K4(K2(x)) - K3(K1(x)) + x) g, on stereo and mono blocks, with the Hammer's and the
    // colour layer's settings.
    struct Case { float n, b, c; int channels; double amplitude; };
    const Case cases[] = { { 0.019f, 0.023f, 0.023f, 2, 3.0 }, { 0.75f, 0.57f, 0.045f, 2, 0.1 }, { 1.0f, 0.57f, 0.045f, 1, 0.3 } };
    stk::DSPContext context;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.n);
        DifferenceSaturator d (context);
        d.prepare (dsptest::makeSpec (fs, 512, c.channels));
        d.setFilterFrequency (20.0f);
        d.setDrive (c.n, c.b, c.c);
        // The second element of each pair is driven harder by 0.22 n. With n = 1, b = 0.57 and c =
        // 0.045, k2 gets 0.79 and k4 gets 0.265.
        ReferenceElement k1 (K_714::cubicShaper, c.b, 20.0, fs), k2 (K_714::cubicShaper, c.b + 0.22f * c.n, 20.0, fs);
        ReferenceElement k3 (K_714::sineShaper, c.c, 20.0, fs), k4 (K_714::sineShaper, c.c + 0.22f * c.n, 20.0, fs);
        const auto g = (double) d.getOutputGain();

        juce::AudioBuffer<double> b (c.channels, 512);
        double worst = 0.0;

        for (int start = 0; start < 8192; start += 512)
        {
            fill (b, start, c.amplitude);
            juce::AudioBuffer<double> x (b);
            d.process (b);

            for (int i = 0; i < 512; ++i)
                for (int ch = 0; ch < c.channels; ++ch)
                {
                    const auto in = x.getSample (ch, i);
                    // Two chains start from the same dry input, k2 into k4 and k1 into k3. Each
                    // element runs once per sample, which keeps its ramp and filter in step with
                    // the block under test.
                    const auto y = (k4.process (k2.process (in, ch), ch) - k3.process (k1.process (in, ch), ch) + in) * g;
                    worst = juce::jmax (worst, std::abs (b.getSample (ch, i) - y));
                }
        }

        EXPECT_LE (worst, 2.0e-6);
    }
}
