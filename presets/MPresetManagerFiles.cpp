// The browser's file operations: loading a preset into the processor, saving the state as a
// preset (Save, Save as, overwriting after a question), renaming and deleting presets and
// folders, new folders. Every name typed becomes an entry of the folder meant and nothing else;
// every write is atomic and checked; nothing is replaced without a question or deleted beyond the
// trash. Failures are reported and change nothing. Message thread only.

#include "presets/MPresetManager.h"

#include "engine/ControlIds.h"
#include "engine/PluginProcessor.h"
#include "engine/StateBlob.h"
#include "platform/AtomicFile.h"
#include "platform/FileAttributes.h"
#include "platform/FileMoves.h"
#include "platform/FolderLock.h"
#include "engine/presetfolder/PresetPaths.h"
#include "engine/presetfolder/PresetFolder.h"
#include "presets/PresetNames.h"
#include "engine/presetfolder/StateEntries.h"

namespace
{
    /** Real presets are a few kilobytes; anything larger is not read into memory. */
    constexpr juce::int64 maxPresetFileSize = 1024 * 1024;

    const char* const reservedNameMessage = "The name Default is kept for the Default Preset.";

    // The comparison with an empty File comes first, so an unset path is answered without touching
    // the disk. A folder of that name gives false, as does a name nothing exists under.
    bool namesAFile (const juce::File& file)
    {
        return file != juce::File() && FileAttributes::read (file).kind == FileAttributes::Kind::file;
    }

    bool namesAFolder (const juce::File& folder)
    {
        return folder != juce::File() && FileAttributes::read (folder).kind == FileAttributes::Kind::folder;
    }

    // A link whose target is gone can report exists() as false although it still occupies its
    // name. The second test counts it as taken, so callers don't treat that name as free.
    bool entryExists (const juce::File& entry)
    {
        return entry.exists() || entry.isSymbolicLink();
    }

    juce::String outsideRootMessage (const juce::String& name)
    {
        return "'" + name + "' lies outside the preset folder and was left as it is.";
    }
}

//==============================================================================
bool MPresetManager::isWritableInsideRoot (const juce::File& entry) const
{
    // The root is resolved as well, because the entry is compared in resolved form below. If the
    // root itself is reached through a link, comparing against its unresolved path would turn
    // every entry away.
    const auto root = FileAttributes::resolved (presetsRoot);

    if (root == juce::File() || entry == juce::File())
        return false;

    // An entry yet to be made is judged by the folder it will be made in; an existing one, a link
    // included, by where it leads.
    auto probe = entry;
    // Climbs to the nearest ancestor that exists. For root/A/B/x with only root/A on disk, the
    // probe stops at root/A. The second condition ends the climb at the top of the file system,
    // where a directory is its own parent.
    while (! entryExists (probe) && probe.getParentDirectory() != probe)
        probe = probe.getParentDirectory();

    // A link placed inside the root but leading elsewhere resolves to a path outside and is
    // refused. Equality with the root is accepted because a new file directly in the root is
    // judged by the root itself.
    const auto resolved = FileAttributes::resolved (probe);
    return resolved != juce::File() && (resolved == root || resolved.isAChildOf (root));
}

//==============================================================================
juce::String MPresetManager::makeLegalPresetName (const juce::String& text)
{
    return PresetNames::makeLegal (text);
}

juce::String MPresetManager::getCurrentPresetFileName() const
{
    // The stored name is a path relative to the root and may use either separator, so the later of
    // the two marks the cut. "Bass\Deep" has its separator at index 4 and gives "Deep"; a name
    // without one gives cut -1 and is returned whole.
    const auto stored = processor->getExtraValue (ExtraKeys::presetName, extraType).toString();
    const auto cut = juce::jmax (stored.lastIndexOfChar ('/'), stored.lastIndexOfChar ('\\'));
    return cut >= 0 ? stored.substring (cut + 1) : stored;
}

// The name alone is not enough: a preset called Default in a subfolder is not the root's one, and
// neither is a path in the root with no file behind it.
bool MPresetManager::isRootDefault (const juce::File& file) const
{
    return file.getParentDirectory() == presetsRoot && PresetFolder::isDefaultPresetFile (file) && namesAFile (file);
}

//==============================================================================
bool MPresetManager::applyPresetFile (const juce::File& file)
{
    auto refuse = [this]
    {
        showWarning ("Load Preset", "Couldn't read the preset file.");
        return false;
    };

    // The size is tested before anything is read, so an oversized file never reaches memory. A
    // file of exactly 1048576 bytes still passes.
    if (! isInsideRoot (file) || file.getSize() > maxPresetFileSize)
        return refuse();

    const auto bytes = StateBlob::readFile (file);

    if (! bytes.has_value() || bytes->getSize() == 0)
        return refuse();

    // The processor replaces its state only for a blob of its own; a state object that stays the
    // same one tells that the file was refused, and then nothing of the live state has changed.
    auto& state = processor->getValueTreeState();
    // Copying a ValueTree copies a reference to the same underlying object, and == compares that
    // identity, not the content. A preset with exactly the current values therefore still counts
    // as loaded, as long as the processor installed a new object.
    const auto before = state.state;
    processor->setStateInformation (bytes->getData(), (int) bytes->getSize());

    if (state.state == before)
        return refuse();

    return true;
}

void MPresetManager::loadPreset (const juce::File& file)
{
    // A question left open would otherwise act on the state this load brings.
    hidePanels();

    // The load runs only for an existing file. When either test fails, the name bar, the stored
    // name and the modified marker stay as they were.
    if (! namesAFile (file) || ! applyPresetFile (file))
        return;

    // Must follow the load: the incoming state carries the name written into it when it was saved.
    // Setting the name afterwards makes it match where the file lies now, even if it was moved or
    // renamed outside the browser.
    setCurrentPreset (file, true);
    repaint();
}

void MPresetManager::setCurrentPreset (const juce::File& file, bool loaded)
{
    // A file for which no stored name can be formed gives an empty string, and the previous stored
    // name is then kept rather than blanked.
    if (const auto name = PresetPaths::storedNameForFile (presetsRoot, file); name.isNotEmpty())
        processor->setExtraValue (name, ExtraKeys::presetName, extraType);

    if (loaded)
        presetLoaded = 1;

    resetModifiedState();
    currentPresetFile = file;
    nameButton.setButtonText (file.getFileNameWithoutExtension());
}

//==============================================================================
bool MPresetManager::writePresetTo (juce::File file, const juce::String& failureTitle,
                                    const juce::String& failureMessage, const std::function<juce::File()>& nextFreeFile)
{
    // All refusals come before the state is fetched, so a rejected target costs no write. This one
    // covers a path that can't be expressed as a stored name and a target folder that is missing.
    if (PresetPaths::storedNameForFile (presetsRoot, file).isEmpty() || ! namesAFolder (file.getParentDirectory()))
    {
        showWarning (failureTitle, failureMessage);
        return false;
    }

    if (! isWritableInsideRoot (file))
    {
        showWarning (failureTitle, outsideRootMessage (file.getFileNameWithoutExtension()));
        return false;
    }

    // A read-only preset gets a message of its own, before the general write failure could hide
    // the reason. A file that doesn't exist yet has another kind and passes.
    if (const auto info = FileAttributes::read (file); info.kind == FileAttributes::Kind::file && info.readOnly)
    {
        showWarning (failureTitle, "The preset '" + file.getFileNameWithoutExtension() + "' is read-only and was not overwritten.");
        return false;
    }

    // The file carries its own name and no modified marker; the live state takes both only once
    // the file is written.
    juce::MemoryBlock current;
    // The state is serialised and parsed back into a separate tree, so the entries changed below
    // go into the file's copy and not into the running processor.
    processor->getStateInformation (current);
    auto state = StateBlob::read (current);

    if (! state.has_value())
    {
        showWarning (failureTitle, failureMessage);
        return false;
    }

    StateEntries::set (*state, ExtraKeys::redDotState, 0, nullptr);

    // Declared outside the block because the lock lasts only to the block's end: warnings and the
    // list refresh below run with it already released.
    bool written = false;
    {
        // The root's lock keeps a global setting being written into every preset from undoing this.
        const FolderLock lock (FileAttributes::resolved (presetsRoot));

        // A name found free may be taken by another instance before the file lands: a new preset
        // never replaces it, but takes the next free name.
        for (int attempt = 0; attempt < 100 && file != juce::File(); ++attempt)
        {
            // Set anew on each attempt, because file may have changed since the last one and the
            // name inside the preset has to match the file it lands in. The bytes are rebuilt for
            // the same reason.
            StateEntries::set (*state, ExtraKeys::presetName, PresetPaths::storedNameForFile (presetsRoot, file), nullptr);
            const auto bytes = StateBlob::write (*state);

            // Without nextFreeFile the caller means to replace this very file, so there is one
            // attempt and no search for another name.
            if (nextFreeFile == nullptr)
            {
                // A preset that is a link (inside the root, checked above) stays one: its file is
                // what gets the new bytes.
                const auto target = FileAttributes::read (file).link ? FileAttributes::resolved (file) : file;
                written = target != juce::File() && AtomicFile::write (target, bytes).wasOk();
                break;
            }

            bool nameTaken = false;
            written = AtomicFile::writeNew (file, bytes, nameTaken).wasOk();

            // Only a taken name is worth another attempt. Any other failure, such as a full disk,
            // would repeat under the next name too, so it ends the loop and is reported below.
            if (written || ! nameTaken)
                break;

            // An empty File from here ends the loop through its condition, with written still
            // false, and so leads to the failure warning.
            file = nextFreeFile();
        }
    }

    if (! written)
    {
        showWarning (failureTitle, failureMessage);
        return false;
    }

    // Uses file as it stands after the loop, which can be a later free name than the one the
    // caller passed in. The live state takes the name here, after the write has succeeded.
    setCurrentPreset (file, true);

    listModel.showFolder (currentFolderFile());
    list.updateContent();

    // The folder has just been read again, so a new preset has its row by now. A negative row
    // means the list doesn't hold the path, and the selection is then left alone.
    if (const auto row = listModel.getRowForPath (file.getFullPathName()); row >= 0)
        list.selectRow (row);

    // Reached only after a successful save; the failure paths return earlier and leave the browser
    // as it is.
    setBrowserOpen (false);
    return true;
}

// Passes no nextFreeFile, which makes writePresetTo replace the file. Call it only once the user
// has agreed or when the preset is the current one, as confirmOverwrite does.
void MPresetManager::writePresetFile (const juce::File& file)
{
    writePresetTo (file, "Error whilst saving", "Couldn't overwrite the selected preset!");
}

void MPresetManager::askOverwrite (const juce::File& file, const juce::String& name)
{
    // Has to come before pendingOverwrite is set, since hiding a panel drops its action.
    hidePanels();
    overwritePanel.setMessageOnly (false);
    overwritePanel.setMessage ("Overwrite the preset '" + name + "'?");
    // The file is captured by value, so the answer applies to the preset named in the question
    // even if another row is selected while it is open.
    pendingOverwrite = [this, file] { writePresetFile (file); };
    resized();
}

void MPresetManager::showNotice (WarningInlinePanel& panel, const juce::String& text)
{
    // Hiding first also drops an action left from an earlier question, so the notice's single
    // button can't trigger it.
    hidePanels();
    panel.setMessageOnly (true);
    panel.setMessage (text);
    resized();
}

void MPresetManager::showNameEntry (SaveAsInlinePanel& panel, const juce::String& text)
{
    // Drops the pending actions of panels that were open. Callers therefore assign pendingSave or
    // pendingRename after this call, never before it.
    hidePanels();
    // The false suppresses the editor's change notification, since this text was not typed by the
    // user.
    panel.editor.setText (text, false);
    panel.editor.selectAll();
    panel.setVisible (true);
    // Comes after setVisible because a component that isn't showing can't take the keyboard focus.
    panel.editor.grabKeyboardFocus();
}

// Serves three situations in turn: the answer to an open question, the button of a notice, and the
// save shortcut with neither open. The order matters, since a question must be answered before the
// selection is looked at.
void MPresetManager::confirmOverwrite()
{
    if (pendingOverwrite != nullptr)
    {
        // The action is taken out and the member cleared before it runs, so it can run only once
        // and may itself leave a new pending action behind.
        auto action = std::move (pendingOverwrite);
        pendingOverwrite = nullptr;
        action();
        return;
    }

    // A visible panel without an action is a notice, such as the one from saveClicked; its button
    // only closes it.
    if (overwritePanel.isVisible())
    {
        overwritePanel.setVisible (false);
        return;
    }

    const auto selected = selectedPresetFile();

    if (selected == juce::File())
        return;

    // The shortcut overwrites at once only the preset the name bar shows; any other row asks.
    if (selected == currentPresetFile)
        writePresetFile (selected);
    else
        askOverwrite (selected, selected.getFileNameWithoutExtension());
}

// Tries three targets in order: the selected row, which asks before overwriting; the stored
// preset's name, offered for entry if the current folder exists; and otherwise a notice.
void MPresetManager::saveClicked()
{
    pendingOverwrite = nullptr;

    if (const auto selected = selectedPresetFile(); selected != juce::File())
    {
        askOverwrite (selected, selected.getFileNameWithoutExtension());
        return;
    }

    const auto name = getCurrentPresetFileName();

    if (name.isNotEmpty() && namesAFolder (currentFolderFile()))
    {
        showNameEntry (saveAsPanel, name);
        // Routes the confirmation to saveAsNamedPreset, which asks when the name exists. Without
        // this action saveAsPanelConfirmed would save under the next free name instead. It is set
        // after showNameEntry, which would drop it.
        pendingSave = [this] (const juce::String& text) { saveAsNamedPreset (text); };
        return;
    }

    showNotice (overwritePanel, "Pick a preset to save!");
}

void MPresetManager::saveAsClicked()
{
    // Without a pending action, confirming the panel goes to saveAsNewPreset, which never
    // overwrites.
    pendingSave = nullptr;

    // The button toggles: pressing it while the name entry is up closes the entry without saving.
    if (saveAsPanel.isVisible())
    {
        saveAsPanel.setVisible (false);
        resized();
        return;
    }

    const auto name = getCurrentPresetFileName();
    showNameEntry (saveAsPanel, name.isNotEmpty() ? name : juce::String ("New Preset"));
}

void MPresetManager::saveAsPanelConfirmed (const juce::String& text)
{
    if (pendingSave != nullptr)
    {
        auto action = std::move (pendingSave);
        pendingSave = nullptr;
        action (text);
        return;
    }

    saveAsNewPreset (text);
}

// The folder and clean parameters are results, to be used only when this returns true; folder is
// already assigned when a later test fails. Both save paths go through here, so they share the
// same rules for folder and name.
bool MPresetManager::checkSaveName (const juce::String& text, juce::File& folder, juce::String& clean)
{
    folder = currentFolderFile();

    if (! namesAFolder (folder) || ! isInsideRoot (folder))
    {
        showWarning ("Save Preset", "Destination folder is invalid.");
        return false;
    }

    if (! isWritableInsideRoot (folder))
    {
        showWarning ("Save Preset", outsideRootMessage (folder.getFileName()));
        return false;
    }

    clean = makeLegalPresetName (text);

    // Catches text of which nothing is left after cleaning, and a cleaned name that still can't
    // form a file inside the folder.
    if (clean.isEmpty() || PresetNames::presetFileIn (folder, clean) == juce::File())
    {
        showWarning ("Save Preset", "Please enter a name.");
        return false;
    }

    return true;
}

void MPresetManager::saveAsNamedPreset (const juce::String& text)
{
    juce::File folder;
    juce::String clean;

    if (! checkSaveName (text, folder, clean))
        return;

    const auto file = PresetNames::presetFileIn (folder, clean);

    // The reserved name is let through only when it leads to the existing Default in the root.
    // That case then meets the overwrite question below like any other existing file.
    if (PresetNames::isDefaultName (clean) && ! isRootDefault (file))
    {
        showWarning ("Save Preset", reservedNameMessage);
        return;
    }

    if (entryExists (file))
    {
        saveAsPanel.setVisible (false);
        askOverwrite (file, clean);
        return;
    }

    // The name was free a moment ago. Passing nextFreeFile keeps it that way: if an entry has
    // appeared since, the preset goes beside it and not over it.
    writePresetTo (file, "Error whilst saving", "Couldn't overwrite the selected preset!",
                   [folder, clean] { return PresetNames::firstFreePresetFile (folder, clean); });
}

void MPresetManager::saveAsNewPreset (const juce::String& text)
{
    juce::File folder;
    juce::String clean;

    if (! checkSaveName (text, folder, clean))
        return;

    // A name already in use is no obstacle here: the next free one is taken without a question,
    // unlike in saveAsNamedPreset.
    const auto file = PresetNames::firstFreePresetFile (folder, clean);

    // The name that would really be written is tested, not the typed text, since the search for a
    // free name may have changed it.
    if (file == juce::File() || PresetNames::isDefaultName (file.getFileNameWithoutExtension()))
    {
        showWarning ("Save Preset", file == juce::File() ? "Please enter a name." : reservedNameMessage);
        return;
    }

    writePresetTo (file, "Save Preset", "Couldn't write the preset file.",
                   [folder, clean] { return PresetNames::firstFreePresetFile (folder, clean); });
}

//==============================================================================
void MPresetManager::showChangedFolder (const juce::File& folder)
{
    // The list is read from the disk again before the tree is rebuilt. The rebuild replaces the
    // tree's items, so this must not be called from inside one of their callbacks, and pointers to
    // old items are invalid afterwards.
    listModel.showFolder (folder);
    list.updateContent();
    rebuildTree (folder);
    resized();
    updateButtonStates();
}

void MPresetManager::renameClicked()
{
    // With no row selected the button means the current folder; with one it means that preset.
    if (list.getNumSelectedRows() == 0)
    {
        startRename();
        return;
    }

    const auto selected = selectedPresetFile();

    if (selected == juce::File())
        return;

    // Judged by the name alone, so a preset called Default is refused in subfolders too.
    if (PresetNames::isDefaultName (selected.getFileNameWithoutExtension()))
    {
        showNotice (renameRefusalPanel, "Cannot rename the Default Preset!");
        return;
    }

    renameRefusalPanel.setMessageOnly (false);
    startRename();
}

// Only opens the name entry and stores what confirming it will do; renameSelected runs that later.
// The folder or file is captured now, so a selection changed in between doesn't redirect the
// rename.
void MPresetManager::startRename()
{
    if (list.getNumSelectedRows() == 0)
    {
        const auto folder = currentFolderFile();

        // The preset root itself can't be renamed, since every stored name is relative to it.
        if (folder != presetsRoot && namesAFolder (folder) && isInsideRoot (folder))
        {
            showRenamePanel (folder.getFileName());
            pendingRename = [this, folder] (const juce::String& text)
            {
                const auto clean = makeLegalPresetName (text);
                const auto target = PresetNames::entryIn (folder.getParentDirectory(), clean);

                // The folder is tested again because it may have gone while the entry was open. An
                // empty or unchanged name ends quietly, as nothing needs doing.
                if (! namesAFolder (folder) || clean.isEmpty() || target == juce::File() || target == folder)
                    return;

                if (! isWritableInsideRoot (folder))
                {
                    showWarning ("Rename Folder", outsideRootMessage (folder.getFileName()));
                    return;
                }

                // On a file system that ignores case, renaming "bass" to "Bass" finds the target
                // already there, but it is the folder itself. isSameEntry lets that through and
                // stops a real clash.
                if (entryExists (target) && ! FileMoves::isSameEntry (target, folder))
                {
                    showWarning ("Rename Folder", "A folder with that name already exists.");
                    return;
                }

                // The test above can be overtaken by another program creating the target. The
                // no-replace rename still fails then, so that entry isn't overwritten.
                if (FileMoves::renameNoReplace (folder, target).failed())
                {
                    showWarning ("Rename Folder", "Could not rename folder.");
                    return;
                }

                // Runs before the refresh, so the list and tree are rebuilt with favourites and
                // stored name already pointing to the new folder.
                followMovedFolder (folder, target);
                showChangedFolder (target);
            };
        }

        return;
    }

    const auto file = selectedPresetFile();

    if (file == juce::File())
        return;

    showRenamePanel (file.getFileNameWithoutExtension());
    pendingRename = [this, file] (const juce::String& text)
    {
        // Repeats the checks at confirmation time, since the file may have been removed while the
        // entry was open.
        if (! namesAFile (file) || PresetNames::isDefaultName (file.getFileNameWithoutExtension()))
            return;

        const auto clean = makeLegalPresetName (text);
        const auto target = PresetNames::presetFileIn (file.getParentDirectory(), clean);

        if (clean.isEmpty() || target == juce::File() || target == file)
            return;

        if (! isWritableInsideRoot (file))
        {
            showWarning ("Rename Preset", outsideRootMessage (file.getFileNameWithoutExtension()));
            return;
        }

        if (PresetNames::isDefaultName (clean))
        {
            showWarning ("Rename Preset", reservedNameMessage);
            return;
        }

        // Another entry of that name is never replaced; the same file under another letter case
        // (a file system that ignores case) is just renamed.
        if (entryExists (target) && ! FileMoves::isSameEntry (target, file))
        {
            showWarning ("Rename Preset", "A file with that name already exists.");
            return;
        }

        if (FileMoves::renameNoReplace (file, target).failed())
        {
            showWarning ("Rename Preset", "Could not rename preset.");
            return;
        }

        const auto newPath = target.getFullPathName();

        // One write moves the star, so a store that refuses it keeps the old one.
        listModel.moveFavouritesBelow (file, target);

        // In the favourites view the rows come from the store and not from one folder, so that
        // view is reloaded instead of the current folder.
        if (listModel.showFavourites)
        {
            listModel.setShowFavourites (true);

            if (const auto row = listModel.getRowForPath (newPath); row >= 0)
                list.selectRow (row, true);
        }
        else
        {
            listModel.showFolder (currentFolderFile());
            list.updateContent();
        }

        repaint();

        const auto stored = storedPresetFile();

        // The stored name still holds the old name here, as the rename on disk doesn't touch it. A
        // rename keeps the parent folder, so the target's parent serves for the comparison, while
        // the name is compared with the old file's.
        if (stored.getParentDirectory() == target.getParentDirectory()
            && stored.getFileNameWithoutExtension() == file.getFileNameWithoutExtension())
            setCurrentPreset (target, true);

        // Looked up by path after the refresh, because the new name may sort to a different row.
        if (const auto row = listModel.getRowForPath (newPath); row >= 0)
            list.selectRow (row);

        updateButtonStates();
    };
}

void MPresetManager::followMovedFolder (const juce::File& oldFolder, const juce::File& newFolder)
{
    listModel.moveFavouritesBelow (oldFolder, newFolder);

    // The stored name is moved as text, so it keeps naming the very file it named (letter case,
    // extension and all); the modified marker stays as it is, since nothing was loaded.
    auto storedNameOf = [this] (const juce::File& folder)
    {
        // The extra 1 skips the separator after the root: with root "/p", the folder "/p/Bass/Old"
        // is cut at 3 and gives "Bass\Old". Stored names use backslashes on every platform.
        return folder.getFullPathName().substring (presetsRoot.getFullPathName().length() + 1).replaceCharacter ('/', '\\');
    };

    const auto stored = processor->getExtraValue (ExtraKeys::presetName, extraType).toString().replaceCharacter ('/', '\\');
    // The closing backslash limits the match to whole folder names; without it, renaming "Bass"
    // would also catch "Bass 2\Deep".
    const auto oldPrefix = storedNameOf (oldFolder) + "\\";

    // When "Bass" becomes "Low", the stored "Bass\Sub\Deep" loses its 5-character prefix and
    // becomes "Low\Sub\Deep". Names elsewhere don't start with the prefix and stay unchanged.
    if (oldFolder.isAChildOf (presetsRoot) && newFolder.isAChildOf (presetsRoot) && stored.startsWith (oldPrefix))
        processor->setExtraValue (storedNameOf (newFolder) + "\\" + stored.substring (oldPrefix.length()),
                                  ExtraKeys::presetName, extraType);

    // The remainder taken from the old path still begins with its separator, so it can be appended
    // to the new folder as it is.
    if (currentPresetFile.isAChildOf (oldFolder))
        currentPresetFile = juce::File (newFolder.getFullPathName()
                                        + currentPresetFile.getFullPathName().substring (oldFolder.getFullPathName().length()));
}

void MPresetManager::followMovedPreset (const juce::File& oldFile, const juce::File& newFile)
{
    listModel.moveFavouritesBelow (oldFile, newFile);

    // Only the file the stored name was made from carries it; nothing was loaded, so the modified
    // marker stays as it is.
    const auto stored = processor->getExtraValue (ExtraKeys::presetName, extraType).toString().replaceCharacter ('/', '\\');
    const auto oldName = PresetPaths::storedNameForFile (presetsRoot, oldFile);
    const auto newName = PresetPaths::storedNameForFile (presetsRoot, newFile);

    // The empty checks matter: with no preset stored, an old file that yields no name would
    // otherwise compare equal to the empty stored name.
    if (oldName.isNotEmpty() && newName.isNotEmpty() && stored == oldName)
        processor->setExtraValue (newName, ExtraKeys::presetName, extraType);

    if (currentPresetFile == oldFile)
        currentPresetFile = newFile;
}

void MPresetManager::showRenamePanel (const juce::String& text)
{
    // Asking for the panel while it is open closes it instead, so a second press of the button
    // cancels the rename.
    if (! renamePanel.isVisible())
        showNameEntry (renamePanel, text);
    else
        renamePanel.setVisible (false);

    resized();
}

void MPresetManager::renameSelected (const juce::String& text)
{
    if (pendingRename != nullptr)
    {
        // Cleared before running, so a second confirmation finds nothing and can't repeat the
        // rename.
        auto action = std::move (pendingRename);
        pendingRename = nullptr;
        action (text);
    }
}

//==============================================================================
void MPresetManager::deleteClicked()
{
    hidePanels();
    pendingDelete = nullptr;

    if (list.getNumSelectedRows() == 0)
    {
        const auto folder = currentFolderFile();

        // The favourites view is excluded because it is a collection and not a folder on disk, so
        // there is nothing the question could rightly name.
        if (folder == presetsRoot || ! namesAFolder (folder) || ! isInsideRoot (folder) || listModel.showFavourites)
            return;

        // Searches recursively without following links, so a linked folder's content isn't counted
        // and a link back to a parent can't cause an endless walk. The result only decides whether
        // the question mentions that the folder isn't empty.
        const auto entries = folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                                    juce::File::FollowSymlinks::no);
        const auto question = "Delete folder '" + folder.getFileName() + "'?"
                              + (entries.isEmpty() ? juce::String() : juce::String (" \r It is not empty"));

        deletePanel.setMessage (question);
        deletePanel.setMessageOnly (false);
        deletePanel.setVisible (true);

        pendingDelete = [this, folder]
        {
            // Time passes between question and answer, so the folder is checked again before
            // anything is moved.
            if (folder == presetsRoot || ! namesAFolder (folder) || ! isInsideRoot (folder))
                return;

            // The parent is shown afterwards, since the folder that was on display no longer
            // exists.
            removeEntry (folder, "Delete Folder", "Could not move the folder to the trash. Nothing was deleted.",
                         [this, folder] { showChangedFolder (folder.getParentDirectory()); });
        };
        return;
    }

    const auto file = selectedPresetFile();

    if (file == juce::File())
        return;

    if (PresetNames::isDefaultName (file.getFileNameWithoutExtension()))
    {
        showNotice (deletePanel, "Cannot delete the Default Preset!");
        return;
    }

    deletePanel.setMessageOnly (false);
    deletePanel.setMessage ("Delete preset '" + file.getFileNameWithoutExtension() + "'?");

    pendingDelete = [this, file]
    {
        if (! namesAFile (file) || PresetNames::isDefaultName (file.getFileNameWithoutExtension()))
            return;

        removeEntry (file, "Delete Preset", "Could not move the preset to the trash. Nothing was deleted.", [this, file]
        {
            const auto path = file.getFullPathName();

            // Runs only once the file has really gone, so a failed or declined deletion keeps its
            // star.
            if (listModel.isFavourite (path))
            {
                listModel.removeFavourite (path);

                if (listModel.showFavourites)
                {
                    listModel.store = favouritesStore.get();
                    listModel.loadFavourites();
                    listModel.showFolder (currentFolderFile());
                    list.updateContent();
                    list.deselectAllRows();
                    repaint();
                }
            }

            listModel.showFolder (currentFolderFile());
            list.updateContent();
            // After the refresh the same row number can belong to the next preset. Clearing the
            // selection keeps another press of Delete from offering that one.
            list.deselectAllRows();
            updateButtonStates();
        });
    };
}

// The removed callback runs only when the entry is gone: at once after a move to the trash, or
// later from the second question's answer. It never runs on a refusal or failure.
void MPresetManager::removeEntry (const juce::File& entry, const juce::String& title, const juce::String& failure,
                                  std::function<void()> removed)
{
    // Fixed before the entry is moved, while it can still be told whether it is a folder; a
    // folder's name may contain a dot that must not be cut off as an extension.
    const auto name = entry.isDirectory() ? entry.getFileName() : entry.getFileNameWithoutExtension();

    if (! isWritableInsideRoot (entry))
    {
        showWarning (title, outsideRootMessage (name));
        return;
    }

    bool noTrash = false;

    if (FileMoves::moveToTrash (entry, &noTrash).wasOk())
    {
        removed();
        return;
    }

    // Separates a trash that failed this time from one that isn't available. The first only
    // reports the failure and never leads on to a permanent deletion.
    if (! noTrash)
    {
        showWarning (title, failure);
        return;
    }

    // Only where no trash can take the entry (a file system without a usable trash) does deleting
    // become final, and then only after a second answer.
    deletePanel.setMessageOnly (false);
    deletePanel.setMessage ("Cannot move '" + name + "' to the trash. Delete it permanently?");

    // Reuses the slot that deleteSelected has just emptied, so the same confirm button answers
    // this second question. The callback is moved in because it has to outlive this call.
    pendingDelete = [this, entry, title, removed = std::move (removed)]
    {
        if (! entryExists (entry) || ! isWritableInsideRoot (entry))
            return;

        if (FileMoves::deletePermanently (entry).failed())
        {
            showWarning (title, "Could not delete '" + entry.getFileName() + "'.");
            // The folder is read again because a deletion that failed midway may already have
            // removed part of the content.
            showChangedFolder (currentFolderFile());
            return;
        }

        removed();
    };
}

void MPresetManager::deleteSelected()
{
    if (pendingDelete != nullptr)
    {
        // Taken before the panel closes (closing drops it); the action may ask a second question.
        auto action = std::move (pendingDelete);
        // Cleared before the action runs; clearing it afterwards would wipe out the second
        // question that removeEntry may set up.
        pendingDelete = nullptr;
        deletePanel.setVisible (false);
        action();
    }
}

//==============================================================================
void MPresetManager::createNewFolder()
{
    const auto parent = currentFolderFile();

    if (parent == juce::File() || ! isInsideRoot (parent))
        return;

    // Also makes sure the rename panel is hidden, because showRenamePanel toggles: if it were
    // still open, startRename below would close it.
    hidePanels();

    if (! isWritableInsideRoot (parent))
    {
        showWarning ("New Folder", outsideRootMessage (parent.getFileName()));
        return;
    }

    auto fail = [this] { showWarning ("New Folder", "Could not create the folder."); };

    // A current folder missing from the disk is made first, so the new one has a place to go.
    if (! parent.isDirectory() && ! parent.createDirectory().wasOk())
        return fail();

    auto candidate = PresetPaths::childOf (parent, "New Folder");

    // Counts up until a name is free: with "New Folder" and "New Folder (2)" present, the result
    // is "New Folder (3)". An empty File means no valid path could be formed and ends the search.
    for (int n = 2; candidate != juce::File() && entryExists (candidate); ++n)
        candidate = PresetPaths::childOf (parent, "New Folder (" + juce::String (n) + ")");

    if (candidate == juce::File() || ! candidate.createDirectory().wasOk())
        return fail();

    showChangedFolder (candidate);
    // Reports the new folder the way choosing it in the tree does, before startRename reads the
    // current folder. In the other order, the name entry could be bound to the parent.
    folderCallback (candidate);
    startRename();
    updateButtonStates();
}
