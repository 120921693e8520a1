#pragma once

// Moving the user's presets and folders without ever replacing another entry: renames that refuse
// an existing target (checked by the kernel, not before the call), and deletion into the
// freedesktop trash of the entry's own file system (the home trash, or the file system's top-folder
// trash) with its ".trashinfo" record, so that the file manager can restore what the browser
// deleted. Nothing here copies and deletes: a move that would cross file systems fails
// and leaves the source where it was. Message thread (the preset browser); no shared state.

#include <juce_core/juce_core.h>

namespace FileMoves
{
    /** Renames source (a file or a folder) to target; fails, changing nothing, when target exists
        unless it is the very same entry (a change of letter case on a file system that ignores case). */
    juce::Result renameNoReplace (const juce::File& source, const juce::File& target);

    /** True when both paths lead to the same entry on disk (same device and inode). */
    bool isSameEntry (const juce::File& a, const juce::File& b);

    /** Moves entry (a file or a whole folder) into the trash of its file system, creating the
        trash's folders when missing. On any failure nothing is moved and no record is left;
        noTrash, when given, tells whether the failure was that no trash can take the entry (as
        opposed to the entry itself refusing to move). */
    juce::Result moveToTrash (const juce::File& entry, bool* noTrash = nullptr);

    /** Deletes entry for good, a folder with everything in it; links are removed, never followed.
        Only after the user agreed, where no trash can take the entry. */
    juce::Result deletePermanently (const juce::File& entry);
}
