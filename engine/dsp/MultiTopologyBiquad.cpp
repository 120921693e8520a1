/*
 * Filters audio through one bell section whose gain is 1 at DC and whose gain at half the sample
 * rate comes out of the design. prepare sets the rate and the frequency limits, setParameters
 * redesigns when a value changes, and the process calls run the recursion with the last stored
 * coefficients. Each channel has its own pair of state values; the block calls end in flushState,
 * processSample does not. Nothing here locks, so a redesign must not overlap with processing.
 */
#include "engine/dsp/MultiTopologyBiquad.h"

#include <cmath>
#include <emmintrin.h>

namespace
{
    constexpr double flushThreshold = (double) 1.0e-8f;
}

MultiTopologyBiquad::MultiTopologyBiquad()
    : s1 (2, 0.0), s2 (2, 0.0)
{
}

void MultiTopologyBiquad::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    const auto channels = (size_t) juce::jmax (1, (int) spec.numChannels);
    s1.assign (channels, 0.0);
    s2.assign (channels, 0.0);
    radiansPerHertz = juce::MathConstants<double>::twoPi / sampleRate;
    lowerLimit = sampleRate / 24576.0;
    upperLimit = sampleRate / 2.125;
    // The limits move with the rate, so the stored frequency is limited again; at 48000 Hz they
    // are about 1.95 and 22588 Hz. Staying above 0 and below half the rate keeps the tangents in
    // the design non-zero and finite.
    frequency = juce::jlimit (lowerLimit, upperLimit, frequency);
    updateCoefficients();
}

void MultiTopologyBiquad::reset() noexcept
{
    std::fill (s1.begin(), s1.end(), 0.0);
    std::fill (s2.begin(), s2.end(), 0.0);
}

void MultiTopologyBiquad::setParameters (double newFrequency, double newBandwidth, double newGain) noexcept
{
    // Limiting comes before the comparison, so requests that land on the same limit cause no
    // redesign.
    newFrequency = juce::jlimit (lowerLimit, upperLimit, newFrequency);

    if (newFrequency == frequency && newBandwidth == bandwidth && newGain == gain)
        return;

    frequency = newFrequency;
    bandwidth = newBandwidth;
    gain = newGain;
    updateCoefficients();
}

void MultiTopologyBiquad::updateCoefficients() noexcept
{
    // Orfanidis' digital parametric equaliser with a prescribed Nyquist gain (reference gain 1,
    // bandwidth gain sqrt(G)): unlike the bilinear bell it does not squeeze towards Nyquist.
    const double pi = juce::MathConstants<double>::pi;
    const double G = gain;
    const double w0 = radiansPerHertz * frequency;
    const double dw = w0 * bandwidth;

    Coefficients c;

    // At G = 1 the quotients for E and A2 become 0 / 0, so a gain this close to 1 keeps the
    // default c, which passes samples unchanged.
    if (std::abs (G - 1.0) >= 1.0e-6)
    {
        const double GB = std::sqrt (G);
        const double G2 = G * G, GB2 = GB * GB;

        const double F = std::pow (pi * pi - w0 * w0, 2.0);
        // The gain quotient comes to 1 / G: for G = 4 it is (4 - 1) / (16 - 4) = 0.25.
        const double E = pi * pi * dw * dw * (GB2 - 1.0) / (G2 - GB2);
        const double Fn = F / (F + E), En = E / (F + E);
        // G1 is the gain at Nyquist. En and Fn add up to 1, so it lies between 1 and G.
        const double G1 = std::sqrt (En * G2 + Fn);

        const double Jw = std::pow (std::tan (w0 / 2.0), 2.0);
        const double W2 = std::sqrt (Fn) * Jw;

        // Lower band edge, with the edges dw apart and w0 their geometric mean: bandwidth 1.5
        // gives 0.5 w0 here and 2 w0 above. This form avoids subtracting dw from the root.
        const double w1 = 2.0 * w0 * w0 / (std::sqrt (4.0 * w0 * w0 + dw * dw) + dw);
        const double Dw = std::pow (std::tan (w1 / 2.0), 2.0);

        // C equals B2 - G2 * A2, from requiring gain G at w0; D equals B2 - GB2 * A2, from gain GB
        // at w1. Their difference therefore yields A2. The quotients over G1 + G and G1 + GB stand
        // for G - G1 and GB - G1, which would lose digits if subtracted directly.
        const double C = (W2 * (G - 1.0) - (G2 - 1.0) * Fn / (G1 + G) * Jw)
                       * ((G + 1.0) * W2 - (G1 + G) * Jw) / Jw;
        const double D = ((GB - 1.0) * W2 - ((GB2 - G2) * En + Fn * (GB2 - 1.0)) / (G1 + GB) * Dw)
                       * ((GB + 1.0) * W2 - (G1 + GB) * Dw) / Dw;

        const double A2 = (C - D) / (GB2 - G2);
        const double B2 = A2 * G2 + C;
        // Rounding can push A2 or B2 slightly below 0, which the square root must not see. The
        // floor also keeps A positive, and with it the poles inside the unit circle.
        const double floor = 1.0e-12 * (W2 + 1.0);
        const double A = juce::jmax (std::sqrt (juce::jmax (A2, 0.0)), floor);
        const double B = juce::jmax (std::sqrt (juce::jmax (B2, 0.0)), floor);

        const double R = 1.0 + W2 + A;
        c.b0 = (G1 + W2 + B) / R;
        c.b1 = -2.0 * (G1 - W2) / R;
        c.b2 = (G1 + W2 - B) / R;
        c.minusA1 = 2.0 * (1.0 - W2) / R;
        c.minusA2 = -(1.0 + W2 - A) / R;
    }

    // A design that went non-finite (it cannot for the limited inputs) keeps the last good one.
    if (std::isfinite (c.b0) && std::isfinite (c.b1) && std::isfinite (c.b2)
         && std::isfinite (c.minusA1) && std::isfinite (c.minusA2))
        coefficients = c;
}

double MultiTopologyBiquad::processSample (int channel, double x) noexcept
{
    const auto ch = (size_t) channel;
    const auto& c = coefficients;
    // The order matters: y needs the old s1, and the new s1 needs the old s2.
    const double y = c.b0 * x + s1[ch];
    s1[ch] = c.b1 * x + s2[ch] + c.minusA1 * y;
    s2[ch] = c.minusA2 * y + c.b2 * x;
    return y;
}

void MultiTopologyBiquad::process (double* samples, int numSamples, int channel) noexcept
{
    if (channel < 0 || (size_t) channel >= s1.size())
        return;

    // The state lives in locals for the loop: stores to the samples could otherwise alias it and
    // put a memory round trip into every step of the recursion.
    const auto ch = (size_t) channel;
    const auto k = coefficients;
    double z1 = s1[ch], z2 = s2[ch];

    for (int i = 0; i < numSamples; ++i)
    {
        const double x = samples[i];
        const double y = k.b0 * x + z1;
        z1 = k.b1 * x + z2 + k.minusA1 * y;
        z2 = k.minusA2 * y + k.b2 * x;
        samples[i] = y;
    }

    s1[ch] = z1;
    s2[ch] = z2;
    flushState();
}

void MultiTopologyBiquad::processStereo (MultiTopologyBiquad& left, MultiTopologyBiquad& right,
                                         double* l, double* r, int numSamples) noexcept
{
    if (left.s1.empty() || right.s1.size() < 2)
        return;

    // Lane 0 is the left section's channel 0, lane 1 the right section's channel 1; each lane does
    // the operations of process in the same order.
    const auto& a = left.coefficients;
    const auto& b = right.coefficients;
    // _mm_set_pd takes the high lane first, so the right section's value is the first argument
    // throughout.
    const auto b0 = _mm_set_pd (b.b0, a.b0), b1 = _mm_set_pd (b.b1, a.b1), b2 = _mm_set_pd (b.b2, a.b2);
    const auto m1 = _mm_set_pd (b.minusA1, a.minusA1), m2 = _mm_set_pd (b.minusA2, a.minusA2);
    auto z1 = _mm_set_pd (right.s1[1], left.s1[0]);
    auto z2 = _mm_set_pd (right.s2[1], left.s2[0]);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = _mm_set_pd (r[i], l[i]);
        const auto y = _mm_add_pd (_mm_mul_pd (b0, x), z1);
        z1 = _mm_add_pd (_mm_add_pd (_mm_mul_pd (b1, x), z2), _mm_mul_pd (m1, y));
        z2 = _mm_add_pd (_mm_mul_pd (m2, y), _mm_mul_pd (b2, x));
        _mm_storel_pd (l + i, y);
        _mm_storeh_pd (r + i, y);
    }

    alignas (16) double s[2];
    _mm_store_pd (s, z1);
    left.s1[0] = s[0];
    right.s1[1] = s[1];
    _mm_store_pd (s, z2);
    left.s2[0] = s[0];
    right.s2[1] = s[1];

    left.flushState();
    right.flushState();
}

void MultiTopologyBiquad::flushState() noexcept
{
    bool finite = true;

    // Covers every channel, not just the one that ran, and a single non-finite value clears them
    // all.
    for (size_t c = 0; c < s1.size(); ++c)
    {
        for (auto* s : { &s1[c], &s2[c] })
        {
            if (! std::isfinite (*s))
                finite = false;
            else if (std::abs (*s) <= flushThreshold)
                *s = 0.0;
        }
    }

    // A block of NaN or infinite samples must not leave the section producing them for ever.
    if (! finite)
        reset();
}
