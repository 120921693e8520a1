#pragma once

// Moving the user's presets and folders without ever replacing another entry: renames that refuse
// an existing target (checked by the kernel, not before the call), and deletion into the
// freedesktop home trash with its ".trashinfo" record, so that the file manager can restore what
// the browser deleted. Nothing here copies and deletes: a move that would cross file systems fails
// and leaves the source where it was. Message thread (the preset browser); no shared state.

#include <juce_core/juce_core.h>

namespace FileMoves
{
    /** Renames source (a file or a folder) to target; fails, changing nothing, when target exists
        unless it is the very same entry (a change of letter case on a file system that ignores case). */
    juce::Result renameNoReplace (const juce::File& source, const juce::File& target);

    /** True when both paths lead to the same entry on disk (same device and inode). */
    bool isSameEntry (const juce::File& a, const juce::File& b);

    /** Moves entry (a file or a whole folder) into the user's trash, creating the trash's "files"
        and "info" folders when missing. On any failure nothing is moved and no record is left. */
    juce::Result moveToTrash (const juce::File& entry);
}
