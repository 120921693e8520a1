// What the main panel's timers cost on the message thread: the 500 ms labels tick with the Default
// preset unchanged since its last read (the file's stamp is checked, nothing is parsed) against a
// read that parses it, as every tick did before; and one 100 ms controls tick with nothing to do.
// The preset folder is a temporary one.

#include "editor/PluginGUI.h"
#include "engine/PluginProcessor.h"
#include "platform/SpecialFolders.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace
{
    PluginGUI* panel = nullptr;

    void labelsTickUnchanged (benchmark::State& state)
    {
        for (auto _ : state)
            panel->timerCallback (PluginGUI::labelsTimer);
    }

    void labelsTickParsed (benchmark::State& state)
    {
        for (auto _ : state)
            panel->applyLabelVisibility();
    }

    void controlsTick (benchmark::State& state)
    {
        for (auto _ : state)
            panel->timerCallback (PluginGUI::controlsTimer);
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    const auto folder = juce::File::createTempFile ("k580-panel-bench");
    folder.createDirectory();
    SpecialFolders::setDocumentsFolderOverride (folder.getChildFile ("documents"));
    SpecialFolders::setConfigFolderOverride (folder.getChildFile ("config"));

    {
        PluginProcessor processor;

        // A Default preset written long ago: its stamp is final, so an unchanged file is trusted.
        const auto preset = processor.presetFolder.findRootDefaultPreset();
        std::filesystem::last_write_time (preset.getFullPathName().toStdString(),
                                          std::filesystem::file_time_type::clock::now() - std::chrono::hours (1));

        auto gui = std::make_unique<PluginGUI> (processor);
        gui->setSize (372, 689);
        panel = gui.get();

        benchmark::RegisterBenchmark ("labelsTick/unchanged", labelsTickUnchanged)->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark ("labelsTick/parsed", labelsTickParsed)->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark ("controlsTick", controlsTick)->Unit (benchmark::kMicrosecond);

        benchmark::Initialize (&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();

        panel = nullptr;
    }

    SpecialFolders::setDocumentsFolderOverride ({});
    SpecialFolders::setConfigFolderOverride ({});
    folder.deleteRecursively();
    return 0;
}
