/*
 * Turns the build's binary path into a bundle, creates the first plug-in type found in it, and
 * keeps the message loop turning while a worker runs or an editor opens.
 */
#include "support/HostedPlugin.h"

#include "TestPaths.h"

#include <atomic>
#include <thread>

namespace testing_support
{
    juce::File builtBundle()
    {
        // The binary sits in <bundle>/Contents/x86_64-linux.
        return juce::File (K580_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
    }

    std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (double sampleRate, int blockSize,
                                                                juce::String& error)
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, builtBundle().getFullPathName());

        // The scan doesn't write to error, so an empty result has to fill it here.
        if (types.isEmpty())
        {
            error = "no plug-in found in " + builtBundle().getFullPathName();
            return nullptr;
        }

        return format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    }

    void runOnAnotherThreadWhileDispatching (const std::function<void()>& work)
    {
        std::atomic<bool> done { false };
        std::thread worker ([&] { work(); done = true; });

        // Joining at once would deadlock if work() waits for something the message thread must
        // deliver, hence dispatching in 5 ms slices until done is set.
        while (! done.load())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        worker.join();
    }

    OpenEditor::OpenEditor (juce::AudioPluginInstance& instance)
        : editor (instance.createEditorIfNeeded())
    {
        if (editor != nullptr)
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        }
    }

    // Deleting the editor also takes it off the desktop; the plug-in instance must still be alive
    // then.
    OpenEditor::~OpenEditor() = default;
}
