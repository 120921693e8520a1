#pragma once

// Loads the built VST3 bundle through JUCE's own VST3 hosting, as a DAW does.

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace testing_support
{
    /** The bundle the build produced (…/K580 Morvid.vst3). */
    juce::File builtBundle();

    /** A new instance of the plug-in, or nullptr with the reason in `error`. */
    std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (double sampleRate, int blockSize,
                                                                juce::String& error);

    /** Runs `work` on a new thread (an audio thread) while this thread, the host's message thread,
        keeps dispatching messages as a host's run loop would; returns when the work is done. */
    void runOnAnotherThreadWhileDispatching (const std::function<void()>& work);

    /** Keeps the plug-in's editor open on the desktop. A Linux host hands the plug-in its run loop
        through the editor's frame; without it, JUCE's client runs its messages (and so its
        restartComponent calls, e.g. for a latency change) on a thread of its own. Needs a display. */
    class OpenEditor
    {
    public:
        explicit OpenEditor (juce::AudioPluginInstance& instance);
        ~OpenEditor();

        bool isOpen() const noexcept  { return editor != nullptr; }

    private:
        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };
}
