// The whole browser with its folder tree, in a real window under Xvfb: folders chosen in the tree
// fill the list, the favourites node lists the favourites, list rows dragged onto tree folders move
// or copy (Shift) and the browser then shows the target, folder operations show in the tree, and the
// keys hand over between tree and list.

#include "support/BrowserTestKit.h"

using browsertest::BrowserTest;
using browsertest::PanelWindow;
using browsertest::Warning;

namespace
{
    class BrowserTree : public BrowserTest
    {
    protected:
        /** Pads (Soft, Warm) with Deep (Sub) inside, Bass 2 (Low), an empty Bass 10, a hidden
            folder and Lead beside the Default preset in the root. */
        void SetUp() override
        {
            BrowserTest::SetUp();
            // Each preset its own Band 1 gain, so that its bytes tell which one it is.
            PluginProcessor source;
            float gain = 1.0f;

            for (auto name : { "Default", "Lead", "Pads/Soft", "Pads/Warm", "Pads/Deep/Sub", "Bass 2/Low", ".hidden/Secret" })
            {
                setValue (source, ControlIds::eq1Gain, gain++);
                writeFile (at (juce::String (name) + ".K580Preset"), stateOf (source));
            }

            ASSERT_TRUE (at ("Bass 10").createDirectory().wasOk());
            openBrowser();
        }

        /** A browser of its own over the panel, opened with a click on the name. */
        void openBrowser()
        {
            window.reset();
            manager.reset();
            processor = std::make_unique<PluginProcessor>();
            manager = std::make_unique<MPresetManager> (*processor);
            recordWarnings (*manager);
            window = std::make_unique<PanelWindow> (*manager, 744, 1378);
            window->click (manager->getNameButton());
            ASSERT_TRUE (settle());
        }

        void TearDown() override
        {
            window.reset();
            manager.reset();
            processor.reset();
            BrowserTest::TearDown();
        }

        juce::File at (const juce::String& relative) const  { return presetRoot().getChildFile (relative); }
        juce::String path (const juce::String& relative) const  { return at (relative).getFullPathName(); }

        MTreeView& tree() { return manager->getTree(); }
        MListBox& list() { return manager->getList(); }
        MListBoxModel& model() { return manager->getListModel(); }

        bool settle() { return browsertest::settle (*manager); }

        /** The paths of the tree's rows, top to bottom, relative to the root ("" for the root, "FAV"
            for the favourites node). */
        juce::StringArray treeRows()
        {
            juce::StringArray rows;
            for (int r = 0; r < tree().getNumRowsInTree(); ++r)
                if (auto* item = dynamic_cast<MTreeViewItem*> (tree().getItemOnRow (r)))
                    rows.add (item->getPath() == presetRoot().getFullPathName() ? juce::String()
                                                                                : juce::File (item->getPath()).getRelativePathFrom (presetRoot()));
            return rows;
        }

        MTreeViewItem* treeItem (const juce::String& relative)
        {
            const auto wanted = relative.isEmpty() ? presetRoot().getFullPathName() : path (relative);
            for (int r = 0; r < tree().getNumRowsInTree(); ++r)
                if (auto* item = dynamic_cast<MTreeViewItem*> (tree().getItemOnRow (r)); item != nullptr && item->getPath() == wanted)
                    return item;
            return nullptr;
        }

        /** A point on the folder's name in its row, in the tree's coordinates. */
        juce::Point<int> onRow (const juce::String& relative)
        {
            auto* item = treeItem (relative);
            if (item == nullptr)
            {
                ADD_FAILURE() << "no tree row for '" << relative << "'";
                return {};
            }
            // The item's position spans its open sub-items too; its own row is the top itemHeight.
            const auto row = item->getItemPosition (true);
            return { row.getX() + tree().getIndentSize() + 12, row.getY() + item->getItemHeight() / 2 };
        }

        juce::String selectedFolder()
        {
            auto* item = dynamic_cast<MTreeViewItem*> (tree().getSelectedItem (0));
            if (item == nullptr || tree().getNumSelectedItems() != 1)
                return "<none>";
            return item->getPath() == presetRoot().getFullPathName() ? juce::String()
                                                                      : juce::File (item->getPath()).getRelativePathFrom (presetRoot());
        }

        void clickFolder (const juce::String& relative)
        {
            window->click (tree(), onRow (relative));
            ASSERT_TRUE (settle());
        }

        /** The names the list shows, top to bottom. */
        juce::StringArray listNames()
        {
            juce::StringArray names;
            for (int r = 0; r < model().getNumRows(); ++r)
                names.add (MListBoxModel::presetNameOf (model().getPathForRow (r)));
            return names;
        }

        juce::Point<int> onListRow (int row)
        {
            const auto bounds = list().getRowPosition (row, true);
            return { bounds.getX() + MListBoxModel::nameX (bounds.getHeight()) + 8, bounds.getCentreY() };
        }

        void dragRowOntoFolder (int row, const juce::String& folder, juce::ModifierKeys mods = {})
        {
            window->drag (list(), onListRow (row), tree(), onRow (folder), mods);
            ASSERT_TRUE (settle());
        }

        void key (int code, juce::ModifierKeys mods = {})
        {
            window->key (juce::KeyPress (code, mods, 0));
            ASSERT_TRUE (settle());
        }

        /** The browser shows folder: selected in the tree, listed in the list. */
        void expectShown (const juce::String& folder, const juce::StringArray& names)
        {
            EXPECT_EQ (selectedFolder(), folder);
            EXPECT_FALSE (model().showFavourites);
            EXPECT_EQ (model().currentFolder, folder.isEmpty() ? presetRoot().getFullPathName() : path (folder));
            EXPECT_EQ (listNames(), names);
        }

        std::unique_ptr<PluginProcessor> processor;
        std::unique_ptr<MPresetManager> manager;
        std::unique_ptr<PanelWindow> window;
    };
}

TEST_F (BrowserTree, FoldersChosenInTheTreeFillTheList)
{
    // Every folder listed at once (the tree opens them all), in reading order, the hidden one left out.
    EXPECT_EQ (treeRows(), juce::StringArray ({ "FAV", "", "Bass 2", "Bass 10", "Pads", "Pads/Deep" }));
    EXPECT_TRUE (tree().isVisible());
    EXPECT_EQ (tree().getBounds().getRight(), list().getX());
    EXPECT_EQ (tree().getY(), list().getY());
    EXPECT_EQ (tree().getHeight(), list().getHeight());

    // Rows take the browser's sizes: 0.075 of its height, indent 0.03 of its width.
    EXPECT_EQ (tree().getIndentSize(), (int) (0.03 * 744));
    EXPECT_EQ (treeItem ("Pads")->getItemHeight(), (int) (0.075 * 482));

    clickFolder ("Pads");
    expectShown ("Pads", { "Soft", "Warm" });
    EXPECT_TRUE (manager->getNewFolderButton().isEnabled());
    EXPECT_TRUE (manager->getDeleteButton().isEnabled());   // a folder below the root can go

    clickFolder ("Pads/Deep");
    expectShown ("Pads/Deep", { "Sub" });

    clickFolder ("");
    expectShown ("", { "Default", "Lead" });
    EXPECT_FALSE (manager->getDeleteButton().isEnabled());  // the root itself cannot

    // A star set in a folder shows under the favourites node, which takes no new folder.
    clickFolder ("Pads");
    const auto bounds = list().getRowPosition (1, true);
    const auto h = bounds.getHeight();
    window->click (list(), { bounds.getX() + MListBoxModel::starMargin (h) + MListBoxModel::starSide (h) / 2, bounds.getCentreY() });
    ASSERT_TRUE (model().isFavourite (path ("Pads/Warm.K580Preset")));

    clickFolder ("FAV");
    EXPECT_TRUE (model().showFavourites);
    EXPECT_EQ (listNames(), juce::StringArray ({ "Warm" }));
    EXPECT_FALSE (manager->getNewFolderButton().isEnabled());
    EXPECT_FALSE (manager->getDeleteButton().isEnabled());

    // Unstarring in the favourites view lists them again, with the favourites node still chosen.
    window->click (list(), { bounds.getX() + MListBoxModel::starMargin (h) + MListBoxModel::starSide (h) / 2,
                             list().getRowPosition (0, true).getCentreY() });
    ASSERT_TRUE (settle());
    EXPECT_FALSE (model().isFavourite (path ("Pads/Warm.K580Preset")));
    EXPECT_EQ (selectedFolder(), "FAV");
    EXPECT_TRUE (model().showFavourites);
    EXPECT_EQ (model().getNumRows(), 0);

    clickFolder ("Bass 2");
    expectShown ("Bass 2", { "Low" });
    EXPECT_TRUE (manager->getNewFolderButton().isEnabled());
    EXPECT_TRUE (warnings.empty());
}

TEST_F (BrowserTree, RowsDraggedOntoAFolderMoveOrCopyAndTheBrowserShowsIt)
{
    const auto before = snapshot();

    // A move: Soft leaves Pads for Bass 2, and the browser follows it there.
    clickFolder ("Pads");
    dragRowOntoFolder (0, "Bass 2");
    EXPECT_FALSE (at ("Pads/Soft.K580Preset").exists());
    EXPECT_TRUE (at ("Bass 2/Soft.K580Preset").existsAsFile());
    expectShown ("Bass 2", { "Low", "Soft" });

    // With Shift held: a copy; Warm stays in Pads as well.
    clickFolder ("Pads");
    dragRowOntoFolder (0, "Pads/Deep", juce::ModifierKeys::shiftModifier);
    EXPECT_TRUE (at ("Pads/Warm.K580Preset").existsAsFile());
    EXPECT_TRUE (at ("Pads/Deep/Warm.K580Preset").existsAsFile());
    expectShown ("Pads/Deep", { "Sub", "Warm" });
    EXPECT_TRUE (warnings.empty());

    // The same copy again meets the name: nothing replaced, the warning of the drop, still shown.
    clickFolder ("Pads");
    dragRowOntoFolder (0, "Pads/Deep", juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (warnings, (std::vector<Warning> { { "Copy Preset", "Some files could not be copied." } }));
    expectShown ("Pads/Deep", { "Sub", "Warm" });

    // A folder dragged in the tree onto another moves with its presets; the browser shows the target.
    warnings.clear();
    window->drag (tree(), onRow ("Pads/Deep"), tree(), onRow ("Bass 10"));
    ASSERT_TRUE (settle());
    EXPECT_TRUE (at ("Bass 10/Deep/Sub.K580Preset").existsAsFile());
    EXPECT_FALSE (at ("Pads/Deep").exists());
    EXPECT_EQ (treeRows(), juce::StringArray ({ "FAV", "", "Bass 2", "Bass 10", "Bass 10/Deep", "Pads" }));
    expectShown ("Bass 10", {});
    EXPECT_TRUE (warnings.empty());

    // The Default preset is never dragged away: the tree refuses the drop and nothing changes.
    clickFolder ("");
    dragRowOntoFolder (0, "Pads");
    EXPECT_TRUE (at ("Default.K580Preset").existsAsFile());
    EXPECT_FALSE (at ("Pads/Default.K580Preset").exists());
    EXPECT_EQ (selectedFolder(), "");

    // Nothing was lost on the way: every original file is somewhere, byte for byte.
    const auto after = snapshot();
    for (const auto& [relative, bytes] : before)
    {
        if (bytes.isEmpty())
            continue;
        auto nameOf = [] (const juce::String& p) { return p.fromLastOccurrenceOf ("/", false, false); };
        const bool found = std::any_of (after.begin(), after.end(), [&] (const auto& entry)
        {
            return nameOf (entry.first) == nameOf (relative) && entry.second == bytes;
        });
        EXPECT_TRUE (found) << relative;
    }
}

TEST_F (BrowserTree, FilesDroppedFromTheFileManagerShowInTheFolderOnShow)
{
    clickFolder ("Bass 2");
    writeFile (documents.getChildFile ("Outside/~Import.K580Preset"), stateOf (*processor));
    writeFile (documents.getChildFile ("Outside/notes.txt"), juce::MemoryBlock ("text", 4));

    // Onto the middle of the row of the folder on show, which has no sub-folders (an open folder's
    // row hands drops to its parent).
    const auto at = onRow ("Bass 2");
    tree().filesDropped ({ documents.getChildFile ("Outside/~Import.K580Preset").getFullPathName() }, at.x, at.y);
    ASSERT_TRUE (settle());

    EXPECT_TRUE (this->at ("Bass 2/Import.K580Preset").existsAsFile());
    expectShown ("Bass 2", { "Import", "Low" });

    // A foreign file is refused before the drop: nothing copied, nothing said, the list as it was.
    tree().filesDropped ({ documents.getChildFile ("Outside/notes.txt").getFullPathName() }, at.x, at.y);
    ASSERT_TRUE (settle());
    EXPECT_FALSE (this->at ("Bass 2/notes.txt").exists());
    expectShown ("Bass 2", { "Import", "Low" });
    EXPECT_TRUE (warnings.empty());
}

TEST_F (BrowserTree, FolderOperationsShowInTheTree)
{
    clickFolder ("Pads");

    // New Fldr: the new folder appears under the one shown, chosen, with its name up for editing.
    window->click (manager->getNewFolderButton());
    ASSERT_TRUE (settle());
    EXPECT_TRUE (at ("Pads/New Folder").isDirectory());
    EXPECT_NE (treeItem ("Pads/New Folder"), nullptr);
    expectShown ("Pads/New Folder", {});
    ASSERT_TRUE (manager->getRenamePanel().isVisible());
    EXPECT_EQ (manager->getRenamePanel().editor.getText(), "New Folder");

    // Renamed: the tree shows the new name, chosen, and the old one nowhere.
    manager->getRenamePanel().editor.setText ("Strings", false);
    window->click (manager->getRenamePanel().confirmButton);
    ASSERT_TRUE (settle());
    EXPECT_TRUE (at ("Pads/Strings").isDirectory());
    EXPECT_EQ (treeItem ("Pads/New Folder"), nullptr);
    EXPECT_EQ (treeRows(), juce::StringArray ({ "FAV", "", "Bass 2", "Bass 10", "Pads", "Pads/Deep", "Pads/Strings" }));
    expectShown ("Pads/Strings", {});

    // Deleted: to the trash, gone from the tree, and its parent shown.
    window->click (manager->getDeleteButton());
    ASSERT_TRUE (manager->getDeletePanel().isVisible());
    EXPECT_EQ (manager->getDeletePanel().getMessage(), "Delete folder 'Strings'?");
    window->click (manager->getDeletePanel().confirmButton);
    ASSERT_TRUE (settle());
    EXPECT_FALSE (at ("Pads/Strings").exists());
    EXPECT_TRUE (trashFolder().getChildFile ("files/Strings").isDirectory());
    EXPECT_EQ (treeRows(), juce::StringArray ({ "FAV", "", "Bass 2", "Bass 10", "Pads", "Pads/Deep" }));
    expectShown ("Pads", { "Soft", "Warm" });
    EXPECT_TRUE (warnings.empty());
}

TEST_F (BrowserTree, KeysGoBetweenTreeAndList)
{
    clickFolder ("Pads");
    EXPECT_TRUE (tree().hasKeyboardFocus (true));

    // Up and Down walk the rows and each row chosen is listed.
    key (juce::KeyPress::downKey);
    expectShown ("Pads/Deep", { "Sub" });
    key (juce::KeyPress::upKey);
    expectShown ("Pads", { "Soft", "Warm" });

    // Home and End: the first and the last row.
    key (juce::KeyPress::homeKey);
    EXPECT_EQ (selectedFolder(), "FAV");
    EXPECT_TRUE (model().showFavourites);
    key (juce::KeyPress::endKey);
    expectShown ("Pads/Deep", { "Sub" });
    key (juce::KeyPress::pageUpKey);
    EXPECT_EQ (selectedFolder(), "FAV");   // the whole tree fits on one page
    key (juce::KeyPress::pageDownKey);
    EXPECT_EQ (selectedFolder(), "Pads/Deep");

    // Return closes and opens a folder that has sub-folders, and does nothing to one without.
    key (juce::KeyPress::returnKey);
    EXPECT_EQ (treeRows().size(), 6);
    key (juce::KeyPress::upKey);
    key (juce::KeyPress::returnKey);
    EXPECT_EQ (treeRows(), juce::StringArray ({ "FAV", "", "Bass 2", "Bass 10", "Pads" }));
    key (juce::KeyPress::returnKey);
    EXPECT_EQ (treeRows(), juce::StringArray ({ "FAV", "", "Bass 2", "Bass 10", "Pads", "Pads/Deep" }));

    // Modified keys do nothing in the tree.
    key (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (selectedFolder(), "Pads");

    // Right: into the list, whose first row loads.
    key (juce::KeyPress::rightKey);
    EXPECT_TRUE (list().hasKeyboardFocus (true));
    EXPECT_EQ (list().getSelectedRow(), 0);
    EXPECT_EQ (storedName (*processor), "Pads\\Soft");
    key (juce::KeyPress::downKey);
    EXPECT_EQ (storedName (*processor), "Pads\\Warm");

    // Left: back to the tree, the row let go, the folder still chosen; the tree's keys act again.
    key (juce::KeyPress::leftKey);
    EXPECT_TRUE (tree().hasKeyboardFocus (true));
    EXPECT_EQ (list().getNumSelectedRows(), 0);
    EXPECT_EQ (selectedFolder(), "Pads");
    key (juce::KeyPress::upKey);
    expectShown ("Bass 10", {});

    // Right in an empty folder selects and loads nothing.
    key (juce::KeyPress::rightKey);
    EXPECT_EQ (list().getNumSelectedRows(), 0);
    EXPECT_EQ (storedName (*processor), "Pads\\Warm");

    // Ctrl+S while the tree has the keys saves as it does elsewhere: over the preset on the bar.
    clickFolder ("Pads");
    list().selectRow (1);
    tree().grabKeyboardFocus();
    setValue (*processor, ControlIds::eq1Gain, 6.5f);
    key ('s', juce::ModifierKeys::ctrlModifier);
    EXPECT_FLOAT_EQ (browsertest::gainStoredIn (at ("Pads/Warm.K580Preset")), 6.5f);
    EXPECT_TRUE (warnings.empty());
}

TEST_F (BrowserTree, OpenBrowserWithTheTree)
{
    PluginProcessor source;
    for (auto name : { "Pads/Deep/Analog Haze", "Pads/Deep/Glass Air", "Pads/Deep/Night Drive", "Pads/Deep/Slow Tape" })
        writeFile (at (juce::String (name) + ".K580Preset"), stateOf (source));
    ASSERT_TRUE (at ("Pads/Deep/Older/Archive").createDirectory().wasOk());
    ASSERT_TRUE (at ("Vocals").createDirectory().wasOk());

    openBrowser();
    clickFolder ("Pads/Deep");
    window->click (list(), onListRow (2));
    ASSERT_TRUE (settle());

    EXPECT_EQ (treeRows(), juce::StringArray ({ "FAV", "", "Bass 2", "Bass 10", "Pads", "Pads/Deep", "Pads/Deep/Older",
                                                 "Pads/Deep/Older/Archive", "Vocals" }));
    EXPECT_TRUE (window->saveSnapshot ("browser-tree-open.png"));

    // The chosen folder's row is lit across the whole tree, up to the list; the row below is not.
    const auto image = window->snapshot();
    const auto row = window->getLocalArea (&tree(), treeItem ("Pads/Deep")->getItemPosition (true)
                                                         .withHeight (treeItem ("Pads/Deep")->getItemHeight()));
    const auto edge = window->getLocalArea (&tree(), tree().getLocalBounds()).getRight() - 20;
    const auto lit = image.getPixelAt (edge, row.getCentreY());
    const auto dark = image.getPixelAt (edge, row.getBottom() + row.getHeight() / 2);
    EXPECT_GT (lit.getBrightness(), dark.getBrightness() + 0.2f) << lit.toDisplayString (true) << " " << dark.toDisplayString (true);

    // Closed, the browser shows no tree; opened again, the same folder is chosen.
    window->click (manager->getCloseButton());
    EXPECT_FALSE (tree().isVisible());
    window->click (manager->getNameButton());
    ASSERT_TRUE (settle());
    EXPECT_TRUE (tree().isVisible());
    EXPECT_EQ (selectedFolder(), "Pads/Deep");
}
