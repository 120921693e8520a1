// The browser's navigation: opening and closing, revealing the current preset, the name bar's
// previous and next, the keys of the list and the tree, the modified marker's timers and the folder
// tree's side. Message thread only.

#include "presets/MPresetManager.h"

#include "engine/ControlIds.h"
#include "engine/PluginProcessor.h"
#include "platform/FileAttributes.h"
#include "engine/presetfolder/PresetPaths.h"

#include <cmath>
#include <cstdlib>

bool MPresetManager::isBrowserOpen() const
{
    return closeButton.isVisible();
}

bool MPresetManager::isAnyInlinePanelVisible() const
{
    return overwritePanel.isVisible() || deletePanel.isVisible() || renameRefusalPanel.isVisible()
           || saveAsPanel.isVisible() || renamePanel.isVisible();
}

void MPresetManager::hidePanels()
{
    saveAsPanel.setVisible (false);
    overwritePanel.setVisible (false);
    renamePanel.setVisible (false);
    deletePanel.setVisible (false);
    renameRefusalPanel.setVisible (false);
}

void MPresetManager::setBrowserOpen (bool shouldBeOpen)
{
    for (auto* c : { (juce::Component*) &tree, (juce::Component*) &list, (juce::Component*) &newFolderButton, (juce::Component*) &renameButton,
                     (juce::Component*) &closeButton, (juce::Component*) &saveAsButton, (juce::Component*) &saveButton,
                     (juce::Component*) &deleteButton })
        c->setVisible (shouldBeOpen);

    hidePanels();

    dimLevel = shouldBeOpen ? 0.7f : 0.0f;
    repaint();
    resized();
}

void MPresetManager::toggleBrowser()
{
    refreshPresetName();

    if (isBrowserOpen())
    {
        setBrowserOpen (false);
        return;
    }

    // Another instance may have made folders or set stars since this one last looked.
    listModel.reloadFavourites();
    rebuildTree ({});

    // The current preset's row; without one the folder the list showed, or else the root.
    const auto file = storedPresetFile();
    const auto folder = currentFolderFile();
    revealFile (file.existsAsFile() ? file : folder.isDirectory() ? folder : presetsRoot);
    setBrowserOpen (true);
    updateButtonStates();

    if (list.isVisible())
        list.grabKeyboardFocus();
}

void MPresetManager::refreshPresetName()
{
    const auto file = storedPresetFile();

    if (file.getFileNameWithoutExtension().isNotEmpty())
    {
        nameButton.setButtonText (file.getFileNameWithoutExtension());
        currentPresetFile = file;
    }
}

void MPresetManager::revealCurrentPreset()
{
    const auto file = storedPresetFile();

    // A name that leads nowhere (outside the root, or empty) leaves the list and the bar as they are.
    if (file == juce::File())
        return;

    showFolderAndRow (file);
    listModel.showFolder (currentFolderFile());
    list.updateContent();
    setCurrentPreset (file, false);
    repaint();
}

void MPresetManager::showFolderAndRow (const juce::File& file)
{
    const auto folder = file.getParentDirectory();

    rebuildTree (folder);
    listModel.showFolder (folder);
    // The list learns the new row count first, or a selection beyond the old count is dropped.
    list.updateContent();

    if (const auto row = listModel.getRowForPath (file.getFullPathName()); row >= 0)
        list.selectRow (row);
    else
        list.deselectAllRows();
}

void MPresetManager::revealFile (const juce::File& entry)
{
    if (entry == juce::File() || ! entry.exists() || ! isInsideRoot (entry))
        return;

    const bool isFolder = entry.isDirectory();
    const auto folder = isFolder ? entry : entry.getParentDirectory();

    if (! folder.isDirectory())
        return;

    showFolderInTreeAndList (folder);

    if (! isFolder)
        if (const auto row = listModel.getRowForPath (entry.getFullPathName()); row >= 0)
            list.selectRow (row);

    tree.scrollToShowNow (tree.getSelectedItem (0));
}

void MPresetManager::showFolderInTreeAndList (const juce::File& folder)
{
    // Selecting another tree row reports its folder, which lists it; otherwise it is listed here, so
    // each action reads the folder once.
    if (! selectTreeFolder (folder) || listModel.showFavourites || listModel.currentFolder != folder.getFullPathName())
    {
        listModel.showFolder (folder);
        list.updateContent();
    }
}

void MPresetManager::folderSelected (const juce::File& folder)
{
    // A question or name entry belongs to what was shown when it opened.
    hidePanels();
    const bool favourites = folder == favouritesFolder;

    if (favourites)
    {
        // Another instance may have set stars since this one last read the store.
        listModel.reloadFavourites();
        listModel.setShowFavourites (true);
    }
    else
    {
        listModel.showFolder (folder);
    }

    list.updateContent();
    list.deselectAllRows();
    newFolderButton.setEnabled (! favourites);
    updateButtonStates();
    resized();
    repaint();
}

void MPresetManager::favouriteToggled (const juce::File&)
{
    if (! listModel.showFavourites)
        return;

    list.selectRow (list.getSelectedRow (0));
    list.repaint();
    rebuildTree ({});
    selectFavouritesNode();
}

void MPresetManager::updateButtonStates()
{
    deleteButton.setEnabled (list.getNumSelectedRows() > 0
                             || (currentFolderFile() != presetsRoot && ! listModel.showFavourites));
    renameButton.setEnabled (list.getNumSelectedRows() > 0
                             || (currentFolderFile() != presetsRoot && ! listModel.showFavourites));
}

//==============================================================================
void MPresetManager::buttonClicked (juce::Button* button)
{
    if (button == &previousButton)
        stepPreset (-1);
    else if (button == &nextButton)
        stepPreset (1);
}

void MPresetManager::stepPreset (int delta)
{
    // A question or name entry belongs to the preset that was current when it opened.
    hidePanels();

    // The current preset's folder, read once from the disk; the tree follows it without a rebuild.
    const auto folder = currentPresetFile.getParentDirectory();

    if (currentPresetFile == juce::File() || ! isInsideRoot (folder) || ! folder.isDirectory())
        return;

    showFolderInTreeAndList (folder);

    if (const auto row = listModel.getRowForPath (currentPresetFile.getFullPathName()); row >= 0)
        list.selectRow (row);
    else
        list.deselectAllRows();

    loadPresetAtOffset (delta);
    updateButtonStates();
}

void MPresetManager::loadPresetAtOffset (int delta)
{
    const auto row = list.getSelectedRow (0) + delta;

    if (row < 0 || row >= listModel.getNumRows())
        return;

    hidePanels();
    const auto path = listModel.getPathForRow (row);

    if (! path.startsWithChar ('/'))
        return;

    const juce::File file (path);

    if (FileAttributes::read (file).kind != FileAttributes::Kind::file || ! applyPresetFile (file))
        return;

    // Loading changes no file, so the row stays where the listing put it.
    list.selectRow (row);
    setCurrentPreset (file, true);
    repaint();
}

//==============================================================================
bool MPresetManager::keyPressed (const juce::KeyPress& key)
{
    if (key.getModifiers().isCtrlDown() && (key.getKeyCode() == 's' || key.getKeyCode() == 'S'))
    {
        saveShortcut();
        return true;
    }

    return false;
}

void MPresetManager::saveShortcut()
{
    // With a name typed for Save as, the shortcut saves under that name as Return does, with the
    // same questions; overwriting the loaded preset instead would drop the name and keep the edits
    // nowhere the user asked. While renaming there is nothing to save.
    if (saveAsPanel.isVisible())
    {
        saveAsPanelConfirmed (saveAsPanel.editor.getText());
        return;
    }

    if (renamePanel.isVisible())
        return;

    confirmOverwrite();
}

void MPresetManager::handleListKey (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();

    // The list takes every key, so the save shortcut is handed on from here as well.
    if (key.getModifiers().isCtrlDown() && (code == 's' || code == 'S'))
    {
        saveShortcut();
        return;
    }

    if (code == juce::KeyPress::leftKey)
    {
        focusTree();
        list.deselectAllRows();
        updateButtonStates();
        return;
    }

    if (code == juce::KeyPress::returnKey)
    {
        setBrowserOpen (false);
        repaint();
        return;
    }

    if (code != juce::KeyPress::upKey && code != juce::KeyPress::downKey)
        return;

    const auto last = list.getLastRowSelected();
    const auto target = last < 0 ? 0 : last + (code == juce::KeyPress::upKey ? -1 : 1);

    // At either end the keys do nothing: reloading the row there would throw away the edits made
    // since it was loaded.
    if (target < 0 || target >= listModel.getNumRows() || target == last)
        return;

    list.selectRow (target);

    if (! listModel.showFavourites)
        loadPresetAtOffset (0);
    else if (const auto file = selectedPresetFile(); file != juce::File())
        loadPreset (file);

    updateButtonStates();
}

void MPresetManager::enterListFromTree()
{
    const auto last = list.getLastRowSelected();
    list.selectRow (last >= 0 ? last : 0);

    if (! listModel.showFavourites)
    {
        loadPresetAtOffset (0);
    }
    else
    {
        if (const auto file = selectedPresetFile(); file != juce::File())
            loadPreset (file);

    }

    updateButtonStates();
    list.grabKeyboardFocus();
}

//==============================================================================
void MPresetManager::resetModifiedState()
{
    processor->setExtraValue (0, ExtraKeys::redDotState, extraType);
    processor->redDotShown = false;
    processor->stopModifiedTimer();
    startTimer (rearmTimerId, 1000);
    processor->presetModified = false;
}

void MPresetManager::timerCallback (int timerID)
{
    if (timerID == rearmTimerId)
    {
        stopTimer (rearmTimerId);
        processor->startModifiedTimer();
    }
    else if (timerID == dotRepaintTimerId)
    {
        // Repainted only when the screen may show another state than the processor's: each
        // repaint there redraws the stretched panel behind the bar.
        if (! dotDrawnShown.has_value() || *dotDrawnShown != processor->redDotShown)
        {
            dotDrawnShown = processor->redDotShown;
            repaint (dotSquare());
        }
    }
}

//==============================================================================
// The folder tree's side: the tree lists the folders itself; the browser builds it, lays out its
// rows, selects folders in it and turns its keys into moves.
void MPresetManager::layOutTree()
{
    const auto indent = (int) (0.03 * getWidth());

    if (indent != tree.getIndentSize())
        tree.setIndentSize (indent);

    tree.setRowSizes ((int) (0.075 * getHeight()), (int) (0.2 * getWidth()));
}

void MPresetManager::rebuildTree (const juce::File& toSelect)
{
    superRootItem = nullptr;
    favouritesItem = nullptr;
    presetsRootItem = nullptr;

    folderCallback = [this] (const juce::File& folder) { folderSelected (folder); };

    const auto root = tree.buildStandardRoot (presetsRoot, folderCallback);
    superRootItem = root.superRoot;
    favouritesItem = root.favourites;
    presetsRootItem = root.presetsRoot;

    // The new rows take this layout's sizes now, not only at the next layout.
    layOutTree();

    if (toSelect != juce::File())
        selectTreeFolder (toSelect);
}

bool MPresetManager::selectTreeFolder (const juce::File& folder)
{
    if (superRootItem == nullptr || folder == juce::File())
        return false;

    if (auto* item = MTreeViewItem::findItemForPath (*superRootItem, folder.getFullPathName()))
    {
        const bool wasSelected = item->isSelected();
        item->setOpen (true);
        item->setSelected (true, true);
        tree.scrollToShowNow (item);
        return ! wasSelected;
    }

    return false;
}

void MPresetManager::selectFavouritesNode()
{
    // Selecting the favourites node reports favouritesFolder, which lists the favourites again; a
    // node that is selected already reports nothing, so it is told directly.
    if (favouritesItem != nullptr && ! favouritesItem->isSelected())
        favouritesItem->setSelected (true, true);
    else
        folderCallback (favouritesFolder);
}

void MPresetManager::focusTree()
{
    tree.grabKeyboardFocus();
}

void MPresetManager::handleTreeKey (const juce::KeyPress& key)
{
    if (superRootItem == nullptr)
        return;

    const auto mods = key.getModifiers();
    const auto code = key.getKeyCode();

    // The tree takes every key, so the save shortcut is handed on from here as the list does.
    if (mods.isCtrlDown() && (code == 's' || code == 'S'))
    {
        saveShortcut();
        return;
    }

    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return;

    constexpr int farAway = 0x3fffffff;

    if (code == juce::KeyPress::upKey)             tree.moveSelectedRow (-1);
    else if (code == juce::KeyPress::downKey)      tree.moveSelectedRow (1);
    else if (code == juce::KeyPress::homeKey)      tree.moveSelectedRow (-farAway);
    else if (code == juce::KeyPress::endKey)       tree.moveSelectedRow (farAway);
    else if (code == juce::KeyPress::pageUpKey)    tree.moveByPages (-1);
    else if (code == juce::KeyPress::pageDownKey)  tree.moveByPages (1);
    else if (code == juce::KeyPress::rightKey)     { enterListFromTree(); return; }
    else if (code == juce::KeyPress::returnKey)
    {
        if (auto* item = tree.getSelectedItem (0); item != nullptr && item->mightContainSubItems())
            item->setOpen (! item->isOpen());
    }
    else
        return;

    if (auto* item = tree.getSelectedItem (0))
        tree.scrollToKeepItemVisible (item);
}
