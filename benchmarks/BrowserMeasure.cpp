// Measures the preset browser in a large library: opening the browser on the current preset, Next on
// the name bar and a Down key in the list, for one folder of 1000 and of 10,000 presets, and opening
// the browser over 1000 folders. Each figure is the median of several runs, in milliseconds. The
// library is written once into a temporary documents folder; no display is needed.
//
//     k580_browser_measure [runs per figure, default 9]

#include "engine/ControlIds.h"
#include "engine/PluginProcessor.h"
#include "platform/SpecialFolders.h"
#include "presets/MPresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
    template <typename Action>
    double medianMilliseconds (int runs, Action&& action)
    {
        std::vector<double> times;

        for (int i = 0; i < runs; ++i)
        {
            const auto t0 = std::chrono::steady_clock::now();
            action();
            times.push_back (std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - t0).count());
        }

        std::sort (times.begin(), times.end());
        return times[times.size() / 2];
    }

    juce::MemoryBlock stateOf (PluginProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    /** A fresh preset root holding count presets (names in no particular order) in one folder. */
    void writeLibrary (const juce::File& documents, int count, int folders)
    {
        const auto root = documents.getChildFile ("Veltronic/K580 Morvid/Presets");
        root.deleteRecursively();
        root.createDirectory();

        PluginProcessor source;
        const auto bytes = stateOf (source);
        juce::Random random (42);

        root.getChildFile ("Default.K580Preset").replaceWithData (bytes.getData(), bytes.getSize());

        for (int i = 0; i < count; ++i)
            root.getChildFile ("Preset " + juce::String (random.nextInt (1000000)) + " " + juce::String (i) + ".K580Preset")
                .replaceWithData (bytes.getData(), bytes.getSize());

        for (int i = 0; i < folders; ++i)
            root.getChildFile ("Folder " + juce::String (i)).createDirectory();
    }

    void measureFolder (const juce::File& documents, int count, int folders, int runs)
    {
        writeLibrary (documents, count, folders);

        PluginProcessor processor;
        MPresetManager manager (processor);
        manager.setBounds (0, 0, 744, 482);

        // The current preset in the middle of the list, so Next and Down never reach its end.
        const auto root = manager.getPresetsRoot();
        manager.getListModel().showFolder (root);
        const auto middle = juce::File (manager.getListModel().getPathForRow (manager.getListModel().getNumRows() / 2));
        manager.loadPreset (middle);

        const auto open = medianMilliseconds (runs, [&]
        {
            manager.getNameButton().onClick();
            manager.setBrowserOpen (false);
        });

        const auto next = medianMilliseconds (runs, [&]
        {
            manager.buttonClicked (&manager.getNextButton());
            manager.buttonClicked (&manager.getPreviousButton());
        }) / 2.0;

        manager.getNameButton().onClick();
        const auto down = medianMilliseconds (runs, [&]
        {
            manager.getList().keyPressed (juce::KeyPress (juce::KeyPress::downKey));
            manager.getList().keyPressed (juce::KeyPress (juce::KeyPress::upKey));
        }) / 2.0;

        std::printf ("%6d presets, %5d folders: open %8.2f ms   Next %8.2f ms   Down key %8.2f ms\n",
                     count, folders, open, next, down);
    }
}

int main (int argc, char** argv)
{
    const int runs = argc > 1 ? juce::jmax (1, juce::String (argv[1]).getIntValue()) : 9;

    juce::ScopedJuceInitialiser_GUI gui;
    const auto documents = juce::File::createTempFile ("k580-browser-measure");
    documents.createDirectory();
    SpecialFolders::setDocumentsFolderOverride (documents);
    SpecialFolders::setConfigFolderOverride (documents.getChildFile ("config"));

    measureFolder (documents, 1000, 0, runs);
    measureFolder (documents, 10000, 0, juce::jmax (1, runs / 3));
    measureFolder (documents, 10, 1000, runs);

    SpecialFolders::setDocumentsFolderOverride ({});
    SpecialFolders::setConfigFolderOverride ({});
    documents.deleteRecursively();
    return 0;
}
