// Build-time artwork generator: paints every picture the editor embeds and writes them as PNG files
// into the folder given on the command line. A file is rewritten only when its bytes change, so an
// unchanged picture does not make the build re-embed it.
//
// Usage: k580_artgen <output folder> <font folder> <fallback font file>

#include "ArtKit.h"
#include "Jobs.h"

#include <atomic>
#include <iostream>
#include <mutex>
#include <thread>

namespace
{
    bool writeIfChanged (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        juce::MemoryBlock existing;
        if (file.existsAsFile() && file.loadFileAsData (existing) && existing == bytes)
            return true;
        return file.replaceWithData (bytes.getData(), bytes.getSize());
    }

    // Loads every glyph the pictures use while one thread runs: the typefaces fill their glyph
    // tables lazily and are only read afterwards by the painting threads.
    void warmUpTypefaces()
    {
        juce::String all;
        for (juce::juce_wchar ch = 32; ch < 127; ++ch)
            all += juce::String::charToString (ch);
        all += juce::String (juce::CharPointer_UTF8 ("\xe2\x86\x92\xe2\x86\x90"));
        for (float h : { 12.0f, 20.0f })
        {
            juce::GlyphArrangement ga;
            ga.addLineOfText (art::legendFont (h), all, 0.0f, 0.0f);
            ga.addLineOfText (art::titleFont (h), all, 0.0f, 0.0f);
            juce::Path p;
            ga.createPath (p);
        }
    }
}

int main (int argc, char** argv)
{
    if (argc < 4)
    {
        std::cerr << "usage: k580_artgen <output folder> <font folder> <fallback font file>\n";
        return 2;
    }

    const juce::File outputFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! outputFolder.createDirectory())
    {
        std::cerr << "cannot create " << outputFolder.getFullPathName() << "\n";
        return 1;
    }

    art::loadTypefaces (juce::File (argv[2]), juce::File (argv[3]));
    warmUpTypefaces();

    std::vector<ArtJob> jobs;
    addPanelJobs (jobs);
    addKnobAndSlotJobs (jobs);
    addButtonJobs (jobs);

    std::atomic<size_t> next { 0 };
    std::atomic<int> failures { 0 };
    std::mutex logLock;
    auto worker = [&]
    {
        for (size_t i = next++; i < jobs.size(); i = next++)
        {
            const auto image = jobs[i].paint();
            juce::MemoryOutputStream stream;
            juce::PNGImageFormat png;
            const bool ok = image.isValid() && png.writeImageToStream (image, stream)
                         && writeIfChanged (outputFolder.getChildFile (jobs[i].fileName), stream.getMemoryBlock());
            if (! ok)
            {
                ++failures;
                const std::lock_guard<std::mutex> l (logLock);
                std::cerr << "failed: " << jobs[i].fileName << "\n";
            }
        }
    };

    const int threadCount = juce::jlimit (1, 8, (int) std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back (worker);
    for (auto& t : threads)
        t.join();

    jobs.clear();
    art::releaseTypefaces();
    juce::DeletedAtShutdown::deleteAll();
    return failures == 0 ? 0 : 1;
}
