// The analyser panel's message-thread work with audio running and both spectra shown, rendered in
// software: one paint of the whole panel, and one second of its timers (31 spectrum ticks of 33 ms,
// 34 curve rebuilds of 30 ms, 25 plot repaints of 40 ms) as a share of one core. The audio that
// feeds the FIFOs is processed outside the timed part.

#include "editor/IRGraph.h"
#include "engine/PluginProcessor.h"
#include "support/XErrorHandler.h"

#include <benchmark/benchmark.h>

namespace
{
    struct Panel
    {
        Panel()
        {
            processor.prepareToPlay (48000.0, 512);
            auto* gain = processor.getValueTreeState().getParameter (ControlIds::eq2Gain);
            gain->setValueNotifyingHost (gain->convertTo0to1 (6.0f));
            for (int i = 0; i < 21; ++i)
                processor.timerCallback (i == 0 ? PluginProcessor::latencyTimerId : PluginProcessor::responseRepeatId);

            window.addAndMakeVisible (graph);
            window.setSize (720, 689);
            graph.setBounds (window.getLocalBounds());
            window.addToDesktop (0);   // the spectra analyse only while the panel is on screen
            window.setVisible (true);
            graph.getSpectrum().setInputHidden (false);
            graph.getSpectrum().setOutputHidden (false);
            graph.followSampleRate();
            graph.timerCallback (IRGraph::curveTimerId);
        }

        ~Panel() { window.removeFromDesktop(); }

        // 33 ms of noise through the processor: what one spectrum tick finds in the FIFOs.
        void playOneTick()
        {
            for (int done = 0; done < 1584; done += 512)
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < 512; ++i)
                        buffer.setSample (c, i, 0.2f * (random.nextFloat() - 0.5f));
                processor.processBlock (buffer, midi);
            }
        }

        void paint (juce::Rectangle<int> area)
        {
            juce::Graphics g (image);
            g.reduceClipRegion (area);
            window.paintEntireComponent (g, false);
        }

        PluginProcessor processor;
        juce::Component window;
        IRGraph graph { processor, IRGraph::responseProviderFor (processor) };
        juce::Image image { juce::Image::ARGB, 720, 689, true };
        juce::AudioBuffer<float> buffer { 2, 512 };
        juce::MidiBuffer midi;
        juce::Random random { 11 };
    };

    void panelPaint (benchmark::State& state)
    {
        Panel panel;
        for (int i = 0; i < 30; ++i)
        {
            panel.playOneTick();
            panel.graph.getSpectrum().timerCallback();
        }

        for (auto _ : state)
            panel.paint (panel.window.getLocalBounds());
    }

    void panelSecond (benchmark::State& state)
    {
        Panel panel;
        const auto plot = panel.graph.getPlotArea().expanded (2);
        double busySeconds = 0.0;

        for (auto _ : state)
        {
            for (int ms = 0; ms < 1000; ++ms)
            {
                const auto spectrumDue = ms % 33 == 0, curveDue = ms % 30 == 0, repaintDue = ms % 40 == 0;
                if (! (spectrumDue || curveDue || repaintDue))
                    continue;

                state.PauseTiming();
                if (spectrumDue)
                    panel.playOneTick();
                const auto start = juce::Time::getHighResolutionTicks();
                state.ResumeTiming();

                if (spectrumDue)
                    panel.graph.getSpectrum().timerCallback();
                if (curveDue)
                    panel.graph.timerCallback (IRGraph::curveTimerId);
                if (repaintDue)
                    panel.paint (plot);

                busySeconds += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
            }
        }

        state.counters["core_pct"] = 100.0 * busySeconds / (double) state.iterations();
    }
}

int main (int argc, char** argv)
{
    installLoggingXErrorHandler();   // a bare Xvfb has no window manager
    juce::ScopedJuceInitialiser_GUI juce;

    benchmark::RegisterBenchmark ("analyserPanelPaint", panelPaint)->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("analyserPanelOneSecond", panelSecond)->Unit (benchmark::kMillisecond);

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
