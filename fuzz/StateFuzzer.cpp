// libFuzzer target: arbitrary bytes as a host's saved state and as a preset file. Neither may crash,
// hang, leak or raise a JUCE assertion, and whatever state results must save and restore to the
// same bytes.

#include "engine/PluginProcessor.h"
#include "engine/StateBlob.h"
#include "platform/SpecialFolders.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <cstdlib>

namespace
{
    // The build defines JUCE_LOG_ASSERTIONS, so every assertion passes through here.
    class AbortOnAssertion : public juce::Logger
    {
        void logMessage (const juce::String& message) override
        {
            std::fputs ((message + "\n").toRawUTF8(), stderr);
            if (message.contains ("JUCE Assertion failure"))
                std::abort();
        }
    };

    struct Harness
    {
        Harness()
        {
            juce::Logger::setCurrentLogger (&logger);

            char folderTemplate[] = "/tmp/k580-fuzz-documents-XXXXXX";
            if (::mkdtemp (folderTemplate) == nullptr)
                std::abort();
            documents = juce::File (folderTemplate);
            SpecialFolders::setDocumentsFolderOverride (documents);

            processor = std::make_unique<PluginProcessor>();
            defaultPreset = processor->presetFolder.findRootDefaultPreset();
            if (! defaultPreset.existsAsFile())
                std::abort();
        }

        ~Harness()
        {
            processor.reset();
            SpecialFolders::setDocumentsFolderOverride ({});
            documents.deleteRecursively();
            juce::Logger::setCurrentLogger (nullptr);
        }

        AbortOnAssertion logger;
        juce::ScopedJuceInitialiser_GUI gui;
        juce::File documents, defaultPreset;
        std::unique_ptr<PluginProcessor> processor;
    };

    Harness& harness()
    {
        static Harness h;
        return h;
    }

    juce::MemoryBlock stateOf (PluginProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& h = harness();
    auto& p = *h.processor;

    // As a host's saved state: accepted or ignored, it must leave a state that round-trips.
    p.setStateInformation (data, (int) juce::jmin (size, (std::size_t) std::numeric_limits<int>::max()));
    const auto saved = stateOf (p);
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    if (stateOf (p) != saved)
        std::abort();

    // As the Default preset file: read and patched through the preset-file operations.
    if (! h.defaultPreset.replaceWithData (data, size) && size > 0)
        std::abort();

    const auto value = p.getDefaultPresetValue (ExtraKeys::tooltip, extraType);
    if (value.toString().isEmpty() && ! StateBlob::read (data, size).has_value())
        std::abort();

    p.setDefaultPresetValue (2, ExtraKeys::tooltip, extraType);
    if (StateBlob::read (data, size).has_value()
        && ! StateBlob::read (*StateBlob::readFile (h.defaultPreset)).has_value())
        std::abort();

    return 0;
}
