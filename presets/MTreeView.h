#pragma once

// The preset browser's folder tree: the preset root with its sub-folders beside a "Favorites" node,
// built on JUCE's TreeView (layout, selection, openness, scrolling, accessibility, drag and drop
// targeting) with this browser's drawing, keys routed to the owner, and the folder items below.
// Folders are listed from the disk when a node opens; dropping presets or folders on a node moves or
// copies them (PresetTransfer does the file work). Message thread only.
//
// How an owner (the browser panel, a juce::DragAndDropContainer) uses it:
//   - buildStandardRoot (presetsRoot, folderCallback) builds the hidden root with the favourites
//     node and the preset root's item, and lists the preset root; call it again to rebuild.
//   - folderCallback receives the folder (or the favourites folder) the user selects, clicks or drops
//     on; onKeyPress receives every key (the view does no keyboard navigation of its own). Neither
//     may delete tree items before it returns (JUCE's tree is still using them): a rebuild from
//     there is posted.
//   - onWarning receives the title and text of a drop's warning; unset, the view shows them in an
//     asynchronous message box.
//   - onFolderMoved receives a folder's old and new place after a drop has moved it (not after a
//     copy), so that what names files below it can follow; onPresetMoved the same for each preset
//     file a drop has moved. The same rule as folderCallback holds for both.
//   - setRowSizes on each layout; the tree asks the owner for a layout (its resized) after a node
//     lists new sub-folders.

#include "presets/PresetTransfer.h"
#include "ui/TreeLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class MTreeViewItem;
class SuperRootItem;
class FavoritesTreeItem;

/** Orders folder names as people read them: case ignored, digit runs by value ("Pad 2" before
    "Pad 10", "02" equal to "2"). Returns -1, 0 or 1. */
int compareNaturalIgnoreCase (const juce::String& a, const juce::String& b);

//==============================================================================
class MTreeView : public juce::TreeView,
                  private juce::AsyncUpdater
{
public:
    MTreeView();
    ~MTreeView() override;

    /** Every key the tree receives; the tree consumes keys whether or not this is set. */
    std::function<bool (const juce::KeyPress&)> onKeyPress;

    /** A drop's warning (title, text); when empty the view shows it with showWarningBox. */
    std::function<void (const juce::String& title, const juce::String& text)> onWarning;

    /** A folder a drop has moved (old place, new place); nothing is called for a copy. */
    std::function<void (const juce::File& from, const juce::File& to)> onFolderMoved;

    /** A preset file a drop has moved (old place, new place); nothing is called for a copy. */
    std::function<void (const juce::File& from, const juce::File& to)> onPresetMoved;

    /** The browser's warning: an asynchronous message box with a warning icon and one OK button. */
    static void showWarningBox (const juce::String& title, const juce::String& text);

    struct StandardRoot
    {
        SuperRootItem* superRoot = nullptr;
        FavoritesTreeItem* favourites = nullptr;
        MTreeViewItem* presetsRoot = nullptr;
    };

    /** Deletes the current items and builds the hidden root with the favourites node (sub-item 0)
        and the preset root's item (sub-item 1), each holding a copy of folderCallback; the root
        is selected and the preset root listed. The items belong to the view. */
    StandardRoot buildStandardRoot (const juce::File& presetsRoot,
                                    std::function<void (const juce::File&)> folderCallback);

    /** Row height for every item and row width = baseWidth + ancestors x indent. */
    void setRowSizes (int rowHeight, int baseWidth);

    /** Scrolls item (or its deepest open parent) into view with the rows placed as they are now:
        JUCE places them on a later message after items open or change, which would leave
        scrollToKeepItemVisible reading the old places. */
    void scrollToShowNow (juce::TreeViewItem* item);

    /** Moves the selection row by row until it has travelled about one view height per page. */
    void moveByPages (int numPages);

    /** Runs the refreshes and the owner layout that are waiting for the next message, now. */
    void handlePendingUpdates()  { handleUpdateNowIfNeeded(); }

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

    // Used by the items.
    void refreshAndSelectLater (const juce::String& path);
    void requestOwnerLayout();
    void showWarning (const juce::String& title, const juce::String& text);
    void folderMoved (const juce::File& from, const juce::File& to);
    void presetMoved (const juce::File& from, const juce::File& to);
    void layOutOwner();
    MTreeViewItem* getPresetsRootItem() const;

private:
    void handleAsyncUpdate() override;

    juce::TreeViewItem* builtRoot = nullptr;   // the root buildStandardRoot made, deleted with the view
    juce::StringArray pendingRefreshes;
    bool ownerLayoutPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MTreeView)
};

//==============================================================================
/** One folder of the tree. JUCE's tree draws its rows itself, so the item is a juce::TreeViewItem
    rather than a component; the row height and width are plain members the owner writes. */
class MTreeViewItem : public juce::TreeViewItem
{
public:
    MTreeViewItem (juce::String path, std::function<void (const juce::File&)> callback);
    ~MTreeViewItem() override;

    const juce::String& getPath() const noexcept  { return path; }
    MTreeView* getMTreeView() const noexcept      { return dynamic_cast<MTreeView*> (getOwnerView()); }

    /** Lists the folder again, then selects the item for path and scrolls to it. */
    void refreshAndSelect (const juce::String& pathToSelect);

    /** As refreshAndSelect, from the preset root's item, on a later message; nothing when the view
        is gone by then. */
    void refreshAndSelectAsync (const juce::String& pathToSelect);

    /** The item for path at or below start, opening (and so listing) the items on the way. */
    static MTreeViewItem* findItemForPath (MTreeViewItem& start, const juce::String& path);

    int rowHeight = 20;
    int rowWidth = 50;

    // juce::TreeViewItem
    bool mightContainSubItems() override;
    juce::String getUniqueName() const override    { return path; }
    void itemOpennessChanged (bool isNowOpen) override;
    int getItemWidth() const override;
    int getItemHeight() const override             { return rowHeight; }
    void paintItem (juce::Graphics&, int width, int height) override;
    void itemClicked (const juce::MouseEvent&) override;
    void itemSelectionChanged (bool isNowSelected) override;
    juce::var getDragSourceDescription() override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int insertIndex) override;
    bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails&) override;
    void itemDropped (const juce::DragAndDropTarget::SourceDetails&, int insertIndex) override;

protected:
    const juce::String path;
    std::function<void (const juce::File&)> callback;

private:
    void listSubFolders();
    juce::File getFolder() const;
    void warn (const PresetTransfer::Warning&) const;

    // A link to a folder is shown but never listed, so a link loop cannot make the tree endless.
    bool isLink = false;
    // What the last listing found; read before any listing from one look at the folder.
    enum class SubFolders { unknown, none, some } subFolders = SubFolders::unknown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MTreeViewItem)
};

//==============================================================================
/** The hidden root: holds the favourites node and the preset root's item. */
class SuperRootItem : public MTreeViewItem
{
public:
    SuperRootItem() : MTreeViewItem ({}, {}) {}

    bool mightContainSubItems() override            { return true; }
    juce::String getUniqueName() const override     { return "superRoot"; }
    void itemOpennessChanged (bool) override        {}
    void paintItem (juce::Graphics&, int, int) override {}
};

/** The node that stands for the favourites list; its folder ("FAV" in the preset root) is only a
    name the browser compares, normally absent. */
class FavoritesTreeItem : public MTreeViewItem
{
public:
    explicit FavoritesTreeItem (std::function<void (const juce::File&)> callback);

    static juce::File favouritesFolder();

    bool mightContainSubItems() override            { return false; }
    juce::String getUniqueName() const override     { return "virtual:FAVORITES"; }
    // Never lists: the node stands for the favourites, not for a folder's sub-folders.
    void itemOpennessChanged (bool) override        {}
    void paintItem (juce::Graphics&, int width, int height) override;
};

