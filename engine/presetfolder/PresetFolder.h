#pragma once

// The preset root and its Default preset, held by the processor. Lists the preset files below the
// root and, on first use, creates the root and the Default preset from the current state; the
// Default preset also carries the editor's global options. Message thread only.

#include <juce_audio_processors/juce_audio_processors.h>

class PresetFolder
{
public:
    PresetFolder();
    ~PresetFolder();

    void setValueTreeState (juce::AudioProcessorValueTreeState* state) noexcept  { valueTreeState = state; }
    void setUndoManager (juce::UndoManager* manager) noexcept                    { undoManager = manager; }
    /** The processor's state lock, which guards the live state while the Default preset is made. */
    void setStateLock (const juce::CriticalSection* lock) noexcept               { stateLock = lock; }

    const juce::String& getRootPath() const noexcept  { return rootPath; }
    juce::File getRootFolder() const                  { return juce::File (rootPath); }

    /** Every usable preset file below the root, recursively, skipping hidden ones (the browser's
        temporary files) and every symbolic link, to a file or a folder. */
    juce::Array<juce::File> findAllPresetFiles() const;

    /** The Default preset of the root itself (the name compared ignoring case; it may be a link),
        or an empty File. A preset called "Default" in a subfolder is an ordinary user preset. */
    juce::File findRootDefaultPreset() const;

    /** Creates the Default preset when the root has none (under the state lock), then restores the
        processor's state from the root's Default presets. */
    void loadDefaultPreset (juce::AudioProcessor& processor);

    /** files (the preset files of the root), with the Default preset appended when it had to be
        created. The caller holds the processor's state lock. */
    juce::Array<juce::File> ensureDefaultPresetFile (juce::Array<juce::File> files);

    static bool isDefaultPresetFile (const juce::File& file);

private:
    juce::Array<juce::File> findRootPresetFiles() const;

    juce::String rootPath;
    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;
    juce::UndoManager* undoManager = nullptr;
    const juce::CriticalSection* stateLock = nullptr;

    JUCE_DECLARE_NON_COPYABLE (PresetFolder)
};
