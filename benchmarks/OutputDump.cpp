// Writes the audio path's output for fixed noise in a set of configurations to one file of doubles,
// so that two builds (before and after a speed change) can be compared sample by sample:
//
//   k580_dump before.bin      (one build)     k580_dump after.bin      (the other)
//   scripts/compare-dumps.py before.bin after.bin
//
// The tolerance drift is pinned (every draw 0, a clock that stands still), so a build repeats exactly.

#include "engine/PluginProcessor.h"
#include "engine/dsp/Tolerance.h"

#include <cstdio>
#include <juce_events/juce_events.h>

namespace
{
    void set (PluginProcessor& p, const char* id, float plain)
    {
        auto* param = p.getValueTreeState().getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
    }

    void configure (PluginProcessor& p, int configuration)
    {
        using namespace ControlIds;

        if (configuration == 0)
            return;

        if (configuration <= 3)
        {
            // The benchmark's configurations 1 to 3.
            set (p, eq1Gain, 6.0f);  set (p, eq2Gain, -4.0f); set (p, eq3Gain, 3.0f); set (p, eq4Gain, -5.0f);
            set (p, lbType, 1.0f);   set (p, hbType, 0.0f);
            set (p, lsGain, 0.4f);   set (p, hsGain, 0.3f);
            set (p, hpFreq, 4.0f);   set (p, lpActive, 1.0f); set (p, lpFreq, 5.0f);
            set (p, tremorGain, 0.5f); set (p, voicing, 30.0f); set (p, mix, 10.0f);
            if (configuration >= 2) set (p, oversampling, 1.0f);
            if (configuration == 3) set (p, hammerActive, 1.0f);
            return;
        }

        // Mix 0 with the oversamplers running: "OS", "OS" and Hammer, both with Voicing driven.
        set (p, oversampling, 1.0f);
        if (configuration >= 5) set (p, hammerActive, 1.0f);
        if (configuration == 6) { set (p, voicing, 60.0f); set (p, eq2Gain, 5.0f); }
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s output-file\n", argv[0]);
        return 1;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    DriftSource::setRandomSource ([] (int) noexcept { return 0; });
    DriftSource::setClock ([]() noexcept { return (juce::uint32) 1000000; });

    auto* file = std::fopen (argv[1], "wb");
    if (file == nullptr)
        return 1;

    constexpr int blockSize = 512;

    for (const double rate : { 44100.0, 96000.0 })
        for (int configuration = 0; configuration <= 6; ++configuration)
        {
            PluginProcessor p;
            configure (p, configuration);
            p.prepareToPlay (rate, blockSize);

            juce::Random random (1);
            juce::AudioBuffer<double> block (2, blockSize);
            juce::MidiBuffer midi;

            for (int b = 0; b < (int) rate / blockSize; ++b)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        block.setSample (ch, i, random.nextDouble() - 0.5);

                p.processBlock (block, midi);

                for (int ch = 0; ch < 2; ++ch)
                    std::fwrite (block.getReadPointer (ch), sizeof (double), (size_t) blockSize, file);
            }
        }

    std::fclose (file);
    DriftSource::setRandomSource (nullptr);
    DriftSource::setClock (nullptr);
    return 0;
}
