// Measures what a global setting (a zoom step of the analyser panel, the value-label toggle) costs
// with a large preset library: the time the message thread spends in the call, and the time until
// the worker has written the value into every preset. The library is N copies of the Default
// preset in folders of 100, in a documents folder of the program's own under /tmp. Then the
// favourites store near its size limit (40,000 paths): reading it and one star.
//
//     k580_preset_patch_measure [N ...]   (default 1000 10000)

#include "engine/PluginProcessor.h"
#include "platform/SpecialFolders.h"
#include "presets/FavouritesStore.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{
    using Clock = std::chrono::steady_clock;

    double millisecondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    void measure (int presets)
    {
        char folderTemplate[] = "/tmp/k580-patch-measure-XXXXXX";
        if (::mkdtemp (folderTemplate) == nullptr)
            return;

        const juce::File documents (folderTemplate);
        SpecialFolders::setDocumentsFolderOverride (documents);

        {
            PluginProcessor processor;
            const auto root = processor.presetFolder.getRootFolder();
            juce::MemoryBlock preset;
            root.getChildFile ("Default.K580Preset").loadFileAsData (preset);

            for (int i = 0; i < presets; ++i)
            {
                const auto file = root.getChildFile ("Folder " + juce::String (i / 100))
                                      .getChildFile ("Preset " + juce::String (i) + ".K580Preset");
                file.getParentDirectory().createDirectory();
                file.replaceWithData (preset.getData(), preset.getSize());
            }

            double callWorst = 0.0, callSum = 0.0, passSum = 0.0;
            constexpr int steps = 5;

            for (int step = 0; step < steps; ++step)
            {
                const auto range = 24.0 - 2.0 * step;
                const auto start = Clock::now();
                processor.setValueInAllPresets (range, ExtraKeys::iirRange, extraType, 0);
                processor.setExtraValue (range, ExtraKeys::iirRange, extraType);
                const auto call = millisecondsSince (start);
                processor.waitForPresetPatches();
                const auto pass = millisecondsSince (start);

                callWorst = juce::jmax (callWorst, call);
                callSum += call;
                passSum += pass;
            }

            std::printf ("%6d presets: message thread %.2f ms (worst %.2f), every preset written after %.0f ms\n",
                         presets, callSum / steps, callWorst, passSum / steps);
        }

        SpecialFolders::setDocumentsFolderOverride ({});
        documents.deleteRecursively();
    }

    void measureFavourites (int entries)
    {
        char folderTemplate[] = "/tmp/k580-store-measure-XXXXXX";
        if (::mkdtemp (folderTemplate) == nullptr)
            return;

        const juce::File folder (folderTemplate);
        const auto storeFile = folder.getChildFile ("K580 Morvid_Presets.settings");

        {
            FavouritesStore store (storeFile);
            store.change ([entries] (juce::StringArray& paths)
            {
                for (int i = 0; i < entries; ++i)
                    paths.add ("/home/someone/Documents/Veltronic/K580 Morvid/Presets/Folder " + juce::String (i / 100)
                               + "/Preset " + juce::String (i) + ".K580Preset");
            });
        }

        auto start = Clock::now();
        FavouritesStore store (storeFile);
        const auto open = millisecondsSince (start);
        start = Clock::now();
        store.change ([] (juce::StringArray& paths) { paths.add ("/one/more.K580Preset"); });
        const auto star = millisecondsSince (start);

        std::printf ("favourites store of %d paths (%.1f MB): read %.1f ms, one star %.1f ms\n", store.getPaths().size(),
                     (double) storeFile.getSize() / 1.0e6, open, star);
        folder.deleteRecursively();
    }
}

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    if (argc < 2)
    {
        measure (1000);
        measure (10000);
    }

    for (int i = 1; i < argc; ++i)
        measure (std::atoi (argv[i]));

    measureFavourites (40000);

    return 0;
}
