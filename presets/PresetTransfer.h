#pragma once

// What a drop in the preset browser does to the files: the drag descriptions the folder tree and the
// preset list hand over, the checks that decide whether a folder accepts a drag, and the move, copy
// and import of presets and folders. Nothing here overwrites: a name that exists in the target is a
// conflict, checked at the moment of the move or copy itself (the rename refuses to replace). Nothing
// leaves the preset root or lands outside it, and a copy reaches its final name only complete and
// verified. Message thread (drop callbacks); no GUI.

#include <juce_core/juce_core.h>

#include <functional>

namespace PresetTransfer
{
    //==========================================================================
    // Drag descriptions: {"kind": "dir", "path": folder} from the tree and
    // {"kind": "files", "paths": [preset files]} from the preset list.

    juce::var makeFolderDragDescription (const juce::String& path);
    juce::var makeFilesDragDescription (const juce::StringArray& paths);

    /** True for a folder description; path becomes its full path (empty when it has none). */
    bool readFolderDragDescription (const juce::var& description, juce::String& path);

    /** True for a preset-files description holding at least one path; paths become the full paths. */
    bool readFilesDragDescription (const juce::var& description, juce::StringArray& paths);

    //==========================================================================
    /** An existing file (not a folder) with the preset extension, compared ignoring case. */
    bool isPresetFile (const juce::File& file);

    /** A preset file whose base name is "Default", ignoring case. */
    bool isDefaultPresetFile (const juce::File& file);

    /** entry, with every link resolved, is root or lies below it (root's own links resolved too). */
    bool liesWithinRoot (const juce::File& entry, const juce::File& root);

    /** Whether target may receive the dragged folder: both existing folders inside root, the dragged
        one below root (never root itself), and target neither the folder nor inside it (links
        resolved, paths compared exactly). */
    bool canReceiveFolder (const juce::File& target, const juce::File& folder, const juce::File& root);

    /** Whether target may receive preset files from the list: an existing folder inside root and at
        least one path, every one a preset file below root that is not a Default preset. */
    bool canReceivePresets (const juce::File& target, const juce::StringArray& paths, const juce::File& root);

    /** Whether target may receive files from the file manager: an existing folder inside root and
        every entry a preset file that is not a Default preset (an empty list is accepted). */
    bool canImportFiles (const juce::File& target, const juce::StringArray& files, const juce::File& root);

    //==========================================================================
    enum class Outcome { done, nameTaken, failed };

    /** Moves or copies folder, with everything in it (links copied as links, never followed), into
        target under its own name. A move across file systems copies, verifies the copy and only then
        removes the source; a failed copy leaves nothing under the final name. */
    Outcome transferFolder (const juce::File& folder, const juce::File& target, bool copy, const juce::File& root);

    /** Where transferFolder puts folder inside target (its own name, a "~" name taken literally). */
    juce::File placeInFolder (const juce::File& folder, const juce::File& target);

    /** Moves or copies each preset file into target under its own name; returns how many failed
        (name conflicts included). The others stay moved or copied; moved, when given, hears of each
        file a move has put in its new place (old place, new place), never of a copy. */
    int transferPresets (const juce::StringArray& paths, const juce::File& target, bool copy, const juce::File& root,
                         const std::function<void (const juce::File& from, const juce::File& to)>& moved = {});

    /** Copies files from the file manager into target; returns how many failed. A file is copied only
        when it holds a state blob of this plug-in within the size cap, under a safe name. */
    int importFiles (const juce::StringArray& files, const juce::File& target, const juce::File& root);

    /** The name a preset file from outside gets in the preset folder: its base name cleaned as a
        typed preset name is (PresetNames::makeLegal: no control characters, file-system specials,
        leading dots, blanks and "~", or trailing dots), with the preset extension appended and the
        whole held to 255 bytes; empty when nothing usable is left or the name is a Default preset's. */
    juce::String safeImportName (const juce::String& fileName);

    //==========================================================================
    // The warnings a drop shows (title and text).
    struct Warning { juce::String title, text; };

    Warning folderNameTaken();
    Warning folderTransferFailed (bool copy);
    Warning presetsTransferFailed (bool copy);
    Warning importFailed();
}
