// Measures what opening the plug-in window costs: the time from constructing the editor to the end
// of its first full paint at the default size, for the first window of the process (cold: the
// artwork is decoded) and for a reopened one (warm); the process memory the first window adds and
// what a second instance's window adds; and, with a window on the desktop and audio running in
// real time on another thread, the share of one core the message thread uses.
//
//     k580_editor_measure [seconds of the load run, default 10] [height of the first window]
//
// With a height (e.g. 1378 for the double-size window) the process's first window opens at that
// size, as a host restoring a session saved with a larger window does; the warm and load runs
// then use that size too.
//
// Needs a display for the load run (e.g. xvfb-run -a -s "-screen 0 1920x1080x24").

#include "ui/EmbeddedImages.h"
#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"
#include "platform/SpecialFolders.h"
#include "support/XErrorHandler.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/resource.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace
{
    double residentMegabytes()
    {
        juce::StringArray lines;
        juce::File ("/proc/self/status").readLines (lines);
        for (const auto& line : lines)
            if (line.startsWith ("VmRSS:"))
                return line.fromFirstOccurrenceOf (":", false, false).trim().getDoubleValue() / 1024.0;
        return 0.0;
    }

    double threadCpuSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_THREAD, &usage);
        return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
             + 1.0e-6 * (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    }

    double millisecondsSince (std::chrono::steady_clock::time_point t0)
    {
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - t0).count();
    }

    /** Constructs an editor and paints all of it once; returns the milliseconds that took. */
    double openAndPaint (PluginProcessor& processor, std::unique_ptr<PluginEditor>& editor)
    {
        const auto t0 = std::chrono::steady_clock::now();
        editor = std::make_unique<PluginEditor> (processor);
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        juce::ignoreUnused (image);
        return millisecondsSince (t0);
    }
}

int main (int argc, char** argv)
{
    const double loadSeconds = argc > 1 ? juce::String (argv[1]).getDoubleValue() : 10.0;
    const int firstHeight = argc > 2 ? juce::String (argv[2]).getIntValue() : 0;

    installLoggingXErrorHandler();
    juce::ScopedJuceInitialiser_GUI gui;
    const auto documents = juce::File::createTempFile ("k580-measure");
    documents.createDirectory();
    SpecialFolders::setDocumentsFolderOverride (documents);

    {
        auto processor = std::make_unique<PluginProcessor>();
        if (firstHeight > 0)
        {
            processor->setExtraValue (juce::roundToInt (firstHeight * 372.0 / 689.0), ExtraKeys::windowWidth, extraType);
            processor->setExtraValue (firstHeight, ExtraKeys::windowHeight, extraType);
        }
        const double before = residentMegabytes();

        std::unique_ptr<PluginEditor> editor;
        const double cold = openAndPaint (*processor, editor);
        const double withWindow = residentMegabytes();
        std::printf ("cold open to first paint at %d x %d: %.1f ms (%d images decoded, %.1f MB of pixels)\n",
                     editor->getWidth(), editor->getHeight(), cold, EmbeddedImages::numDecoded(),
                     (double) EmbeddedImages::decodedBytes() / 1.0e6);
        std::printf ("memory the first window adds: %.1f MB (process %.1f MB)\n", withWindow - before, withWindow);

        editor.reset();
        double warmBest = 1.0e9, warmSum = 0.0;
        constexpr int reopenings = 20;
        for (int i = 0; i < reopenings; ++i)
        {
            const double warm = openAndPaint (*processor, editor);
            warmBest = juce::jmin (warmBest, warm);
            warmSum += warm;
            editor.reset();
        }
        std::printf ("warm reopen to first paint: %.1f ms mean, %.1f ms best of %d\n", warmSum / reopenings, warmBest, reopenings);

        openAndPaint (*processor, editor);
        const double oneWindow = residentMegabytes();
        auto second = std::make_unique<PluginProcessor>();
        const double secondProcessorOnly = residentMegabytes();
        std::unique_ptr<PluginEditor> secondEditor;
        openAndPaint (*second, secondEditor);
        std::printf ("second instance: processor %.1f MB, its window %.1f MB more\n",
                     secondProcessorOnly - oneWindow, residentMegabytes() - secondProcessorOnly);
        secondEditor.reset();
        second.reset();

        // The first window made twice as large: art held at half resolution is decoded in full.
        if (firstHeight <= 0)
        {
            const double small = residentMegabytes();
            const auto t0 = std::chrono::steady_clock::now();
            editor->setSize (744, 1378);
            juce::ignoreUnused (editor->createComponentSnapshot (editor->getLocalBounds()));
            std::printf ("first window grown to 744 x 1378, to its first paint: %.1f ms, %.1f MB more (%.1f MB of pixels)\n",
                         millisecondsSince (t0), residentMegabytes() - small, (double) EmbeddedImages::decodedBytes() / 1.0e6);
            editor->setSize (372, 689);
        }

        // Load: the window on the desktop, audio in real time on another thread, the message loop
        // running the timers and repaints.
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr && loadSeconds > 0.0)
        {
            constexpr double rate = 48000.0;
            constexpr int block = 512;
            processor->setPlayConfigDetails (2, 2, rate, block);
            processor->prepareToPlay (rate, block);
            editor->addToDesktop (0);
            editor->setVisible (true);

            std::atomic<bool> running { true };
            std::thread audio ([&]
            {
                juce::AudioBuffer<float> buffer (2, block);
                juce::MidiBuffer midi;
                auto next = std::chrono::steady_clock::now();
                double phase = 0.0;
                while (running)
                {
                    for (int i = 0; i < block; ++i, phase += 2.0 * juce::MathConstants<double>::pi * 440.0 / rate)
                        for (int ch = 0; ch < 2; ++ch)
                            buffer.setSample (ch, i, (float) (0.3 * std::sin (phase)));
                    processor->processBlock (buffer, midi);
                    next += std::chrono::microseconds ((int) (1.0e6 * block / rate));
                    std::this_thread::sleep_until (next);
                }
            });

            auto messageThreadShare = [&]
            {
                juce::MessageManager::getInstance()->runDispatchLoopUntil (500);   // settle
                const double cpu0 = threadCpuSeconds();
                const auto t0 = std::chrono::steady_clock::now();
                juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (loadSeconds * 1000.0));
                return 100.0 * (threadCpuSeconds() - cpu0) / (millisecondsSince (t0) / 1000.0);
            };
            const double withWindowShare = messageThreadShare();
            editor->removeFromDesktop();
            editor.reset();

            // The wide window, 1092 x 689, with the analyser panel and both spectra shown.
            processor->setExtraValue (2, ExtraKeys::plotter, extraType);
            processor->setExtraValue (1092, ExtraKeys::windowWidth, extraType);
            processor->setExtraValue (689, ExtraKeys::windowHeight, extraType);
            editor = std::make_unique<PluginEditor> (*processor);
            editor->addToDesktop (0);
            editor->setVisible (true);
            const auto wideSize = editor->getBounds();
            const double wideWindowShare = messageThreadShare();
            editor->removeFromDesktop();
            editor.reset();

            const double withoutWindowShare = messageThreadShare();
            running = false;
            audio.join();
            std::printf ("message thread with audio running, over %.0f s each: %.2f %% of one core with the window open, "
                         "%.2f %% with the wide window (%d x %d) open, %.2f %% with it closed\n", loadSeconds, withWindowShare,
                         wideWindowShare, wideSize.getWidth(), wideSize.getHeight(), withoutWindowShare);
        }

        editor.reset();
        processor.reset();
    }

    SpecialFolders::setDocumentsFolderOverride ({});
    documents.deleteRecursively();
    return 0;
}
