// The folder tree as a user meets it: in a real window under Xvfb, over folders in a temporary preset
// root, driven by mouse events through the window's peer (Shift held through the keyboard modifiers),
// preset rows dragged from a stand-in for the preset list, and files dropped from the file manager
// through the tree's file-drop interface.

#include "engine/StateBlob.h"
#include "presets/MTreeView.h"
#include "support/ScopedTmpfs.h"
#include "support/TempDocuments.h"
#include "support/TracedPresets.h"

#include <gtest/gtest.h>

namespace
{

    /** Stands in for the preset list: a drag on it carries the preset-files description. */
    class ListStandIn : public juce::Component
    {
    public:
        // Full paths that the next drag from the list carries. A test fills them before the
        // gesture, because they are read at the moment the drag starts.
        juce::StringArray dragPaths;

        void mouseDown (const juce::MouseEvent&) override  { started = false; }

        // Starts at most one drag per press, and not before the pointer is 5 pixels from where it
        // went down, so a plain click carries nothing.
        void mouseDrag (const juce::MouseEvent& e) override
        {
            if (started || e.getDistanceFromDragStart() < 5)
                return;

            started = true;
            // The container found here is the TreeOwner above the list. The empty image leaves
            // JUCE to make a picture of this component, and passing the event's source ties the
            // drag to the mouse that began it.
            if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
                container->startDragging (PresetTransfer::makeFilesDragDescription (dragPaths), this,
                                          juce::ScaledImage(), true, nullptr, &e.source);
        }

    private:
        bool started = false;
    };

    /** What the browser panel does with the tree: owns it, lays it out, hears its callbacks. */
    class TreeOwner : public juce::Component,
                      public juce::DragAndDropContainer
    {
    public:
        // Sets up the tree before setSize(), whose resized() call lays out both children. The
        // callbacks capture this object, so they stay valid for as long as the tree, which is its
        // member.
        TreeOwner()
        {
            // Folders start open, so the tests find nested rows without opening their parents
            // first.
            tree.setDefaultOpenness (true);
            tree.setLookAndFeel (&lookAndFeel);
            tree.setColour (juce::TreeView::backgroundColourId, juce::Colours::black.withAlpha (0.9f));
            tree.onWarning = [this] (const juce::String& title, const juce::String& text) { warnings.add (title + " | " + text); };
            // Returning false says the key was not handled; the tree is expected to consume it all
            // the same, which the key test relies on.
            tree.onKeyPress = [this] (const juce::KeyPress& key) { keys.add (key); return false; };
            addAndMakeVisible (tree);
            addAndMakeVisible (list);
            setSize (744, 482);
        }

        // Tears down in a fixed order. JUCE's TreeView does not delete its root item, so that goes
        // first, while the view still exists. The look-and-feel must be detached because it is
        // declared after the tree and is therefore destroyed before it.
        ~TreeOwner() override
        {
            tree.deleteRootItem();
            tree.setLookAndFeel (nullptr);
        }

        // Fills the tree from the folders on disk at this moment and replaces the item pointers in
        // items. The layout runs again afterwards so that the row sizes are set with the new items
        // in place.
        void build (const juce::File& presetRoot)
        {
            items = tree.buildStandardRoot (presetRoot, [this] (const juce::File& f) { selections.add (f.getFullPathName()); });
            resized();
        }

        void paint (juce::Graphics& g) override  { g.fillAll (juce::Colour (0xff202124)); }

        // Gives the tree the left 40 per cent and the list the rest, then passes on indent and row
        // sizes, all cut to whole pixels. At 744 by 482 the tree is 297 wide, the list 447, a row
        // 36 high and 148 wide before its indent is added.
        void resized() override
        {
            ++layouts;
            const auto w = getWidth(), h = getHeight();
            tree.setBounds (0, 0, (int) (0.4 * w), h);
            list.setBounds (tree.getRight(), 0, w - tree.getRight(), h);
            tree.setIndentSize (indent);
            tree.setRowSizes ((int) (0.075 * h), (int) (0.2 * w));
        }

        MTreeView tree;
        ListStandIn list;
        LookAndFeel_MTree lookAndFeel;
        MTreeView::StandardRoot items;
        // Pixels per tree level. A new value takes effect at the next resized().
        int indent = 22;
        int layouts = 0;
        // What the tree reported, in order of arrival: folder paths, and warnings joined as "title
        // | text". rebuild() empties both, so a test sees just what came after it.
        juce::StringArray selections, warnings;
        juce::Array<juce::KeyPress> keys;
    };

    /** Mouse gestures sent through a window's peer, as the windowing system would send them. */
    class Mouse
    {
    public:
        // The window must already be on the desktop, since a component has no peer before that,
        // and it must outlive this object, which keeps a reference to the peer.
        explicit Mouse (juce::Component& window) : peer (*window.getPeer()) {}

        // Moves to the point, presses and releases. Points are in window coordinates here and in
        // the other gestures.
        void click (juce::Point<float> p)
        {
            time += 1000;   // never part of a double click with the gesture before
            send (p, {});
            send (p, juce::ModifierKeys::leftButtonModifier);
            send (p, {});
        }

        void doubleClick (juce::Point<float> p)
        {
            click (p);
            time -= 900;
            send (p, juce::ModifierKeys::leftButtonModifier);
            send (p, {});
        }

        // Moves to the start, presses, travels in twelve steps and releases at the end point.
        void drag (juce::Point<float> from, juce::Point<float> to, bool shift)
        {
            const auto keys = shift ? juce::ModifierKeys::shiftModifier : 0;
            // JUCE takes the keyboard part of a mouse event's modifiers from this global state, so
            // the flags given to the peer would not be enough to hold Shift. It is reset after the
            // release, or Shift would leak into the next gesture.
            juce::ModifierKeys::currentModifiers = juce::ModifierKeys (keys);
            time += 1000;
            send (from, keys);
            send (from, keys | juce::ModifierKeys::leftButtonModifier);

            // The movement is spread out so that the drag can start and then pass over its target
            // as a real one would. A path of 120 pixels goes in steps of 10, and step 12 lands
            // exactly on the end point.
            for (int i = 1; i <= 12; ++i)
                send (from + (to - from) * ((float) i / 12.0f), keys | juce::ModifierKeys::leftButtonModifier);

            send (to, keys);
            juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        }

    private:
        // Each event is 30 ms later than the one before it, on a clock of this object's own, so
        // the timing of clicks does not depend on how fast the test runs.
        void send (juce::Point<float> p, int flags)
        {
            time += 30;
            peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, juce::ModifierKeys (flags),
                                   juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
        }

        juce::ComponentPeer& peer;
        juce::int64 time = juce::Time::currentTimeMillis();
    };

    /** Every row placed where the tree's layout says, with its row component built. */
    bool rowsAreLaidOut (MTreeView& tree)
    {
        // Adds up the row heights from the top and compares: rows 36 high must start at 0, 36, 72
        // and so on. Positions are taken relative to the tree's content, so scrolling does not
        // matter.
        int y = 0;
        for (int r = 0; r < tree.getNumRowsInTree(); ++r)
        {
            auto* item = tree.getItemOnRow (r);
            if (item->getItemPosition (false).getY() != y)
                return false;
            y += item->getItemHeight();
        }

        // Correct positions are not enough, as the row components are made separately; the first
        // row stands for the rest. An empty tree has nothing to wait for.
        return tree.getNumRowsInTree() == 0 || tree.getItemComponent (tree.getItemOnRow (0)) != nullptr;
    }

    /** Runs the tree's waiting refreshes, then the messages until JUCE has placed the rows, has let
        go of the last drag's image and has finished fading it out (a window of its own). */
    bool settle (TreeOwner& owner)
    {
        // Gives up after 400 rounds of about 5 ms and returns false, so a tree that never comes to
        // rest fails the test instead of hanging it.
        for (int i = 0; i < 400; ++i)
        {
            // Runs waiting refreshes before the check; otherwise a tree that still shows its old
            // rows could pass as settled.
            owner.tree.handlePendingUpdates();
            if (rowsAreLaidOut (owner.tree) && ! owner.isDragAndDropActive()
                && ! juce::Desktop::getInstance().getAnimator().isAnimating())
                return true;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
        return false;
    }

    // Paths of the visible rows from top to bottom. Folders inside a closed parent have no row and
    // are missing here.
    juce::StringArray rowPaths (MTreeView& tree)
    {
        juce::StringArray result;
        for (int r = 0; r < tree.getNumRowsInTree(); ++r)
            if (auto* item = dynamic_cast<MTreeViewItem*> (tree.getItemOnRow (r)))
                result.add (item->getPath());
        return result;
    }

    // Looks among the visible rows and returns null when the path has none. The tree owns the
    // item, so look it up again after a rebuild or refresh instead of keeping the pointer.
    MTreeViewItem* rowFor (MTreeView& tree, const juce::String& path)
    {
        for (int r = 0; r < tree.getNumRowsInTree(); ++r)
            if (auto* item = dynamic_cast<MTreeViewItem*> (tree.getItemOnRow (r)); item != nullptr && item->getPath() == path)
                return item;
        return nullptr;
    }
}

// Gives each test its own preset root and a window on the desktop showing it. The files on disk
// and the tree are separate states: a change on disk shows up after rebuild() or a refresh, and
// settle() must follow before rows are measured or clicked.
class FolderTree : public TempDocuments
{
protected:
    // The folders are written first because build() lists them. The window goes onto the desktop
    // without style flags, so it has a peer for Mouse and no title bar to offset the points.
    void SetUp() override
    {
        TempDocuments::SetUp();
        root = presetRoot();
        buildFixture();
        window = std::make_unique<TreeOwner>();
        window->setTopLeftPosition (40, 40);
        window->addToDesktop (0);
        window->setVisible (true);
        window->build (root);
        ASSERT_TRUE (settle (*window));
    }

    // The window goes first, so the tree is gone before the base class ends the test.
    void TearDown() override
    {
        window.reset();
        TempDocuments::TearDown();
    }

    // Starts again from an empty root. Each preset's bytes are made from its own relative path,
    // which lets originOf() tell later where a moved or copied file came from. "EP" exists in both
    // Keys and Pads, and "Vintage" too, to provide name clashes; Bass and Pads/Vintage are empty.
    void buildFixture()
    {
        root.deleteRecursively();
        for (const auto* p : { "Default.K580Preset", "Keys/EP.K580Preset", "Keys/Organ.K580Preset",
                               "Keys/Vintage/Rhodes.K580Preset", "Pads/EP.K580Preset", "Pads/Warm.K580Preset" })
            writeFile (at (p), presetBytes (p));
        ASSERT_TRUE (at ("Bass").createDirectory().wasOk());
        ASSERT_TRUE (at ("Pads/Vintage").createDirectory().wasOk());
    }

    // Puts files and tree back to the starting state between the cases of a table, which share one
    // window.
    void freshTree()
    {
        buildFixture();
        rebuild();
    }

    // Shows the folders as they are on disk now. The records are emptied last, so a report made
    // while the tree is built or settles does not count towards the test.
    void rebuild()
    {
        window->build (root);
        ASSERT_TRUE (settle (*window));
        window->selections.clear();
        window->warnings.clear();
    }

    // An empty name gives the preset root itself, which the drag table uses to drag the root row.
    juce::File at (const juce::String& relative) const
    {
        return relative.isEmpty() ? root : juce::File (root.getFullPathName() + "/" + relative);
    }

    MTreeView& tree() { return window->tree; }

    /** A point inside a row's body, in window coordinates. */
    juce::Point<float> onRow (const juce::String& path, float fractionDown = 0.5f)
    {
        // A path without a row is recorded as a failure and gives the point (0, 0), so the caller
        // goes on without touching a null item.
        auto* item = rowFor (tree(), path);
        EXPECT_NE (item, nullptr) << path;
        if (item == nullptr)
            return {};
        // The position's height spans the open sub-folders too; the row is the item's own height.
        const auto r = item->getItemPosition (true);
        // Tree position plus row position gives window coordinates. The 30 pixels lead into the
        // row's body, away from the triangle on its left: Keys, indented by 44, is hit at x 74.
        return (tree().getPosition() + r.getPosition()).toFloat()
             + juce::Point<float> (30.0f, fractionDown * (float) item->getItemHeight());
    }

    /** Where to release so that the tree picks this folder as the target: the middle of a closed
        or childless row, else the top quarter of its first sub-folder's row. */
    juce::Point<float> dropPointFor (const juce::String& path)
    {
        // With 36-pixel rows, a drop for Pads, which is open and holds Vintage, is released 3.6
        // pixels below the top of the Vintage row. Bass has no sub-folders, so its own middle is
        // used.
        auto* item = rowFor (tree(), path);
        if (item != nullptr && item->isOpen() && item->getNumSubItems() > 0)
            return onRow (dynamic_cast<MTreeViewItem*> (item->getSubItem (0))->getPath(), 0.1f);
        return onRow (path);
    }

    /** A target of the drop tables: a folder below the root, "<fav>" the favourites node, or
        "<below>" the empty space below the last row. */
    juce::String targetPathFor (const juce::String& target) const
    {
        // "<below>" turns into a path that no row has. The drag table uses it with a refused drop,
        // where the target path is not compared.
        return target == "<fav>" ? FavoritesTreeItem::favouritesFolder().getFullPathName() : at (target).getFullPathName();
    }

    // The empty space is hit 10 pixels above the tree's bottom edge; the fixture's seven rows end
    // above that.
    juce::Point<float> releasePointFor (const juce::String& target)
    {
        if (target == "<below>")
            return { 30.0f, (float) tree().getBottom() - 10.0f };
        return target == "<fav>" ? onRow (targetPathFor (target)) : dropPointFor (targetPathFor (target));
    }

    juce::File root;
    std::unique_ptr<TreeOwner> window;
};

//==============================================================================
TEST (NaturalOrder, ComparesAsPeopleRead)
{
    struct Case { const char* a; const char* b; int result; };
    // Runs of digits compare by value, so 2 comes before 10 and "02" equals "2". The two long runs
    // are too big for a 64-bit integer and would compare wrongly if they were converted to one.
    const Case cases[] = {
        { "Pad 2",   "Pad 10",  -1 },
        { "bank 2",  "Bank 10", -1 },
        { "Bank 02", "bank 2",   0 },
        { "Bank 02", "Bank 10", -1 },
        { "Pad",     "Pad 1",   -1 },
        { "Lead",    "lead",     0 },
        { "a10b2",   "a10b10",  -1 },
        { "x99999999999999999999999", "x100000000000000000000000", -1 },
        { "",        "",         0 },
        { "B",       "a",        1 },
    };

    // Each pair is also compared the other way round, where the sign must flip; a sort needs that
    // to give a stable answer. The result must be exactly -1, 0 or 1, not just some negative or
    // positive number.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.a) + " vs " + c.b);
        EXPECT_EQ (compareNaturalIgnoreCase (c.a, c.b), c.result);
        EXPECT_EQ (compareNaturalIgnoreCase (c.b, c.a), -c.result);
    }
}

TEST_F (FolderTree, ListsFoldersInNaturalOrderWithoutHiddenOnesOrLinkLoops)
{
    // Covers mixed case, numbers with one and two digits, a hidden folder, a real folder named
    // "FAV", and a folder whose only child is hidden.
    for (const auto* f : { "Sorted/Pad 10", "Sorted/bank 2", "Sorted/Pad 2", "Sorted/.git", "Sorted/FAV",
                           "Sorted/Only hidden/.cache" })
        ASSERT_TRUE (at (f).createDirectory().wasOk());
    // A link back to an ancestor: shown once, never listed, so the tree ends.
    ASSERT_TRUE (root.createSymbolicLink (at ("Sorted/Loop"), false));
    rebuild();

    const auto sorted = at ("Sorted").getFullPathName();
    auto* item = rowFor (tree(), sorted);
    ASSERT_NE (item, nullptr);

    juce::StringArray names;
    for (int i = 0; i < item->getNumSubItems(); ++i)
        names.add (dynamic_cast<MTreeViewItem*> (item->getSubItem (i))->getPath().fromLastOccurrenceOf ("/", false, false));
    // "bank 2" leads because case is ignored, "Pad 2" comes before "Pad 10" by number, and ".git"
    // is left out.
    EXPECT_EQ (names, juce::StringArray ({ "bank 2", "FAV", "Loop", "Only hidden", "Pad 2", "Pad 10" }));

    auto* loop = rowFor (tree(), at ("Sorted/Loop").getFullPathName());
    ASSERT_NE (loop, nullptr);
    EXPECT_EQ (loop->getNumSubItems(), 0);
    EXPECT_FALSE (loop->mightContainSubItems());
    // A folder with nothing but hidden children counts as childless, so it must not promise
    // sub-items that opening it would fail to show.
    EXPECT_FALSE (rowFor (tree(), at ("Sorted/Only hidden").getFullPathName())->mightContainSubItems());
    EXPECT_TRUE (item->mightContainSubItems());

    // Re-opening never doubles a row, a real "FAV" folder included.
    for (int i = 0; i < 3; ++i)
    {
        item->setOpen (false);
        item->setOpen (true);
    }
    EXPECT_EQ (item->getNumSubItems(), 6);

    const auto rows = rowPaths (tree());
    // The favourites node is the first row and the preset root the second; the tree's real root
    // has no row.
    EXPECT_EQ (rows[0], FavoritesTreeItem::favouritesFolder().getFullPathName());
    EXPECT_EQ (rows[1], root.getFullPathName());
    EXPECT_EQ (rows.size(), 2 + 5 + 7);   // Bass, Keys, Vintage, Pads, Vintage; Sorted and its six
}

TEST_F (FolderTree, AnswersFromTheLastListingAndSeesOutsideChangesOnRefresh)
{
    // Bass is empty when the tree is built, and that answer has to hold until a refresh, whatever
    // happens on disk in between.
    auto* bass = rowFor (tree(), at ("Bass").getFullPathName());
    ASSERT_NE (bass, nullptr);
    EXPECT_FALSE (bass->mightContainSubItems());

    // Made outside the program: painting does not read the disk again...
    ASSERT_TRUE (at ("Bass/Sub 1").createDirectory().wasOk());
    // The opposite change: a folder that has a row disappears from disk, and its row must stay
    // until the refresh.
    ASSERT_TRUE (at ("Keys/Vintage").deleteRecursively());
    EXPECT_FALSE (bass->mightContainSubItems());
    EXPECT_NE (rowFor (tree(), at ("Keys/Vintage").getFullPathName()), nullptr);

    // ...a refresh does, and selects what it was asked for.
    window->items.presetsRoot->refreshAndSelect (at ("Bass/Sub 1").getFullPathName());
    ASSERT_TRUE (settle (*window));

    EXPECT_EQ (rowFor (tree(), at ("Keys/Vintage").getFullPathName()), nullptr);
    // The rows are looked up anew because the refresh may have replaced the items, the earlier
    // Bass pointer included.
    auto* sub = rowFor (tree(), at ("Bass/Sub 1").getFullPathName());
    ASSERT_NE (sub, nullptr);
    EXPECT_TRUE (sub->isSelected());
    EXPECT_TRUE (rowFor (tree(), at ("Bass").getFullPathName())->mightContainSubItems());
    EXPECT_EQ (window->selections[window->selections.size() - 1], at ("Bass/Sub 1").getFullPathName());
}

TEST_F (FolderTree, ClicksSelectAndReportTheFolder)
{
    const auto keys = at ("Keys").getFullPathName();
    Mouse mouse (*window);

    mouse.click (onRow (keys));
    // A click on an unselected row is reported twice, while the next click, on the row now
    // selected, is reported once: the extra report comes with the change of selection.
    EXPECT_EQ (window->selections, juce::StringArray (keys, keys));
    EXPECT_TRUE (rowFor (tree(), keys)->isSelected());

    window->selections.clear();
    mouse.click (onRow (keys));
    EXPECT_EQ (window->selections, juce::StringArray (keys));

    // The triangle left of the name closes and opens the folder.
    auto* item = rowFor (tree(), keys);
    // Half an indent left of the row and half-way down it. Keys starts at x 44 with an indent of
    // 22, so the click lands at x 33. Closing Keys moves just the rows below it, so the same point
    // serves to open it again.
    const auto triangle = (tree().getPosition() + item->getItemPosition (true).getPosition()).toFloat()
                        + juce::Point<float> (-0.5f * (float) tree().getIndentSize(), 0.5f * (float) item->getItemHeight());
    mouse.click (triangle);
    EXPECT_FALSE (item->isOpen());
    mouse.click (triangle);
    EXPECT_TRUE (item->isOpen());

    // The favourites node reports its folder and never opens.
    window->selections.clear();
    const auto fav = FavoritesTreeItem::favouritesFolder().getFullPathName();
    // A double click opens or closes an ordinary JUCE tree item that has children, so it is the
    // gesture most likely to open this node by mistake.
    mouse.doubleClick (onRow (fav));
    EXPECT_EQ (window->selections[0], fav);
    EXPECT_EQ (window->items.favourites->getNumSubItems(), 0);
    EXPECT_FALSE (window->items.favourites->mightContainSubItems());
}

TEST_F (FolderTree, KeysGoToTheOwnerAndAreAlwaysConsumed)
{
    const auto down = juce::KeyPress (juce::KeyPress::downKey);
    const auto before = tree().getSelectedItem (0);

    // True although the owner's callback returned false, so the key does not travel on to a parent
    // component.
    EXPECT_TRUE (tree().keyPressed (down));
    EXPECT_EQ (window->keys.size(), 1);
    EXPECT_EQ (window->keys[0], down);
    // JUCE's own tree would move the selection on this key.
    EXPECT_EQ (tree().getSelectedItem (0), before);   // no navigation of its own

    // With no owner to ask, the key is still consumed.
    tree().onKeyPress = nullptr;
    EXPECT_TRUE (tree().keyPressed (juce::KeyPress ('x')));

    // The paging the owner drives: about one view height per page, stopping at the ends.
    tree().setSize (tree().getWidth(), 3 * window->items.presetsRoot->rowHeight);
    window->items.presetsRoot->setSelected (true, true);
    tree().moveByPages (1);
    // The view is three rows high and a page moves two, from row 1 to row 3, so one row of the old
    // page stays in sight.
    EXPECT_EQ (tree().getSelectedItem (0)->getRowNumberInTree(), window->items.presetsRoot->getRowNumberInTree() + 2);
    tree().moveByPages (10);
    // Ten pages reach far past the end and stop at the last row; ten pages back stop at row 0.
    EXPECT_EQ (tree().getSelectedItem (0)->getRowNumberInTree(), tree().getNumRowsInTree() - 1);
    tree().moveByPages (-10);
    EXPECT_EQ (tree().getSelectedItem (0)->getRowNumberInTree(), 0);
}

TEST_F (FolderTree, RowGeometryFollowsTheIndent)
{
    // A tree nobody has set an indent on uses 8.
    MTreeView bare;
    // Builds a small tree by hand, with an invisible root above one folder item. The folder is one
    // level down, so its x is one indent, 8.
    auto* superRoot = new SuperRootItem();
    auto* top = new MTreeViewItem (root.getFullPathName(), {});
    superRoot->addSubItem (top);
    bare.setRootItem (superRoot);
    bare.setRootItemVisible (false);
    EXPECT_EQ (bare.getIndentSize(), 8);
    EXPECT_EQ (top->getItemPosition (false).getX(), 8);
    // Deletes the hand-made items while the view is still alive.
    bare.deleteRootItem();

    auto* keys = rowFor (tree(), at ("Keys").getFullPathName());
    // Keys lies below the invisible root and the preset root, which makes two indents, 44 pixels.
    EXPECT_EQ (keys->getItemPosition (false).getX(), 2 * 22);
    EXPECT_EQ (keys->rowHeight, (int) (0.075 * 482));
    // The row width includes the indent: 148 + 44 = 192, and 148 + 48 = 196 once the indent is 24.
    EXPECT_EQ (keys->rowWidth, (int) (0.2 * 744) + 2 * 22);

    window->indent = 24;
    // Changes the indent without a rebuild, so the existing items must take the new sizes, and the
    // keys pointer stays usable.
    window->resized();
    ASSERT_TRUE (settle (*window));
    EXPECT_EQ (keys->getItemPosition (false).getX(), 2 * 24);
    EXPECT_EQ (keys->rowWidth, (int) (0.2 * 744) + 2 * 24);
}

//==============================================================================
TEST_F (FolderTree, DragsInsideTheBrowserMoveOrCopyAndNeverLoseAFile)
{
    enum Source { folderRow, listRows };
    struct Case
    {
        const char* name;
        Source source;
        std::vector<const char*> sources;
        const char* target;   // "<fav>" the favourites node, "<below>" below the last row
        bool shift;
        // Pairs of a file that must exist afterwards and the fixture path its bytes were made
        // from, which tells a moved file from one that was already there.
        std::vector<std::pair<const char*, const char*>> present;
        std::vector<const char*> absent;
        const char* warning;
        // Whether the tree took the drop, not whether each file made it: presets dropped on their
        // own folder are accepted, move nothing and give a warning.
        bool accepted;
    };

    // Name clashes end differently by kind. A folder whose name is taken is refused whole, with a
    // warning; among presets the clashing one stays behind and the others go through.
    const Case cases[] = {
        { "folder onto folder moves", folderRow, { "Keys" }, "Bass", false,
          { { "Bass/Keys/Vintage/Rhodes.K580Preset", "Keys/Vintage/Rhodes.K580Preset" } }, { "Keys" }, "", true },
        { "Shift copies the folder", folderRow, { "Keys" }, "Bass", true,
          { { "Bass/Keys/EP.K580Preset", "Keys/EP.K580Preset" }, { "Keys/EP.K580Preset", "Keys/EP.K580Preset" } }, {}, "", true },
        { "folder onto its own child", folderRow, { "Keys" }, "Keys/Vintage", false,
          { { "Keys/Vintage/Rhodes.K580Preset", "Keys/Vintage/Rhodes.K580Preset" } }, { "Keys/Vintage/Keys" }, "", false },
        // Refused by the folder itself, so JUCE's tree offers the drop to its parent, where the name exists.
        { "folder released over itself", folderRow, { "Bass" }, "Bass", false, {}, { "Bass/Bass" },
          "Move Folder | A folder with the same name already exists here.", false },
        { "preset root onto a sub-folder", folderRow, { "" }, "Bass", false, {}, { "Bass/Presets" }, "", false },
        { "folder name taken", folderRow, { "Keys/Vintage" }, "Pads", false,
          { { "Keys/Vintage/Rhodes.K580Preset", "Keys/Vintage/Rhodes.K580Preset" } }, { "Pads/Vintage/Rhodes.K580Preset" },
          "Move Folder | A folder with the same name already exists here.", false },
        { "folder name taken, Shift held", folderRow, { "Keys/Vintage" }, "Pads", true,
          {}, { "Pads/Vintage/Rhodes.K580Preset" }, "Move Folder | A folder with the same name already exists here.", false },
        { "preset onto folder moves", listRows, { "Keys/Organ.K580Preset" }, "Bass", false,
          { { "Bass/Organ.K580Preset", "Keys/Organ.K580Preset" } }, { "Keys/Organ.K580Preset" }, "", true },
        { "two presets, one name taken", listRows, { "Keys/EP.K580Preset", "Keys/Organ.K580Preset" }, "Pads", false,
          { { "Pads/EP.K580Preset", "Pads/EP.K580Preset" }, { "Keys/EP.K580Preset", "Keys/EP.K580Preset" },
            { "Pads/Organ.K580Preset", "Keys/Organ.K580Preset" } }, { "Keys/Organ.K580Preset" },
          "Move Preset | Some files could not be moved.", true },
        { "Shift copies presets", listRows, { "Keys/EP.K580Preset", "Keys/Organ.K580Preset" }, "Pads", true,
          { { "Pads/Organ.K580Preset", "Keys/Organ.K580Preset" }, { "Keys/Organ.K580Preset", "Keys/Organ.K580Preset" } }, {},
          "Copy Preset | Some files could not be copied.", true },
        { "presets onto their own folder", listRows, { "Keys/EP.K580Preset" }, "Keys", false,
          { { "Keys/EP.K580Preset", "Keys/EP.K580Preset" } }, {}, "Move Preset | Some files could not be moved.", true },
        { "a Default preset refuses the drag", listRows, { "Default.K580Preset", "Keys/Organ.K580Preset" }, "Bass", false,
          { { "Keys/Organ.K580Preset", "Keys/Organ.K580Preset" } }, { "Bass/Organ.K580Preset" }, "", false },
        { "onto the favourites node", listRows, { "Keys/Organ.K580Preset" }, "<fav>", false,
          { { "Keys/Organ.K580Preset", "Keys/Organ.K580Preset" } }, {}, "", false },
        { "below the last row", listRows, { "Keys/Organ.K580Preset" }, "<below>", false,
          { { "Keys/Organ.K580Preset", "Keys/Organ.K580Preset" } }, {}, "", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        freshTree();
        // Taken after the reset and before the gesture, as the measure for both "nothing changed"
        // and "nothing lost".
        const auto before = snapshot();

        const auto targetPath = targetPathFor (c.target);
        const auto releaseAt = releasePointFor (c.target);

        Mouse mouse (*window);

        if (c.source == folderRow)
        {
            // Pressing 0.3 down the row matters when a folder is released over itself: the release
            // is at the middle, so 36-pixel rows leave about 7 pixels of travel, enough to count
            // as a drag.
            mouse.drag (onRow (at (c.sources[0]).getFullPathName(), 0.3f), releaseAt, c.shift);
        }
        else
        {
            window->list.dragPaths.clear();
            for (const auto* s : c.sources)
                window->list.dragPaths.add (at (s).getFullPathName());
            // The list is a direct child of the window, so its bounds are already in the window
            // coordinates that Mouse expects.
            const auto start = window->list.getBounds().getCentre().toFloat();
            mouse.drag (start, releaseAt, c.shift);
        }

        // The owner hears of an accepted drop at once (a press on a folder row reports that folder
        // first); the tree lists the target on the next message.
        if (c.accepted)
        {
            EXPECT_TRUE (window->selections.contains (targetPath));
        }
        else
        {
            // Takes out the report caused by pressing the dragged folder row. Whatever is left
            // would mean that a refused drop was announced.
            auto reported = window->selections;
            reported.removeString (c.source == folderRow ? at (c.sources[0]).getFullPathName() : juce::String());
            EXPECT_TRUE (reported.isEmpty()) << reported.joinIntoString (", ");
        }
        ASSERT_TRUE (settle (*window));

        for (const auto& [file, origin] : c.present)
            EXPECT_EQ (originOf (at (file)), origin) << file;
        for (const auto* file : c.absent)
            EXPECT_FALSE (at (file).exists()) << file;

        // Compares the whole joined text, so a second or unexpected warning fails as well as a
        // missing one.
        EXPECT_EQ (window->warnings.joinIntoString ("\n"), c.warning);

        if (c.accepted)
        {
            auto* selected = dynamic_cast<MTreeViewItem*> (tree().getSelectedItem (0));
            ASSERT_NE (selected, nullptr);
            EXPECT_EQ (selected->getPath(), targetPath);
        }
        else if (juce::String (c.warning).isEmpty())
        {
            // A refusal without a warning must leave names and contents exactly as they were.
            EXPECT_EQ (snapshot(), before);
        }

        // Nothing is ever lost: every original's bytes are still somewhere.
        std::vector<juce::MemoryBlock> contents;
        // Contents are searched without regard to names, since a moved preset has a new path.
        // Entries of size zero are skipped below, as they hold no bytes that could be lost.
        for (const auto& [name, bytes] : snapshot())
            contents.push_back (bytes);
        for (const auto& [name, bytes] : before)
            EXPECT_TRUE (bytes.getSize() == 0 || std::find (contents.begin(), contents.end(), bytes) != contents.end()) << name;
    }
}

TEST_F (FolderTree, FilesFromTheFileManagerAlwaysCopyAfterTheirCheck)
{
    const auto downloads = documents.getChildFile ("Downloads");
    // Writes one source file and returns its path. The sources are written once, while the table
    // is built, and lie outside the preset root, so the reset before each case leaves them alone.
    auto source = [&] (const char* name, const juce::MemoryBlock& bytes)
    {
        // The path is joined by hand because JUCE's getChildFile() would take a name starting with
        // "~" as an absolute path.
        const juce::File file (downloads.getFullPathName() + "/" + name);
        writeFile (file, bytes);
        return file.getFullPathName();
    };

    const auto big = source ("Big.K580Preset", presetBytes ("big"));
    ASSERT_TRUE (juce::File (big).getSize() > 0);
    {
        // The braces matter: with round brackets this line would declare a function. Opening keeps
        // the valid preset at the start of the file, so its size is the one thing wrong with it.
        juce::FileOutputStream out { juce::File (big) };
        // One byte written at the limit plus 10 stretches the file to 11 bytes over the limit. The
        // block then closes the stream before the file is used.
        ASSERT_TRUE (out.setPosition (StateBlob::maxFileSize + 10));
        out.writeByte (0);
    }

    struct Case
    {
        const char* name;
        juce::StringArray files;
        const char* target;
        // Names the files arrive under, which can differ from the source: a leading "." or "~" is
        // dropped, so ".Secret" lands as "Secret".
        std::vector<const char*> landsAs;
        const char* warning;
        bool accepted;
    };

    // Two kinds of rejection are told apart. A wrong extension, a Default preset or the favourites
    // node refuses the drop silently; bad content, excess size or a taken name shows up after the
    // drop is accepted and gives a warning.
    const Case cases[] = {
        { "a valid preset", { source ("Lead.K580Preset", presetBytes ("lead")) }, "Bass", { "Bass/Lead.K580Preset" }, "", true },
        { "a hidden name is shown", { source (".Secret.K580Preset", presetBytes ("s")) }, "Bass", { "Bass/Secret.K580Preset" }, "", true },
        { "a \"~\" name stays in the folder", { source ("~x.K580Preset", presetBytes ("x")) }, "Bass", { "Bass/x.K580Preset" }, "", true },
        { "a foreign file is refused", { source ("notes.txt", presetBytes ("n")) }, "Bass", {}, "", false },
        { "not a preset inside", { source ("Fake.K580Preset", juce::MemoryBlock ("text", 4)) }, "Bass", {},
          "Import Preset | Some files could not be copied.", true },
        { "too large to be a preset", { big }, "Bass", {}, "Import Preset | Some files could not be copied.", true },
        { "one of two exists", { source ("Warm.K580Preset", presetBytes ("other warm")), source ("New.K580Preset", presetBytes ("new")) },
          "Pads", { "Pads/New.K580Preset" }, "Import Preset | Some files could not be copied.", true },
        { "a Default preset is refused", { source ("Default.K580Preset", presetBytes ("d")) }, "Bass", {}, "", false },
        { "onto the favourites node", { source ("Fav.K580Preset", presetBytes ("f")) }, "<fav>", {}, "", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        freshTree();
        const auto before = snapshot();

        const auto targetPath = targetPathFor (c.target);
        // The file-drop calls take points relative to the tree, so the tree's position is taken
        // off the window point.
        const auto p = releasePointFor (c.target).toInt() - tree().getPosition();

        // Shift makes no difference: the file manager's files are copied.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
        // The tree shows interest in each of these lists, refused ones included; the decision
        // falls later, at the folder under the pointer.
        EXPECT_TRUE (tree().isInterestedInFileDrag (c.files));
        tree().fileDragEnter (c.files, p.x, p.y);
        tree().fileDragMove (c.files, p.x, p.y);
        tree().filesDropped (c.files, p.x, p.y);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        ASSERT_TRUE (settle (*window));

        // The count may grow by exactly the files that landed, so a leftover from a failed copy
        // would show up here.
        EXPECT_EQ (snapshot().size(), before.size() + c.landsAs.size());
        for (const auto* file : c.landsAs)
            EXPECT_TRUE (at (file).existsAsFile()) << file;
        // The sources must survive in each case, Shift or not, as these drops copy.
        for (const auto& f : c.files)
            EXPECT_TRUE (juce::File (f).existsAsFile()) << f;
        // An incoming "Warm" with other bytes must not replace the one already in Pads.
        EXPECT_EQ (originOf (at ("Pads/Warm.K580Preset")), "Pads/Warm.K580Preset");
        EXPECT_EQ (window->warnings.joinIntoString ("\n"), c.warning);

        auto* selected = dynamic_cast<MTreeViewItem*> (tree().getSelectedItem (0));
        // Compares two truths: the target is selected exactly when the drop was accepted. No
        // selection at all counts as not selected.
        EXPECT_EQ (selected != nullptr && selected->getPath() == targetPath, c.accepted);
        if (c.accepted)
        {
            EXPECT_EQ (window->selections[window->selections.size() - 1], targetPath);
        }
    }
}

TEST_F (FolderTree, ADropOnAnotherFileSystemMovesVerifiedCopies)
{
    // Mounted inside the preset root, so the tree shows it as an ordinary folder although it is
    // another file system. A rename cannot cross that border; the move has to copy and then delete
    // the original.
    const ScopedTmpfs remote (at ("Remote"), "1m");
    if (! remote.ok())
        GTEST_SKIP() << "no right to mount a tmpfs";

    // The tree was built before the mount folder existed and has no row for it yet.
    rebuild();
    Mouse mouse (*window);

    mouse.drag (onRow (at ("Keys").getFullPathName()), dropPointFor (at ("Remote").getFullPathName()), false);
    ASSERT_TRUE (settle (*window));
    EXPECT_FALSE (at ("Keys").exists());
    // The deepest file is checked, which shows that the whole folder arrived and not just its top
    // level.
    EXPECT_EQ (originOf (at ("Remote/Keys/Vintage/Rhodes.K580Preset")), "Keys/Vintage/Rhodes.K580Preset");
    EXPECT_NE (rowFor (tree(), at ("Remote/Keys/Vintage").getFullPathName()), nullptr);

    window->list.dragPaths = { at ("Pads/Warm.K580Preset").getFullPathName() };
    // The same border crossed by a single preset from the list, which is moved as a file and not
    // as a folder.
    mouse.drag (window->list.getBounds().getCentre().toFloat(), dropPointFor (at ("Remote").getFullPathName()), false);
    ASSERT_TRUE (settle (*window));
    EXPECT_FALSE (at ("Pads/Warm.K580Preset").exists());
    EXPECT_EQ (originOf (at ("Remote/Warm.K580Preset")), "Pads/Warm.K580Preset");
    EXPECT_TRUE (window->warnings.isEmpty());
}

TEST_F (FolderTree, ARefreshWaitingForAViewThatIsGoneDoesNothing)
{
    auto* bass = rowFor (tree(), at ("Bass").getFullPathName());
    ASSERT_NE (bass, nullptr);
    // Queues the refresh and returns; the window and its items are then destroyed before a message
    // loop has had the chance to run it.
    bass->refreshAndSelectAsync (at ("Bass").getFullPathName());
    window.reset();

    // Delivers whatever is still queued. A refresh that touched the deleted item would crash here,
    // so getting through the loop is the result being tested.
    for (int i = 0; i < 5; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    SUCCEED();
}

TEST_F (FolderTree, Screenshot)
{
    for (const auto* f : { "Keys/Vintage/1970s", "Keys/Vintage/1980s", "Pads/Pad 2", "Pads/Pad 10", "Drums/Acoustic" })
        ASSERT_TRUE (at (f).createDirectory().wasOk());
    rebuild();

    Mouse mouse (*window);
    mouse.click (onRow (at ("Keys/Vintage/1980s").getFullPathName()));
    ASSERT_TRUE (settle (*window));

    auto image = window->createComponentSnapshot (window->getLocalBounds());
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile ("folder_tree.png");
    // JUCE's FileOutputStream appends to a file that exists, so an old picture would stay in front
    // of the new one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));

    // The selected row is lit from the left edge; an empty part of the tree is the dark grey.
    const auto selected = rowFor (tree(), at ("Keys/Vintage/1980s").getFullPathName())->getItemPosition (true);
    // Two pixels from the left edge lies far outside the indented text, so light there shows that
    // the highlight covers the full width.
    const auto lit = image.getPixelAt (2, tree().getY() + selected.getCentreY());
    // Thirteen rows of 36 pixels end at 468, so this point at 477 lies below the last one.
    const auto empty = image.getPixelAt (tree().getWidth() / 2, tree().getBottom() - 5);
    EXPECT_GT (lit.getBrightness(), empty.getBrightness() + 0.2f);
    EXPECT_NEAR (empty.getRed(), 0x2a, 2);
}

TEST_F (FolderTree, WithoutAnOwnerForWarningsAMessageBoxShows)
{
    tree().onWarning = nullptr;
    // The tree's own window is a plain component and is not counted among JUCE's top-level
    // windows, so the message box is expected to add exactly one.
    const auto before = juce::TopLevelWindow::getNumTopLevelWindows();

    auto* pads = rowFor (tree(), at ("Pads").getFullPathName());
    ASSERT_NE (pads, nullptr);
    // Calls the drop directly, without a mouse gesture. Pads already holds a "Vintage", so the
    // move is refused and has to be explained to the user.
    pads->itemDropped ({ PresetTransfer::makeFolderDragDescription (at ("Keys/Vintage").getFullPathName()), &tree(), {} }, 0);

    juce::AlertWindow* box = nullptr;
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* w = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            box = w;

    ASSERT_NE (box, nullptr);
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), before + 1);
    EXPECT_EQ (box->getName(), "Move Folder");
    EXPECT_TRUE (at ("Keys/Vintage/Rhodes.K580Preset").existsAsFile());

    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    // Cancelling does not remove the box at once; it goes when messages are delivered. The wait is
    // bounded, and the check after it fails if the box is still there.
    for (int i = 0; i < 100 && juce::TopLevelWindow::getNumTopLevelWindows() > before; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), before);
}

TEST (TreeLooks, TrianglesAndTheNameEditorsField)
{
    LookAndFeel_MTree lookAndFeel;
    // A cleared image with room for two boxes of 20 pixels side by side: an open one without the
    // mouse on the left, a closed one under the mouse on the right.
    juce::Image image (juce::Image::ARGB, 40, 20, true);
    {
        juce::Graphics g (image);
        lookAndFeel.drawTreeviewPlusMinusBox (g, { 0.0f, 0.0f, 20.0f, 20.0f }, juce::Colours::red, true, false);
        lookAndFeel.drawTreeviewPlusMinusBox (g, { 20.0f, 0.0f, 20.0f, 20.0f }, juce::Colours::red, false, true);
    }

    // Open points down, closed points right; brighter under the mouse.
    EXPECT_EQ (image.getPixelAt (10, 8).getAlpha(), 230);
    EXPECT_NEAR (image.getPixelAt (10, 8).getRed(), 255, 3);   // premultiplied storage rounds
    // Near the bottom of the left box, past the downward tip. The last two checks do the same for
    // the right box, on either side of its triangle, and so fix the direction it points in.
    EXPECT_EQ (image.getPixelAt (10, 16).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (30, 10).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (36, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (25, 10).getAlpha(), 0);

    juce::TreeView view;
    EXPECT_FALSE (lookAndFeel.areLinesDrawnForTreeView (view));

    TreeEditorLAF editorLook;
    juce::TextEditor editor;
    juce::Image field (juce::Image::ARGB, 10, 10, true);
    {
        juce::Graphics g (field);
        editorLook.fillTextEditorBackground (g, 10, 10, editor);
    }
    // 0x4c is 76 of 255, about 30 per cent: the field darkens what lies behind it without hiding
    // it.
    EXPECT_EQ (field.getPixelAt (5, 5).getAlpha(), 0x4c);
    EXPECT_EQ (field.getPixelAt (5, 5).getRed(), 0);
}
