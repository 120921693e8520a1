#pragma once

// The folders of the user's machine that the plug-in reads and writes. The shared documents folder
// is the user's documents folder (XDG user dirs, else ~/Documents); tests point it somewhere else so
// that nothing of theirs ever lands in a real home folder. Any thread.

#include <juce_core/juce_core.h>

namespace SpecialFolders
{
    /** The documents folder that holds the maker's folder (presets, user guides). */
    juce::File getDocumentsFolder();

    /** Replaces the documents folder for the whole process; an empty File restores the real one. */
    void setDocumentsFolderOverride (const juce::File& folder);
}
