#pragma once

// Measuring tools for the DSP stage tests: impulse responses taken block by block through a stage,
// the response at an exact frequency (a single-bin DFT, so no bin spacing gets in the way), and a
// scoped fake clock and random source for the drift.

#include "engine/dsp/Tolerance.h"
#include "support/AudioChecks.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <vector>

namespace dsptest
{
    inline juce::dsp::ProcessSpec makeSpec (double rate, int blockSize = 512, int channels = 2)
    {
        return { rate, (juce::uint32) blockSize, (juce::uint32) channels };
    }

    using Response = std::vector<std::vector<double>>;

    /** A unit impulse on every channel, run through process (buffer) in blocks of blockSize. */
    template <typename ProcessFn>
    Response impulseResponse (ProcessFn&& process, int channels, int length = 16384, int blockSize = 512)
    {
        Response out ((size_t) channels, std::vector<double> ((size_t) length, 0.0));
        juce::AudioBuffer<double> block (channels, blockSize);

        for (int start = 0; start < length; start += blockSize)
        {
            const auto n = juce::jmin (blockSize, length - start);
            block.setSize (channels, n, false, false, true);
            block.clear();

            if (start == 0)
                for (int ch = 0; ch < channels; ++ch)
                    block.setSample (ch, 0, 1.0);

            process (block);

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < n; ++i)
                    out[(size_t) ch][(size_t) (start + i)] = block.getSample (ch, i);
        }

        return out;
    }

    inline std::complex<double> responseAt (const std::vector<double>& h, double frequency, double rate)
    {
        std::complex<double> sum;
        const double w = juce::MathConstants<double>::twoPi * frequency / rate;

        for (size_t n = 0; n < h.size(); ++n)
            sum += h[n] * std::polar (1.0, -w * (double) n);

        return sum;
    }

    inline double gainDbAt (const std::vector<double>& h, double frequency, double rate)
    {
        return 20.0 * std::log10 (std::abs (responseAt (h, frequency, rate)));
    }

    using testing_support::allFinite;

    /** While alive, the drift reads a clock the test moves by hand, and the random source can be
        pinned to one draw (n of 0 .. 9999); otherwise every thread's generator is seeded. */
    class ScopedDriftSeam
    {
    public:
        explicit ScopedDriftSeam (juce::uint32 startTime = 1000)
        {
            now().store (startTime);
            forcedDraw().store (-1);
            DriftSource::setClock ([]() noexcept { return now().load(); });
            DriftSource::setRandomSource (nullptr);
            DriftSource::seed (1234);
        }

        ~ScopedDriftSeam()
        {
            DriftSource::setClock (nullptr);
            DriftSource::setRandomSource (nullptr);
        }

        void advance (juce::uint32 ms)    { now().store (now().load() + ms); }
        void set (juce::uint32 t)         { now().store (t); }

        /** Every draw returns n (0 .. 9999) until release(). */
        void pinDraw (int n)
        {
            forcedDraw().store (n);
            DriftSource::setRandomSource ([] (int) noexcept { return forcedDraw().load(); });
        }

        void release()                    { DriftSource::setRandomSource (nullptr); }

    private:
        static std::atomic<juce::uint32>& now()   { static std::atomic<juce::uint32> t { 0 }; return t; }
        static std::atomic<int>& forcedDraw()      { static std::atomic<int> n { -1 }; return n; }
    };
}
