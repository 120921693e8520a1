#pragma once

// The folders of the user's machine that the plug-in reads and writes. The shared documents folder
// is the user's documents folder (XDG_DOCUMENTS_DIR of user-dirs.dirs in the configuration folder,
// when that names an existing folder, else ~/Documents); the configuration folder holds
// the favourites store (XDG_CONFIG_HOME, else ~/.config); the trash is the freedesktop home trash
// (XDG_DATA_HOME/Trash, else ~/.local/share/Trash). Tests point each of them somewhere else so that
// nothing of theirs ever lands in a real home folder. Any thread.

#include <juce_core/juce_core.h>

namespace SpecialFolders
{
    /** The documents folder that holds the maker's folder (presets, user guides). */
    juce::File getDocumentsFolder();

    /** The folder that the user-dirs.dirs text fileText assigns to name ("XDG_DOCUMENTS_DIR"), with
        "$HOME" read as home; an empty File when it assigns none or no absolute path. */
    juce::File userDirsEntry (const juce::String& fileText, const juce::String& name, const juce::File& home);

    /** Replaces the documents folder for the whole process; an empty File restores the real one. */
    void setDocumentsFolderOverride (const juce::File& folder);

    /** The user's configuration folder (per user settings such as the favourites store). */
    juce::File getConfigFolder();
    void setConfigFolderOverride (const juce::File& folder);

    /** The user's home trash folder (holding "files" and "info"); it may not exist yet. */
    juce::File getTrashFolder();
    void setTrashFolderOverride (const juce::File& folder);
}
