/*
 * Shows the preset folders as a tree, keeps its rows in step with the disk and reports the folder
 * of a selected row through one shared callback. Opening an item reads its sub-folders, and a
 * search for a path opens just the branch that can hold it. Drops move, copy or import presets
 * through PresetTransfer and then list the folder again. Each listing asks for a layout of the
 * parent component, which is gathered with the delayed refreshes into one asynchronous update.
 * Listing again deletes items, so pointers to sub-items must not be kept across it.
 */
#include "presets/MTreeView.h"

#include "ui/PanelAlertWindow.h"

#include "platform/FileAttributes.h"
#include "engine/presetfolder/PresetPaths.h"

#include <algorithm>

namespace
{
    const juce::String favouritesName ("virtual:FAVORITES");

    bool isDigit (juce::juce_wchar c)  { return c >= '0' && c <= '9'; }

    juce::File fileFor (const juce::String& path)
    {
        return path.isEmpty() ? juce::File() : juce::File (path);
    }
}

// Returns -1, 0 or 1, ignoring case and reading digit runs as numbers. "Pad 9" comes before "Pad
// 010": with the zeros dropped, "9" has one digit and "10" has two. Zero does not mean identical
// names, as "Pad 1" and "pad 01" also give it.
int compareNaturalIgnoreCase (const juce::String& a, const juce::String& b)
{
    auto p = a.getCharPointer();
    auto q = b.getCharPointer();

    for (;;)
    {
        if (p.isEmpty() || q.isEmpty())
            return p.isEmpty() ? (q.isEmpty() ? 0 : -1) : 1;

        if (isDigit (*p) && isDigit (*q))
        {
            // Compared as numbers of any length: leading zeros dropped, then the longer run is the
            // larger number, and runs of one length compare digit by digit.
            while (*p == '0') ++p;
            while (*q == '0') ++q;

            auto p0 = p, q0 = q;
            int lengthA = 0, lengthB = 0;
            while (isDigit (*p)) { ++p; ++lengthA; }
            while (isDigit (*q)) { ++q; ++lengthB; }

            if (lengthA != lengthB)
                return lengthA < lengthB ? -1 : 1;

            for (; p0 != p; ++p0, ++q0)
                if (*p0 != *q0)
                    return *p0 < *q0 ? -1 : 1;

            continue;
        }

        const auto ca = juce::CharacterFunctions::toLowerCase (*p);
        const auto cb = juce::CharacterFunctions::toLowerCase (*q);

        if (ca != cb)
            return ca < cb ? -1 : 1;

        ++p;
        ++q;
    }
}

//==============================================================================
MTreeView::MTreeView()
{
    setIndentSize (8);
    setColour (selectedItemBackgroundColourId, juce::Colour (0x80d3d3d3));
}

MTreeView::~MTreeView()
{
    // A juce::TreeView does not delete its root. Only the root built here is deleted; one set by
    // someone else is left alone.
    if (builtRoot != nullptr && getRootItem() == builtRoot)
        deleteRootItem();
}

// The returned pointers do not own the items: the next call deletes the whole old tree, so a
// holder must drop them first, as the browser's rebuildTree does. The presets root has to stay at
// index 1, where getPresetsRootItem looks for it.
MTreeView::StandardRoot MTreeView::buildStandardRoot (const juce::File& presetsRoot,
                                                      std::function<void (const juce::File&)> folderCallback)
{
    deleteRootItem();

    StandardRoot root;
    root.superRoot = new SuperRootItem();
    root.favourites = new FavoritesTreeItem (folderCallback);
    root.presetsRoot = new MTreeViewItem (presetsRoot.getFullPathName(), std::move (folderCallback));

    root.superRoot->addSubItem (root.favourites, 0);
    root.superRoot->addSubItem (root.presetsRoot, 1);

    builtRoot = root.superRoot;
    setRootItem (root.superRoot);
    setRootItemVisible (false);

    root.superRoot->itemOpennessChanged (true);
    root.superRoot->setSelected (true, true);
    // Lists the first level of folders at once. It comes after setRootItem so that the item
    // already has a view, from which it takes the indent and requests the layout.
    root.presetsRoot->itemOpennessChanged (true);
    return root;
}

void MTreeView::scrollToShowNow (juce::TreeViewItem* item)
{
    auto* root = getRootItem();

    if (item == nullptr || root == nullptr || item->getOwnerView() != this)
        return;

    // Attaching the root places every row at once; the view then starts from where it was.
    const auto position = getViewport()->getViewPosition();
    // Setting the root that is already set does nothing, so it is taken off first; the tree does
    // not own it, so nothing is deleted.
    setRootItem (nullptr);
    setRootItem (root);
    getViewport()->setViewPosition (position);
    scrollToKeepItemVisible (item);
}

void MTreeView::setRowSizes (int rowHeight, int baseWidth)
{
    const auto indent = getIndentSize();

    // A lambda cannot call itself by name, hence the std::function. Each level adds one indent:
    // with a base of 200 and an indent of 30, the hidden root gets 200, the presets root 230 and
    // its folders 260.
    std::function<void (juce::TreeViewItem&, int)> apply = [&] (juce::TreeViewItem& item, int depth)
    {
        if (auto* folder = dynamic_cast<MTreeViewItem*> (&item))
        {
            folder->rowHeight = rowHeight;
            folder->rowWidth = baseWidth + depth * indent;
        }

        for (int i = 0; i < item.getNumSubItems(); ++i)
            apply (*item.getSubItem (i), depth + 1);
    };

    if (auto* root = getRootItem())
    {
        apply (*root, 0);
        root->treeHasChanged();
    }
}

void MTreeView::moveByPages (int numPages)
{
    auto* current = getSelectedItem (0);
    if (current == nullptr || numPages == 0)
        return;

    const auto startY = current->getItemPosition (false).getY();
    // One row less than the view, so that pages overlap: at a height of 300 and rows of 20, a page
    // is 280, or 14 rows.
    const auto distance = std::abs (numPages) * (getHeight() - current->getItemHeight());

    // Each step selects a row and may report its folder, so the selection is fetched afresh and
    // may be gone. An unchanged row number means the end of the tree; without that test the loop
    // would never stop there.
    for (;;)
    {
        const auto rowBefore = current->getRowNumberInTree();
        moveSelectedRow (numPages > 0 ? 1 : -1);
        current = getSelectedItem (0);

        if (current == nullptr || current->getRowNumberInTree() == rowBefore
            || std::abs (current->getItemPosition (false).getY() - startY) >= distance)
            break;
    }
}

void MTreeView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.fillAll (juce::Colour (0x80555555));
}

void MTreeView::paintOverChildren (juce::Graphics& g)
{
    // Wider than the view, so the frame closes on the top, left and bottom edges only.
    g.setColour (juce::Colour (0x80d3d3d3));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, 1.1f * (float) getWidth(), (float) getHeight()), 1.0f);
}

// Returning true even without a handler stops JUCE's own key handling, so the arrow keys do only
// what onKeyPress makes of them.
bool MTreeView::keyPressed (const juce::KeyPress& key)
{
    if (onKeyPress)
        onKeyPress (key);
    return true;
}

MTreeViewItem* MTreeView::getPresetsRootItem() const
{
    if (auto* root = getRootItem(); root != nullptr && root->getNumSubItems() >= 2)
        return dynamic_cast<MTreeViewItem*> (root->getSubItem (1));
    return nullptr;
}

// Requests are collected and handled in order by handleAsyncUpdate. The delay matters to items
// that ask from inside their own methods, since the refresh deletes the items below the presets
// root, the asking one included.
void MTreeView::refreshAndSelectLater (const juce::String& path)
{
    pendingRefreshes.add (path);
    triggerAsyncUpdate();
}

void MTreeView::requestOwnerLayout()
{
    ownerLayoutPending = true;
    triggerAsyncUpdate();
}

void MTreeView::layOutOwner()
{
    if (auto* owner = getParentComponent())
        owner->resized();
}

void MTreeView::showWarning (const juce::String& title, const juce::String& text)
{
    if (onWarning)
        onWarning (title, text);
    else
        showWarningBox (title, text);
}

void MTreeView::folderMoved (const juce::File& from, const juce::File& to)
{
    if (onFolderMoved)
        onFolderMoved (from, to);
}

void MTreeView::presetMoved (const juce::File& from, const juce::File& to)
{
    if (onPresetMoved)
        onPresetMoved (from, to);
}

void MTreeView::showWarningBox (const juce::String& title, const juce::String& text)
{
    PanelAlertWindow::showWarning (title, text);
}

void MTreeView::handleAsyncUpdate()
{
    // The list is taken over whole before the work, so a path added while refreshing lands in a
    // fresh list. The update pending for it is cancelled below only when that list is empty.
    const auto paths = std::exchange (pendingRefreshes, {});
    ownerLayoutPending = false;

    for (const auto& path : paths)
    {
        // Looked up again for each one: a refresh may run after the owner rebuilt the tree.
        auto* presetsRoot = getPresetsRootItem();
        if (presetsRoot == nullptr)
            break;

        // Remembers which folders are open and puts that back at the end of this pass, after the
        // rows have been deleted and listed anew.
        const juce::TreeViewItem::OpennessRestorer restorer (*presetsRoot);
        presetsRoot->setOpen (true);
        presetsRoot->clearSubItems();
        // setOpen makes this call only when the item was closed, so the new listing is started by
        // hand.
        presetsRoot->itemOpennessChanged (true);

        if (auto* found = MTreeViewItem::findItemForPath (*presetsRoot, path))
        {
            found->setOpen (true);
            found->setSelected (true, true);
            scrollToKeepItemVisible (found);
        }
    }

    // Listing the folders above asked for a layout again; it happens here, once.
    if (pendingRefreshes.isEmpty())
        cancelPendingUpdate();
    ownerLayoutPending = false;
    layOutOwner();
}

//==============================================================================
MTreeViewItem::MTreeViewItem (juce::String folderPath, std::function<void (const juce::File&)> selectionCallback)
    : path (std::move (folderPath)), callback (std::move (selectionCallback))
{
    // Lets the selected row's fill cover the whole row, the indent and the space right of the name.
    setDrawsInLeftMargin (true);
    setDrawsInRightMargin (true);
}

MTreeViewItem::~MTreeViewItem() = default;

int MTreeViewItem::getItemWidth() const
{
    // JUCE adds the row's indent to its width; the owner's widths already hold it.
    auto* view = getOwnerView();
    if (view == nullptr)
        return rowWidth;

    // Counts the indents as JUCE does, so that the two sums cancel. With a hidden root, visible
    // open buttons and an indent of 30, a row at depth 2 with rowWidth 260 returns 200, and JUCE's
    // 60 brings it back to 260.
    int steps = (view->isRootItemVisible() ? 1 : 0) - (view->areOpenCloseButtonsVisible() ? 0 : 1);
    for (auto* p = getParentItem(); p != nullptr; p = p->getParentItem())
        ++steps;

    return std::max (0, rowWidth - steps * view->getIndentSize());
}

juce::File MTreeViewItem::getFolder() const
{
    return fileFor (path);
}

bool MTreeViewItem::mightContainSubItems()
{
    // A link is a leaf, here and in listSubFolders, so one that points back to a parent cannot
    // make the tree endless.
    if (isLink)
        return false;

    if (subFolders == SubFolders::unknown)
    {
        // The answer is kept, so later calls do not read the disk; a folder added afterwards
        // counts from the next listSubFolders. The search stops at the first visible sub-folder.
        subFolders = SubFolders::none;

        if (path.isNotEmpty())
        {
            for (const auto& entry : juce::RangedDirectoryIterator (getFolder(), false, "*", juce::File::findDirectories))
            {
                const auto info = FileAttributes::read (entry.getFile());
                if (info.kind == FileAttributes::Kind::folder && ! info.hidden)
                {
                    subFolders = SubFolders::some;
                    break;
                }
            }
        }
    }

    return subFolders == SubFolders::some;
}

void MTreeViewItem::itemOpennessChanged (bool isNowOpen)
{
    if (isNowOpen)
        listSubFolders();
}

// Deletes the items below this one, apart from the favourites row, and reads the disk again,
// leaving out hidden folders. Pointers to the old sub-items are dead afterwards.
void MTreeViewItem::listSubFolders()
{
    // The favourites node is the one kept row: a real folder called "FAV" is listed like any other,
    // once.
    for (int i = getNumSubItems(); --i >= 0;)
        if (getSubItem (i)->getUniqueName() != favouritesName)
            removeSubItem (i, true);

    struct Entry { juce::File folder; juce::String name; bool link; };
    std::vector<Entry> entries;

    if (! isLink && path.isNotEmpty())
    {
        for (const auto& entry : juce::RangedDirectoryIterator (getFolder(), false, "*", juce::File::findDirectories))
        {
            const auto folder = entry.getFile();
            const auto info = FileAttributes::read (folder);

            if (info.kind == FileAttributes::Kind::folder && ! info.hidden)
                entries.push_back ({ folder, folder.getFileName(), folder.isSymbolicLink() });
        }
    }

    std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b)
    {
        return compareNaturalIgnoreCase (a.name, b.name) < 0;
    });

    auto* view = getMTreeView();
    const auto indent = view != nullptr ? view->getIndentSize() : 8;

    for (const auto& entry : entries)
    {
        auto* item = new MTreeViewItem (entry.folder.getFullPathName(), callback);
        item->isLink = entry.link;
        // Sized like this row until the owner's next layout sizes every row.
        item->rowHeight = rowHeight;
        item->rowWidth = rowWidth + indent;
        addSubItem (item);
    }

    subFolders = entries.empty() ? SubFolders::none : SubFolders::some;

    if (view != nullptr)
        view->requestOwnerLayout();
}

void MTreeViewItem::paintItem (juce::Graphics& g, int, int height)
{
    auto* view = getMTreeView();
    if (view == nullptr)
        return;

    // Laid out on the owner's row width (JUCE hands in the width without the indent).
    const auto width = rowWidth;

    const auto indent = view->getIndentSize();
    const auto lineX = (float) (int) (0.5 * indent);

    g.setFont (juce::Font ((float) height * 0.9f, juce::Font::plain));
    g.setColour (juce::Colour (0x66ffffff));
    g.drawLine (lineX, 0.0f, lineX, (float) height);

    g.setColour (juce::Colours::white);
    g.drawText (getFolder().getFileName(), indent + 5, 0, std::max (0, width), height,
                juce::Justification::centredLeft, true);
}

void MTreeViewItem::itemClicked (const juce::MouseEvent&)
{
    setSelected (true, true);

    // Clicking the selected row changes no selection, so this call is what reports its folder
    // again.
    if (callback)
        callback (getFolder());
}

void MTreeViewItem::itemSelectionChanged (bool isNowSelected)
{
    if (isNowSelected && callback)
        callback (getFolder());
}

// Searches down from start, never up, and leaves the branches it opened open even when nothing is
// found, in which case it returns null.
MTreeViewItem* MTreeViewItem::findItemForPath (MTreeViewItem& start, const juce::String& pathToFind)
{
    if (start.path == pathToFind)
        return &start;

    // Only the branch that can hold the path is opened (and so listed).
    if (start.path.isNotEmpty() && ! pathToFind.startsWith (start.path.trimCharactersAtEnd ("/") + "/"))
        return nullptr;

    // Opening triggers itemOpennessChanged, which lists the folders, so it has to come before the
    // loop. The slash added in the test above keeps "/p/Bass" from claiming "/p/Bass 2/x"; an
    // empty start path skips that test and searches everything below.
    if (! start.isOpen())
        start.setOpen (true);

    for (int i = 0; i < start.getNumSubItems(); ++i)
        if (auto* sub = dynamic_cast<MTreeViewItem*> (start.getSubItem (i)))
            if (auto* found = findItemForPath (*sub, pathToFind))
                return found;

    return nullptr;
}

void MTreeViewItem::refreshAndSelect (const juce::String& pathToSelect)
{
    auto* view = getMTreeView();
    if (view == nullptr)
        return;

    if (path.isNotEmpty())
    {
        const auto savedOpenness = getOpennessState();
        setOpen (true);
        clearSubItems();
        itemOpennessChanged (true);

        if (savedOpenness != nullptr)
            restoreOpennessState (*savedOpenness);
    }

    MTreeViewItem* found = nullptr;

    if (pathToSelect == path)
    {
        found = this;
    }
    else
    {
        auto* presetsRoot = view->getPresetsRootItem();
        // The search runs only downwards, so the presets root, which no folder below it can find,
        // is its own starting point.
        auto& start = (presetsRoot != nullptr && pathToSelect == presetsRoot->path) ? *presetsRoot : *this;
        found = findItemForPath (start, pathToSelect);
    }

    if (found != nullptr)
    {
        found->setOpen (true);
        found->setSelected (true, true);
        view->scrollToKeepItemVisible (found);
        view->layOutOwner();
    }
}

void MTreeViewItem::refreshAndSelectAsync (const juce::String& pathToSelect)
{
    if (auto* view = getMTreeView())
        view->refreshAndSelectLater (pathToSelect);
}

//==============================================================================
juce::var MTreeViewItem::getDragSourceDescription()
{
    // The disk is asked at the moment of dragging, since the folder may have gone after it was
    // listed. An empty description makes JUCE start no drag.
    if (getParentItem() != nullptr && FileAttributes::read (getFolder()).kind == FileAttributes::Kind::folder)
        return PresetTransfer::makeFolderDragDescription (path);
    return {};
}

bool MTreeViewItem::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details)
{
    const auto root = PresetPaths::getPresetRoot();
    juce::String folder;
    juce::StringArray files;

    if (PresetTransfer::readFolderDragDescription (details.description, folder))
        return PresetTransfer::canReceiveFolder (getFolder(), fileFor (folder), root);

    if (PresetTransfer::readFilesDragDescription (details.description, files))
        return PresetTransfer::canReceivePresets (getFolder(), files, root);

    return false;
}

void MTreeViewItem::itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int)
{
    const auto root = PresetPaths::getPresetRoot();
    const bool copy = juce::ModifierKeys::currentModifiers.isShiftDown();
    juce::String folder;
    juce::StringArray files;

    if (PresetTransfer::readFolderDragDescription (details.description, folder))
    {
        const auto moved = fileFor (folder);
        switch (PresetTransfer::transferFolder (moved, getFolder(), copy, root))
        {
            case PresetTransfer::Outcome::nameTaken:
                warn (PresetTransfer::folderNameTaken());
                return;

            case PresetTransfer::Outcome::failed:
                warn (PresetTransfer::folderTransferFailed (copy));
                return;

            case PresetTransfer::Outcome::done:
                break;
        }

        // A copy leaves the old path in place, so the owner hears only of a move, with the old and
        // the new path.
        if (! copy)
            if (auto* view = getMTreeView())
                view->folderMoved (moved, PresetTransfer::placeInFolder (moved, getFolder()));
    }
    else if (PresetTransfer::readFilesDragDescription (details.description, files))
    {
        auto* view = getMTreeView();
        const auto moved = [view] (const juce::File& from, const juce::File& to)
        {
            if (view != nullptr)
                view->presetMoved (from, to);
        };

        // After this warning the refresh below still runs, because some of the presets may have
        // arrived.
        if (PresetTransfer::transferPresets (files, getFolder(), copy, root, moved) > 0)
            warn (PresetTransfer::presetsTransferFailed (copy));
    }
    else
    {
        return;
    }

    // The folder and its new contents are listed on a later message, after the owner has been told.
    refreshAndSelectAsync (path);

    // The local copy keeps the function alive should the owner rebuild the tree from it, which
    // deletes this item and its callback member.
    if (auto report = callback)
        report (getFolder());
}

bool MTreeViewItem::isInterestedInFileDrag (const juce::StringArray& files)
{
    return PresetTransfer::canImportFiles (getFolder(), files, PresetPaths::getPresetRoot());
}

void MTreeViewItem::filesDropped (const juce::StringArray& files, int)
{
    if (FileAttributes::read (getFolder()).kind != FileAttributes::Kind::folder)
        return;

    if (PresetTransfer::importFiles (files, getFolder(), PresetPaths::getPresetRoot()) > 0)
        warn (PresetTransfer::importFailed());

    // Selecting a folder that is selected already reports nothing; the owner still has to learn
    // that the folder it shows has new presets.
    const bool wasSelected = isSelected();
    // Unlike itemDropped, this refreshes at once: given its own path, the item replaces just its
    // sub-items and survives the call.
    refreshAndSelect (path);

    if (wasSelected && isSelected())
        if (auto report = callback)
            report (getFolder());
}

void MTreeViewItem::warn (const PresetTransfer::Warning& warning) const
{
    // Drops reach an item only through its view.
    if (auto* view = getMTreeView())
        view->showWarning (warning.title, warning.text);
}

//==============================================================================
FavoritesTreeItem::FavoritesTreeItem (std::function<void (const juce::File&)> selectionCallback)
    : MTreeViewItem (favouritesFolder().getFullPathName(), std::move (selectionCallback))
{
}

juce::File FavoritesTreeItem::favouritesFolder()
{
    // Nothing here creates the folder or needs it to exist; the path is what this row hands to the
    // callback when it is selected.
    return PresetPaths::getPresetRoot().getChildFile ("FAV");
}

void FavoritesTreeItem::paintItem (juce::Graphics& g, int, int height)
{
    const auto width = rowWidth;
    g.setColour (juce::Colour (0xffffff00));
    g.setFont (juce::Font ((float) height * 0.9f, juce::Font::plain));
    // A fixed title stands in for the folder's name. Its offset scales with the row: 0.12 of a
    // width of 200 is 24 pixels.
    g.drawText ("Favorites", (int) (0.12 * width), 0, std::max (0, width), height,
                juce::Justification::centredLeft, true);
}
