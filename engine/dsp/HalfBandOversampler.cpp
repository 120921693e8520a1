/*
 * Raises a block's rate by a chain of stages that each double it, and brings the processed result
 * back through the same stages in reverse. Every stage runs two all-pass chains side by side:
 * going up, their outputs become the even and the odd samples; coming down, their average makes
 * one sample from two. Left and right share one vector, and the filter states persist in each
 * stage between blocks. initProcessing() must size the buffers first, and each
 * processSamplesDown() reads what the preceding processSamplesUp() left in them, as changed by the
 * caller.
 */
#include "engine/dsp/HalfBandOversampler.h"

#include <array>
#include <emmintrin.h>
#include <utility>

namespace
{
    /** The all-pass coefficients of one direction of a stage: the direct path's, then the delayed
        path's after its pure delay, as the design returns them. */
    std::vector<double> designPath (double transitionWidth, double stopbandDb)
    {
        const auto structure = juce::dsp::FilterDesign<double>::designIIRLowpassHalfBandPolyphaseAllpassMethod (transitionWidth, stopbandDb);
        std::vector<double> c;

        for (int i = 0; i < structure.directPath.size(); ++i)
            c.push_back (structure.directPath.getObjectPointer (i)->coefficients[0]);

        // Starts at 1 because entry 0 is the pure delay, which has no coefficient to run: going
        // up, the odd output position stands for it, and coming down, delayedDown does.
        for (int i = 1; i < structure.delayedPath.size(); ++i)
            c.push_back (structure.delayedPath.getObjectPointer (i)->coefficients[0]);

        return c;
    }

    // One all-pass section on both lanes: y = a x + s, s' = x - a y.
    inline __m128d allPass (__m128d x, __m128d a, __m128d& s) noexcept
    {
        // The new state needs this y, so the output comes first. With a = 0.5 and s = 0, an input
        // of 1 gives y = 0.5 and s = 0.75; a following 0 then gives y = 0.75.
        const auto y = _mm_add_pd (_mm_mul_pd (a, x), s);
        s = _mm_sub_pd (x, _mm_mul_pd (a, y));
        return y;
    }

    /** A path's `count` sections during one block: the coefficients on both lanes and the states in
        locals, handed back by keep. The count is fixed at compile time so that the loops unroll and
        the states stay in registers: each step of a recursion then waits for no store and load. */
    template <int count>
    struct Sections
    {
        // Must split the list where designPath joined it: 5 sections make 3 direct and 2 delayed
        // ones.
        static constexpr int numDirect = count - count / 2;   // the longer half goes direct

        Sections (const double* coefficients, const double (*states)[2]) noexcept
        {
            for (int k = 0; k < count; ++k)
            {
                a[k] = _mm_set1_pd (coefficients[k]);
                // The aligned load needs states on a 16-byte boundary, which Path's alignas gives;
                // each pair of doubles fills exactly one vector.
                s[k] = _mm_load_pd (states[k]);
            }
        }

        // Has to be called after the block's last step, or the next block would resume from the
        // old states and click.
        void keep (double (*states)[2]) const noexcept
        {
            for (int k = 0; k < count; ++k)
                _mm_store_pd (states[k], s[k]);
        }

        /** One step of both chains: the direct path's sections on even, the delayed path's on odd. */
        void run (__m128d& even, __m128d& odd) noexcept
        {
            for (int k = 0; k < numDirect; ++k)
                even = allPass (even, a[k], s[k]);

            for (int k = numDirect; k < count; ++k)
                odd = allPass (odd, a[k], s[k]);
        }

        __m128d a[(size_t) count], s[(size_t) count];
    };

    inline __m128d load2 (const double* left, const double* right, int i) noexcept
    {
        // _mm_set_pd takes the high lane first, so left lies in the low lane, where store2 expects
        // it. Without a right channel the high lane is zero.
        return right != nullptr ? _mm_set_pd (right[i], left[i]) : _mm_set_sd (left[i]);
    }

    inline void store2 (double* left, double* right, int i, __m128d v) noexcept
    {
        _mm_storel_pd (left + i, v);
        if (right != nullptr)
            _mm_storeh_pd (right + i, v);
    }
}

HalfBandOversampler::HalfBandOversampler (int exponent)
{
    for (int n = 0; n < exponent; ++n)
    {
        // Maximum quality: the first stage twice as steep, every later one 10 dB deeper.
        const auto twUp = 0.10f * (n == 0 ? 0.5f : 1.0f);
        const auto twDown = 0.12f * (n == 0 ? 0.5f : 1.0f);
        // Three stages are designed with -90, -80 and -70 dB going up and -75, -65 and -55 dB
        // coming down.
        const auto up = designPath ((double) twUp, (double) (-90.0f + 10.0f * (float) n));
        const auto down = designPath ((double) twDown, (double) (-75.0f + 10.0f * (float) n));

        Stage stage;
        for (auto [path, c] : { std::pair { &stage.up, &up }, std::pair { &stage.down, &down } })
        {
            jassert ((int) c->size() <= maxSections);
            // The limit keeps the copy within the fixed arrays and the count within the tables of
            // instances.
            path->numSections = juce::jmin (maxSections, (int) c->size());
            std::copy (c->begin(), c->begin() + path->numSections, path->coefficients);
        }

        stages.push_back (std::move (stage));
    }
}

void HalfBandOversampler::initProcessing (size_t maximumBlockSize)
{
    numPreparedSamples = (int) maximumBlockSize;
    auto length = (int) maximumBlockSize;

    if (stages.empty())
        unchanged.setSize (2, length, false, false, true);

    for (auto& s : stages)
    {
        // Each stage holds twice the samples of the one before: a maximum of 512 needs 1024, then
        // 2048.
        length *= 2;
        s.buffer.setSize (2, length, false, false, true);
    }

    // setSize was told neither to keep nor to clear the contents, so the buffers hold nothing
    // defined until this call.
    reset();
}

void HalfBandOversampler::reset() noexcept
{
    unchanged.clear();

    for (auto& s : stages)
    {
        s.buffer.clear();
        for (auto* path : { &s.up, &s.down })
            for (auto& st : path->states)
                st[0] = st[1] = 0.0;
        s.delayedDown[0] = s.delayedDown[1] = 0.0;
    }
}

// The test is negated so that a NaN, for which both comparisons are false, is zeroed as well and
// cannot circulate in the recursion.
void HalfBandOversampler::flushTinyStates (Path& path) noexcept
{
    // Filter states within +-1e-8 go to zero after each block (no denormals in the tails).
    for (int k = 0; k < path.numSections; ++k)
        for (auto& v : path.states[k])
            if (! (v < -1.0e-8f || v > 1.0e-8f))
                v = 0.0;
}

namespace
{
    // Input and output must be separate memory: step 0 already writes output samples 0 and 1,
    // before input sample 1 is read. No scaling is needed, since an all-pass section passes a
    // constant at gain 1 and a steady 1 therefore comes out as 1, 1.
    template <int count>
    void upsampleWith (const double* coefficients, double (*states)[2], const double* left, const double* right,
                       double* outLeft, double* outRight, int n) noexcept
    {
        Sections<count> sections (coefficients, states);

        for (int i = 0; i < n; ++i)
        {
            auto even = load2 (left, right, i), odd = even;
            sections.run (even, odd);
            store2 (outLeft, outRight, 2 * i, even);
            store2 (outLeft, outRight, 2 * i + 1, odd);
        }

        sections.keep (states);
    }

    template <int count>
    void downsampleWith (const double* coefficients, double (*states)[2], double* delayed, const double* left,
                         const double* right, double* outLeft, double* outRight, int n) noexcept
    {
        Sections<count> sections (coefficients, states);
        const auto half = _mm_set1_pd (0.5);
        auto d = _mm_load_pd (delayed);

        for (int i = 0; i < n; ++i)
        {
            auto even = load2 (left, right, 2 * i), odd = load2 (left, right, 2 * i + 1);
            sections.run (even, odd);
            // The even result is paired with the odd result of the step before, which is the
            // delayed path's pure delay. Halving the sum keeps a steady 1 at 1.
            store2 (outLeft, outRight, i, _mm_mul_pd (_mm_add_pd (d, even), half));
            d = odd;
        }

        // The last odd result belongs to the first output sample of the next block.
        _mm_store_pd (delayed, d);
        sections.keep (states);
    }

    // One instance per number of sections, 1 to maxSections, chosen by the path's count.
    template <int... k>
    constexpr auto upsamplers (std::integer_sequence<int, k...>)     { return std::array { &upsampleWith<k + 1>... }; }
    template <int... k>
    constexpr auto downsamplers (std::integer_sequence<int, k...>)   { return std::array { &downsampleWith<k + 1>... }; }

    // Entry k runs k + 1 sections, so a path with 5 sections uses entry 4.
    constexpr auto upsampleFor = upsamplers (std::make_integer_sequence<int, HalfBandOversampler::maxSections> {});
    constexpr auto downsampleFor = downsamplers (std::make_integer_sequence<int, HalfBandOversampler::maxSections> {});
}

void HalfBandOversampler::upsample (Path& path, const double* left, const double* right,
                                     double* outLeft, double* outRight, int n) noexcept
{
    // A count of 0 has no entry and would index before the table.
    if (path.numSections > 0)
        upsampleFor[(size_t) path.numSections - 1] (path.coefficients, path.states, left, right, outLeft, outRight, n);
}

void HalfBandOversampler::downsample (Path& path, double* delayed, const double* left, const double* right,
                                       double* outLeft, double* outRight, int n) noexcept
{
    if (path.numSections > 0)
        downsampleFor[(size_t) path.numSections - 1] (path.coefficients, path.states, delayed, left, right, outLeft, outRight, n);
}

juce::dsp::AudioBlock<double> HalfBandOversampler::processSamplesUp (const juce::dsp::AudioBlock<const double>& input) noexcept
{
    const auto numChannels = juce::jmin ((int) input.getNumChannels(), 2);
    // A block longer than prepared is processed only up to the prepared length, so that no buffer
    // overruns.
    auto n = juce::jmin ((int) input.getNumSamples(), numPreparedSamples);

    if (numChannels == 0 || n == 0)
        return {};

    if (stages.empty())
    {
        for (int ch = 0; ch < numChannels; ++ch)
            unchanged.copyFrom (ch, 0, input.getChannelPointer ((size_t) ch), n);

        return juce::dsp::AudioBlock<double> (unchanged).getSubsetChannelBlock (0, (size_t) numChannels)
                                                        .getSubBlock (0, (size_t) n);
    }

    // A mono block's second lane carries silence, which leaves its filter states at zero.
    const bool stereo = numChannels > 1;
    const double* left = input.getChannelPointer (0);
    const double* right = stereo ? input.getChannelPointer (1) : nullptr;

    for (auto& stage : stages)
    {
        auto* outLeft = stage.buffer.getWritePointer (0);
        auto* outRight = stereo ? stage.buffer.getWritePointer (1) : nullptr;
        upsample (stage.up, left, right, outLeft, outRight, n);
        flushTinyStates (stage.up);

        // This stage's output is the next one's input: with two stages, 64 samples become 128,
        // then 256.
        left = outLeft;
        right = outRight;
        n *= 2;
    }

    return juce::dsp::AudioBlock<double> (stages.back().buffer).getSubsetChannelBlock (0, (size_t) numChannels)
                                                                 .getSubBlock (0, (size_t) n);
}

void HalfBandOversampler::processSamplesDown (juce::dsp::AudioBlock<double>& output) noexcept
{
    // The block must have the channel and sample counts of the one that went up, because the stage
    // buffers hold only that much current signal.
    const auto numChannels = juce::jmin ((int) output.getNumChannels(), 2);
    const auto n = juce::jmin ((int) output.getNumSamples(), numPreparedSamples);

    if (numChannels == 0 || n == 0)
        return;

    if (stages.empty())
    {
        // The caller processed this copy in place, so copying it back is what delivers the result.
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::copy (output.getChannelPointer ((size_t) ch), unchanged.getReadPointer (ch), n);

        return;
    }

    const bool stereo = numChannels > 1;

    // The highest rate comes first, as each stage's result is the input of the one below.
    for (auto index = (int) stages.size() - 1; index >= 0; --index)
    {
        auto& stage = stages[(size_t) index];
        // For n = 64 and two stages, stage 1 turns 256 samples into 128 and stage 0 turns those
        // into 64.
        const auto length = n << index;     // base-rate samples of this stage's output
        double* outLeft;
        double* outRight;

        if (index > 0)
        {
            // The lower stage's buffer can be overwritten: its upward signal has already been used
            // by this stage.
            auto& below = stages[(size_t) index - 1].buffer;
            outLeft = below.getWritePointer (0);
            outRight = stereo ? below.getWritePointer (1) : nullptr;
        }
        else
        {
            outLeft = output.getChannelPointer (0);
            outRight = stereo ? output.getChannelPointer (1) : nullptr;
        }

        downsample (stage.down, stage.delayedDown, stage.buffer.getReadPointer (0),
                    stereo ? stage.buffer.getReadPointer (1) : nullptr, outLeft, outRight, length);
        flushTinyStates (stage.down);
    }
}
