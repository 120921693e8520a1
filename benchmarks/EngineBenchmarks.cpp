// Speed of the audio path per configuration, of the response measurement and of the value texts.
// Reports nanoseconds per stereo frame and the share of one core that the rate needs.

#include "engine/ParameterTexts.h"
#include "engine/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    void set (PluginProcessor& p, const char* id, float plain)
    {
        auto* param = p.getValueTreeState().getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
    }

    enum Configuration { defaults, everythingOn, everythingOnOs, worstCase };

    void configure (PluginProcessor& p, int configuration)
    {
        if (configuration == defaults)
            return;

        using namespace ControlIds;
        set (p, eq1Gain, 6.0f);  set (p, eq2Gain, -4.0f); set (p, eq3Gain, 3.0f); set (p, eq4Gain, -5.0f);
        set (p, lbType, 1.0f);   set (p, hbType, 0.0f);
        set (p, lsGain, 0.4f);   set (p, hsGain, 0.3f);
        set (p, hpFreq, 4.0f);   set (p, lpActive, 1.0f); set (p, lpFreq, 5.0f);
        set (p, tremorGain, 0.5f); set (p, voicing, 30.0f); set (p, mix, 10.0f);

        if (configuration >= everythingOnOs)
            set (p, oversampling, 1.0f);
        if (configuration == worstCase)
            set (p, hammerActive, 1.0f);
    }

    template <typename Sample>
    void processBlock (benchmark::State& state)
    {
        const auto configuration = (int) state.range (0);
        const auto rate = (double) state.range (1);
        const auto blockSize = (int) state.range (2);

        PluginProcessor p;
        configure (p, configuration);
        p.setProcessingPrecision (std::is_same_v<Sample, double> ? juce::AudioProcessor::doublePrecision
                                                                   : juce::AudioProcessor::singlePrecision);
        p.prepareToPlay (rate, blockSize);

        juce::AudioBuffer<Sample> buffer (2, blockSize);
        juce::Random random (1);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, (Sample) (random.nextFloat() - 0.5f));
        const auto input = buffer;
        juce::MidiBuffer midi;

        // Timed here rather than through an inverted rate counter, which the console shows with a
        // seconds suffix and a k/M prefix ("1.5ks"): these two figures are plain numbers.
        const auto start = std::chrono::steady_clock::now();

        // Called through a pointer the optimiser cannot see through, so that processBlock stays a
        // function of its own (link-time optimisation would otherwise fold it into this loop, and
        // scripts/callgrind-bench.sh counts the instructions inside it by name).
        juce::AudioProcessor* volatile processor = &p;

        for (auto _ : state)
        {
            buffer.makeCopyOf (input, true);
            processor->processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        const auto frames = (double) state.iterations() * blockSize;
        state.counters["ns_per_frame"] = seconds * 1e9 / frames;
        state.counters["core_pct"] = 100.0 * seconds / (frames / rate);
    }

    void blockArguments (benchmark::internal::Benchmark* b)
    {
        b->ArgNames ({ "config", "rate", "block" });
        for (const int config : { defaults, everythingOn, everythingOnOs, worstCase })
            for (const int rate : { 44100, 48000, 96000 })
                for (const int block : { 64, 512 })
                    b->Args ({ config, rate, block });
    }

    void responseMeasurement (benchmark::State& state)
    {
        PluginProcessor p;
        configure (p, everythingOnOs);
        p.prepareToPlay (44100.0, 512);

        for (auto _ : state)
        {
            const juce::ScopedLock lock (p.responseLock);
            p.irProcessor.measure();
        }
    }

    void valueTexts (benchmark::State& state)
    {
        PluginProcessor p;
        auto& params = p.getParameters();

        for (auto _ : state)
            for (auto* param : params)
            {
                auto text = param->getText (0.37f, 100);
                benchmark::DoNotOptimize (param->getValueForText (text));
            }

        state.SetItemsProcessed (state.iterations() * params.size());
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    // K580_BENCH_ITERATIONS fixes the number of blocks per processBlock benchmark, so that a run
    // under callgrind (scripts/callgrind-bench.sh) counts the same work every time.
    const auto* fixed = std::getenv ("K580_BENCH_ITERATIONS");
    const auto iterations = fixed != nullptr ? std::atoll (fixed) : 0;

    for (auto* b : { benchmark::RegisterBenchmark ("processBlock<double>", processBlock<double>),
                     benchmark::RegisterBenchmark ("processBlock<float>", processBlock<float>) })
    {
        b->Apply (blockArguments)->Unit (benchmark::kMicrosecond);
        if (iterations > 0)
            b->Iterations (iterations);
    }

    benchmark::RegisterBenchmark ("responseMeasurement", responseMeasurement)->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("valueTexts", valueTexts)->Unit (benchmark::kMicrosecond);

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
