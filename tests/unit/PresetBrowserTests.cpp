/*
 * Drives the preset browser with simulated clicks, keys, drags and drops in a panel-sized window,
 * then checks the processor, the files under the preset root and the stored favourites. The
 * fixture writes presets that differ in Band 1 gain and remembers those gains, so reading one
 * parameter tells which preset was loaded. Click helpers turn a list row into a mouse position
 * using the list model's own geometry. Tests about reopening build a second MPresetManager on the
 * same processor, so what it shows must come from the processor's state or from disk. Warnings
 * must be recorded before the browser is used, or early ones are missed.
 */
#include "support/BrowserTestKit.h"

#include "engine/StateBlob.h"
#include "support/WindowTools.h"

using browsertest::BrowserTest;
using browsertest::PanelWindow;
using browsertest::gainStoredIn;

namespace
{
    // Helpers containing ASSERT macros return void, and a failure leaves the helper but not the
    // test that called it. That is why such calls are wrapped in ASSERT_NO_FATAL_FAILURE where
    // later steps depend on them.
    class PresetBrowser : public BrowserTest
    {
    protected:
        /** Writes presets with Band 1 gains 1, 2, 3 ... dB into folder (relative to the root). */
        void writePresets (const juce::String& folder, juce::StringArray names)
        {
            // A separate processor produces the saved states, so writing presets does not disturb
            // the one a test is about to examine.
            PluginProcessor source;
            // The gain starts again at 1 dB on each call. With { "A", "B" } and then { "C" } in a
            // second call, A holds 1, B holds 2 and C holds 1, so A and C are told apart by the
            // stored name and not by the gain.
            float gain = 1.0f;

            for (const auto& name : names)
            {
                setValue (source, ControlIds::eq1Gain, gain);
                gains[name] = gain;
                gain += 1.0f;
                // Joined as text: getChildFile would take a "~" name for a home folder.
                const auto path = presetRoot().getFullPathName() + (folder.isEmpty() ? "" : "/" + folder);
                writeFile (juce::File (path + "/" + name + ".K580Preset"), stateOf (source));
            }
        }

        // Clicks 8 pixels into the name column at half the row's height, which selects the row and
        // loads its preset. The true passed to getRowPosition gives bounds relative to the list
        // component with scrolling counted in, so the row has to be in view for the click to reach
        // it.
        void clickRow (PanelWindow& window, MPresetManager& m, int row)
        {
            auto& list = m.getList();
            const auto bounds = list.getRowPosition (row, true);
            window.click (list, { bounds.getX() + MListBoxModel::nameX (bounds.getHeight()) + 8, bounds.getCentreY() });
        }

        // Aims at the middle of the star: the left margin plus half the star's side, both derived
        // from the row height so that it works at either window size. The click toggles the star
        // and leaves the loaded preset alone.
        void clickStar (PanelWindow& window, MPresetManager& m, int row)
        {
            auto& list = m.getList();
            const auto bounds = list.getRowPosition (row, true);
            const auto h = bounds.getHeight();
            window.click (list, { bounds.getX() + MListBoxModel::starMargin (h) + MListBoxModel::starSide (h) / 2, bounds.getCentreY() });
        }

        /** Bank/Inner/A loaded and starred, a star in "Banker" (a folder whose name only begins the
            same) and an edit since the load: what a renamed or moved "Bank" has to carry. */
        void loadAndStarInBank (PanelWindow& window, MPresetManager& m, PluginProcessor& p)
        {
            // A sub-folder lists its own presets from row 0, so row 0 here is A. The root is
            // different: it has Default in row 0 and its files start at row 1.
            ASSERT_TRUE (browsertest::chooseFolder (m, presetRoot().getChildFile ("Bank/Inner")));
            clickRow (window, m, 0);
            clickStar (window, m, 0);
            ASSERT_TRUE (browsertest::chooseFolder (m, presetRoot().getChildFile ("Banker")));
            clickStar (window, m, 0);
            // Written presets have whole-number gains, so finding 8.5 later proves that no preset
            // was loaded over the edit.
            setValue (p, ControlIds::eq1Gain, 8.5f);
        }

        /** A drag of description dropped on the tree's row for target (relative to the root), Shift
            held for a copy; the browser settled afterwards. */
        void dropOnTree (MPresetManager& m, const juce::String& target, const juce::var& description, bool copy)
        {
            // The target is looked up from the tree's root item by full path. A missing root or an
            // unknown path gives null, and the assertion then leaves the helper before the item is
            // used.
            auto* root = dynamic_cast<MTreeViewItem*> (m.getTree().getRootItem());
            auto* item = root != nullptr ? MTreeViewItem::findItemForPath (*root, presetRoot().getChildFile (target).getFullPathName())
                                         : nullptr;
            ASSERT_NE (item, nullptr);
            // The drop is handed straight to the item without a mouse event, so Shift has to be
            // placed in JUCE's global modifier state for the duration of the call. It is cleared
            // straight afterwards, or later clicks and keys would still see it held.
            juce::ModifierKeys::currentModifiers = copy ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
            item->itemDropped ({ description, &m.getTree(), {} }, 0);
            juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
            ASSERT_TRUE (browsertest::settle (m));
        }

        /** The window opened again after what loadAndStarInBank set up was moved so that the current
            preset is now current: the name bar and the stars show it, Next stores next and loads its
            gain, and the browser opens on current's folder. */
        void expectCarriedAfterReopening (PluginProcessor& p, const juce::File& current, const juce::StringArray& starred,
                                          const juce::StringArray& unstarred, const juce::String& next, float nextGain)
        {
            // This manager knows nothing of the earlier one. It has to find the current preset
            // through the name stored in the processor and the stars through the favourites store.
            MPresetManager reopened (p);
            recordWarnings (reopened);
            PanelWindow window (reopened, 744, 1378);
            EXPECT_EQ (reopened.getNameButton().getButtonText(), current.getFileNameWithoutExtension());
            EXPECT_EQ (reopened.getCurrentPresetFile(), current);
            for (const auto& path : starred)
                EXPECT_TRUE (reopened.getListModel().isFavourite (presetRoot().getChildFile (path).getFullPathName())) << path;
            for (const auto& path : unstarred)
                EXPECT_FALSE (reopened.getListModel().isFavourite (presetRoot().getChildFile (path).getFullPathName())) << path;

            // The browser has not been opened yet, so Next must work out the neighbouring preset
            // from the current file and not from a listing left by a visible list.
            window.click (reopened.getNextButton());
            EXPECT_EQ (storedName (p), next);
            EXPECT_FLOAT_EQ (valueOf (p, ControlIds::eq1Gain), nextGain);
            // Next moved within current's own folder, so the browser is still expected to open
            // there although another preset is loaded by now.
            window.click (reopened.getNameButton());
            ASSERT_TRUE (reopened.isBrowserOpen());
            // Guards the dereference in the next check: with nothing selected in the tree,
            // getSelectedItem returns null.
            ASSERT_NE (reopened.getTree().getSelectedItem (0), nullptr);
            EXPECT_EQ (reopened.getTree().getSelectedItem (0)->getUniqueName(), current.getParentDirectory().getFullPathName());
            EXPECT_TRUE (warnings.empty());
        }

        /** A processor with its browser open in a window of the panel's size, warnings recorded. */
        struct OpenBrowser
        {
            // Recording starts before the click, so a warning raised while the browser opens is
            // caught too.
            explicit OpenBrowser (PresetBrowser& test)
            {
                test.recordWarnings (m);
                window.click (m.getNameButton());
            }

            // The order matters twice. Members are destroyed in reverse, so the window goes before
            // the manager it shows, and the manager before the processor it refers to. Tests also
            // unpack this struct as [p, m, window], and a structured binding follows declaration
            // order.
            PluginProcessor p;
            MPresetManager m { p };
            PanelWindow window { m, 744, 1378 };
        };

        /** A browser open on a processor that outlives it (a test reopens the window on it), in a
            window of the panel's size, warnings recorded. */
        struct BrowserOn
        {
            BrowserOn (PresetBrowser& test, PluginProcessor& processor) : m (processor)
            {
                test.recordWarnings (m);
                window.click (m.getNameButton());
            }

            // Two members here, so tests unpack it as [m, window]. The window comes last and is
            // therefore destroyed before the manager it shows, while the processor stays with the
            // caller.
            MPresetManager m;
            PanelWindow window { m, 744, 1378 };
        };

        /** What loadAndStarInBank works on, and the empty folders "Shelf" and "Spare" to drop on. */
        void writeBankAndShelves()
        {
            // A and B get 1 and 2 dB, and C gets 1 dB from its own call. "Banker" shares its first
            // four letters with "Bank", which catches path comparisons that look at the beginning
            // of the text alone.
            writePresets ("Bank/Inner", { "A", "B" });
            writePresets ("Banker", { "C" });
            // Both folders start empty so that a drop there meets no name already taken.
            for (const auto* folder : { "Shelf", "Spare" })
                ASSERT_TRUE (presetRoot().getChildFile (folder).createDirectory().wasOk());
        }

        // Gain in dB by bare preset name, without folder or extension, so writing the same name in
        // another folder replaces the entry. Indexing with an unknown name would add it with 0;
        // ask count first where a name such as Default may have no entry.
        std::map<juce::String, float> gains;
    };

    // Bounds are relative to a component's own parent, which is why the manager can start at y 8
    // in the table below while its name button starts at y 0.
    juce::Rectangle<int> boundsOf (const juce::Component& c) { return c.getBounds(); }
}

TEST_F (PresetBrowser, LayoutFollowsThePanelSize)
{
    PluginProcessor p;
    MPresetManager m (p);

    struct Case
    {
        // Rectangles are x, y, width, height. Since widths are truncated one by one, tree and list
        // can fall short of the manager's width: 148 + 223 = 371 of 372, and 297 + 446 = 743 of
        // 744. A layout that gives the leftover pixel to one of them would fail here.
        int windowWidth, windowHeight;
        juce::Rectangle<int> manager, name, previous, next, panel, tree, list;
        int rowHeight, buttonY, buttonWidth, bar;
    };

    // Worked out by hand from the panel's formulas, truncating each result.
    const Case cases[] = {
        { 372, 689, { 0, 4, 372, 241 }, { 74, 0, 164, 18 }, { 57, 0, 14, 18 }, { 242, 0, 14, 18 },
          { 37, 72, 297, 96 }, { 0, 18, 148, 196 }, { 148, 18, 223, 196 }, 21, 217, 62, 18 },
        { 744, 1378, { 0, 8, 744, 482 }, { 148, 0, 328, 37 }, { 114, 0, 28, 37 }, { 484, 0, 28, 37 },
          { 74, 144, 595, 192 }, { 0, 37, 297, 389 }, { 297, 37, 446, 389 }, 43, 433, 124, 37 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.windowWidth);
        // The same manager is placed in a window of each size in turn. The window is destroyed at
        // the end of the pass, so the second pass checks that a manager already laid out once
        // follows the new size.
        PanelWindow window (m, c.windowWidth, c.windowHeight);

        EXPECT_EQ (boundsOf (m), c.manager);
        EXPECT_EQ (boundsOf (m.getNameButton()), c.name);
        EXPECT_EQ (boundsOf (m.getPreviousButton()), c.previous);
        EXPECT_EQ (boundsOf (m.getNextButton()), c.next);
        EXPECT_EQ (m.getTreeBounds(), c.tree);
        EXPECT_EQ (boundsOf (m.getList()), c.list);
        EXPECT_EQ (m.getList().getRowHeight(), c.rowHeight);

        // The five message and entry panels are expected in one and the same rectangle. The casts
        // give the initialiser list a single element type.
        for (auto* panel : { (juce::Component*) &m.getOverwritePanel(), (juce::Component*) &m.getDeletePanel(),
                             (juce::Component*) &m.getRenameRefusalPanel(), (juce::Component*) &m.getSaveAsPanel(),
                             (juce::Component*) &m.getRenamePanel() })
            EXPECT_EQ (boundsOf (*panel), c.panel);

        // The array order is the left-to-right order on the panel, because the index is used below
        // to work out the x position.
        juce::ToggleButton* bottom[] = { &m.getNewFolderButton(), &m.getSaveButton(), &m.getSaveAsButton(),
                                         &m.getRenameButton(), &m.getDeleteButton(), &m.getCloseButton() };
        // The bar is divided into six columns: 372 / 6.0 = 62 puts the buttons at 0, 62, 124 and
        // so on up to 310, and 744 / 6.0 = 124 puts the last one at 620.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (boundsOf (*bottom[i]), juce::Rectangle<int> ((int) (c.manager.getWidth() / 6.0 * i), c.buttonY,
                                                                    c.buttonWidth, c.bar)) << i;
    }
}

TEST_F (PresetBrowser, ConstructionShowsTheStoredNameFromInsideTheRootOnly)
{
    writePresets ("Sub", { "Name" });

    // A stored name is relative to the preset root, with backslashes between folders and no
    // extension, so "Sub\\Name" means Sub/Name.K580Preset and the bar shows its last part. A null
    // in stored or dot means that the entry is left out altogether.
    struct Case { const char* stored; const char* shown; const char* dot; bool dotShown; };
    const Case cases[] = {
        { nullptr,             "-1",      nullptr, false },   // no entry: the getter's "-1"
        { "Sub\\Name",         "Name",    "1",     true },
        { "Default",           "Default", "0",     false },
        { "..\\..\\x",         "",        nullptr, false },
        { "/tmp/x",            "",        nullptr, false },
        { "~x",                "~x",      nullptr, false },   // a name in the root, never a home folder
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored == nullptr ? "none" : c.stored);
        PluginProcessor p;
        auto& state = p.getValueTreeState().state;

        // Takes out existing name and dot entries, so the case with a null name really starts
        // without one. Counting down keeps the remaining indexes valid while children are removed.
        for (int i = state.getNumChildren(); --i >= 0;)
            if (state.getChild (i).hasType (extraType)
                && (state.getChild (i)["id"].toString() == ExtraKeys::presetName || state.getChild (i)["id"].toString() == ExtraKeys::redDotState))
                state.removeChild (i, nullptr);

        if (c.stored != nullptr)
            p.setExtraValue (c.stored, ExtraKeys::presetName, extraType);
        if (c.dot != nullptr)
            p.setExtraValue (c.dot, ExtraKeys::redDotState, extraType);

        // Built after the entries are in place, because what is checked here is what the
        // constructor reads from them.
        MPresetManager m (p);
        EXPECT_EQ (m.getNameButton().getButtonText(), juce::String (c.shown));
        EXPECT_FALSE (m.isBrowserOpen());
        EXPECT_EQ (p.redDotShown, c.dotShown);
        // Either no file at all or one below the root is acceptable. A stored name that leads out
        // of the root must not become the current preset, since the arrows and Ctrl+S work from
        // that file.
        EXPECT_TRUE (m.getCurrentPresetFile() == juce::File() || m.getCurrentPresetFile().isAChildOf (presetRoot()));
    }
}

TEST_F (PresetBrowser, PreviousAndNextStopAtTheEndsOfTheFolder)
{
    writePresets ("", { "A", "B", "C", "D" });
    PluginProcessor p;
    MPresetManager m (p);
    recordWarnings (m);
    PanelWindow window (m, 744, 1378);

    window.click (m.getNameButton());
    ASSERT_TRUE (m.isBrowserOpen());
    ASSERT_EQ (m.getListModel().getNumRows(), 5);   // Default, A, B, C, D

    // A step clicks start to load it, then removes deleteFirst from disk if one is given, then
    // presses one arrow. The order lets the deletion happen behind the listing's back.
    struct Step { const char* start; int arrow; const char* deleteFirst; const char* expected; };
    const Step steps[] = {
        { "B",       +1, nullptr, "C" },      // a middle row
        { "B",       -1, nullptr, "A" },
        { "Default", -1, nullptr, "Default" },// first row: no wrap
        { "D",       +1, nullptr, "D" },      // last row: no wrap
        { "B",       +1, "C",     "D" },      // the next file went after listing: the folder is listed again
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (juce::String (s.start) + (s.arrow > 0 ? " next" : " previous"));
        // The model reads the folder again, and updateContent then makes the list box take over
        // the new row count. Without it the row position used for the click could belong to the
        // previous listing.
        m.getListModel().showFolder (presetRoot());
        m.getList().updateContent();
        clickRow (window, m, m.getListModel().getRowForPath (presetRoot().getChildFile (juce::String (s.start) + ".K580Preset").getFullPathName()));
        ASSERT_EQ (storedName (p), s.start);

        if (s.deleteFirst != nullptr)
            presetRoot().getChildFile (juce::String (s.deleteFirst) + ".K580Preset").deleteFile();

        // In the last step the listing still has C at row 3 and D at row 4. A fresh listing has D
        // at row 3, right after B, so Next must arrive at D and not fail on the missing C.
        window.click (s.arrow > 0 ? m.getNextButton() : m.getPreviousButton());
        EXPECT_EQ (storedName (p), s.expected);
        EXPECT_EQ (m.getNameButton().getButtonText(), s.expected);

        // Default was not written by writePresets and has no remembered gain, so for it the name
        // checks have to do. Using count also avoids adding an entry by accident.
        if (gains.count (s.expected) > 0)
        {
            EXPECT_FLOAT_EQ (valueOf (p, ControlIds::eq1Gain), gains[s.expected]);
        }
    }

    EXPECT_TRUE (warnings.empty());
}

TEST_F (PresetBrowser, KeysMoveThroughTheListAndSave)
{
    writePresets ("", { "A", "B" });
    ASSERT_TRUE (presetRoot().getChildFile ("Empty").createDirectory().wasOk());
    PluginProcessor p;
    MPresetManager m (p);
    recordWarnings (m);
    PanelWindow window (m, 744, 1378);

    window.click (m.getNameButton());
    // The rows are Default (0), A (1) and B (2). The sub-folder "Empty" belongs to the tree and
    // takes no row here.
    auto& list = m.getList();

    // Down with no selection selects row 0 and loads it; Down again goes on.
    list.deselectAllRows();
    window.key (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (list.getSelectedRow(), 0);
    EXPECT_EQ (storedName (p), "Default");
    window.key (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (storedName (p), "A");
    EXPECT_FLOAT_EQ (valueOf (p, ControlIds::eq1Gain), gains["A"]);

    // Up with no selection also selects row 0.
    list.deselectAllRows();
    window.key (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (list.getSelectedRow(), 0);

    // A row whose file went after the listing selects, but loads nothing.
    const auto b = presetRoot().getChildFile ("B.K580Preset");
    // B's bytes are kept so that the file can be put back once the step that needs it missing is
    // over.
    juce::MemoryBlock bBytes;
    b.loadFileAsData (bBytes);
    b.deleteFile();
    // Selecting a row from code does not load it: A's row is selected here, yet the stored name
    // below is still Default from the Up key.
    list.selectRow (1);
    window.key (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (list.getSelectedRow(), 2);
    EXPECT_EQ (storedName (p), "Default");
    writeFile (b, bBytes);
    // Back to row 0, so that the Down key that follows lands on A and loads it as the preset to be
    // overwritten.
    list.selectRow (0);

    // Ctrl+S with the browser closed overwrites the preset the bar shows, after a change.
    window.key (juce::KeyPress (juce::KeyPress::downKey));
    window.key (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_FALSE (m.isBrowserOpen());
    setValue (p, ControlIds::eq1Gain, 7.5f);
    // The shortcut goes to whatever has the keyboard focus. With the browser closed the manager
    // takes it itself, so the key is sure to arrive there.
    m.grabKeyboardFocus();
    window.key (juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_FLOAT_EQ (gainStoredIn (presetRoot().getChildFile ("A.K580Preset")), 7.5f);

    // With another row selected than the one loaded (an A/B swap, say), Ctrl+S asks first.
    list.selectRow (2);
    // The bar stands on A while the selected row is B. The question names B, the file that would
    // be written over, and the gain of 7.5 shows that selecting B did not load it.
    window.key (juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_TRUE (m.getOverwritePanel().isVisible());
    EXPECT_EQ (m.getOverwritePanel().getMessage(), "Overwrite the preset 'B'?");
    EXPECT_FLOAT_EQ (valueOf (p, ControlIds::eq1Gain), 7.5f);

    // The tree's Right key in an empty folder selects and loads nothing.
    window.click (m.getNameButton());
    // Called directly in place of the tree: first the choice of a folder, then the step from the
    // tree into the list. With no rows to enter, the selection stays empty and A stays loaded.
    m.folderSelected (presetRoot().getChildFile ("Empty"));
    m.enterListFromTree();
    EXPECT_EQ (list.getNumSelectedRows(), 0);
    EXPECT_EQ (storedName (p), "A");
    EXPECT_TRUE (warnings.empty());
}

TEST_F (PresetBrowser, RedDotFollowsChangesOnlyOneSecondAfterALoad)
{
    writePresets ("", { "A" });
    PluginProcessor p;
    MPresetManager m (p);
    PanelWindow window (m, 744, 1378);

    // Looks at one pixel, 3 by 3 into the name button, and counts it as the dot when red is above
    // 200 and green and blue are below 60. The point is converted to window coordinates because
    // the snapshot is of the whole window.
    auto dotIsDrawn = [&]
    {
        const auto image = window.snapshot();
        const auto at = window.getLocalPoint (&m.getNameButton(), juce::Point<int> (3, 3));
        const auto px = image.getPixelAt (at.x, at.y);
        return px.getRed() > 200 && px.getGreen() < 60 && px.getBlue() < 60;
    };

    window.click (m.getNameButton());
    clickRow (window, m, 1);
    ASSERT_EQ (storedName (p), "A");
    // A load stops the processor's change timer and starts the browser's one-shot timer in its
    // place. That pause keeps the parameter changes made by the load itself from marking the
    // preset as edited. The test calls the timer callbacks by hand, so it need not wait for real
    // seconds.
    EXPECT_FALSE (p.isModifiedTimerRunning());
    EXPECT_TRUE (m.isTimerRunning (MPresetManager::rearmTimerId));

    // Half a second after the load: processor timer 0 is still stopped, so no marker.
    setValue (p, ControlIds::eq1Gain, 4.0f);
    EXPECT_FALSE (p.presetModified.load());

    // One second after the load the browser's timer starts processor timer 0.
    m.timerCallback (MPresetManager::rearmTimerId);
    EXPECT_TRUE (p.isModifiedTimerRunning());
    EXPECT_FALSE (m.isTimerRunning (MPresetManager::rearmTimerId));
    // This tick finds nothing to report, since the edit to 4 dB came while the timer was stopped
    // and was not recorded.
    p.timerCallback (PluginProcessor::modifiedTimerId);
    EXPECT_FALSE (p.redDotShown);

    // A change at 1.6 s shows the dot at the next tick of timer 0, and the bar draws it.
    setValue (p, ControlIds::eq1Gain, 5.0f);
    EXPECT_TRUE (p.presetModified.load());
    p.timerCallback (PluginProcessor::modifiedTimerId);
    EXPECT_TRUE (p.redDotShown);
    EXPECT_EQ (p.getExtraValue (ExtraKeys::redDotState, extraType).toString(), "1");
    // Setting the flag in the processor does not redraw the bar by itself; the browser's own
    // repaint timer picks it up, and it is called by hand here as well.
    m.timerCallback (MPresetManager::dotRepaintTimerId);
    EXPECT_TRUE (dotIsDrawn());

    // Bypass never marks the preset.
    p.redDotShown = false;
    // The tick above has used up the earlier change, so presetModified is false beforehand and
    // would turn true here if bypass counted as an edit.
    setValue (p, ControlIds::bypass, 1.0f);
    EXPECT_FALSE (p.presetModified.load());

    // Loading again clears it.
    p.redDotShown = true;
    // Row 1 is already selected, so this also shows that clicking the selected row loads it again
    // instead of being ignored as no change.
    clickRow (window, m, 1);
    EXPECT_FALSE (p.redDotShown);
    EXPECT_EQ (p.getExtraValue (ExtraKeys::redDotState, extraType).toString(), "0");
    EXPECT_FALSE (dotIsDrawn());
}

TEST_F (PresetBrowser, StarsSurviveARestartAndASecondInstance)
{
    writePresets ("", { "A", "B" });
    // Two processors in one process stand for two plug-in instances. They share the preset root
    // and the favourites store but hold separate states.
    PluginProcessor p1, p2;

    {
        // Held by pointer so that a manager can be destroyed at a chosen moment, right after a
        // click, while its window is still there.
        auto m1 = std::make_unique<MPresetManager> (p1);
        auto m2 = std::make_unique<MPresetManager> (p2);
        PanelWindow w1 (*m1, 372, 689);
        PanelWindow w2 (*m2, 372, 689, 400);
        w1.click (m1->getNameButton());
        w2.click (m2->getNameButton());

        clickStar (w1, *m1, 1);   // A in the first instance
        // The second instance has to add its star to what the store holds by now. Writing back the
        // set it read at the start would drop A.
        clickStar (w2, *m2, 2);   // B in the second, which has not re-listed since
        EXPECT_EQ (storedName (p1), "Default");   // a star is not a load

        // The favourites node of the tree lists both, from either instance.
        m2->folderSelected (m2->getFavouritesFolder());
        // Favourites mode lists the starred presets alone, without the Default row, so two stars
        // give two rows and the first star is at row 0.
        EXPECT_EQ (m2->getListModel().getNumRows(), 2);

        // Un-starring in favourites mode lists the favourites again.
        clickStar (w2, *m2, 0);
        EXPECT_EQ (m2->getListModel().getNumRows(), 1);

        // A star just before the window closes.
        clickStar (w1, *m1, 1);
        // Un-starring row 0 in the second instance took A out and left B. This instance still
        // shows A as starred, so its first click takes the star off and the second sets it again.
        // A is added at the end, which is why the store is expected to hold B before A.
        clickStar (w1, *m1, 1);
        // Nothing is waited for between the last click and the destruction, so the star has to
        // reach the store without the help of a later message.
        w1.removeChildComponent (m1.get());
        m1.reset();
        w2.removeChildComponent (m2.get());
        m2.reset();
    }

    // Opened directly on the file, without a manager, so the check sees what is really on disk:
    // full paths, one to a line, in the order the stars were set.
    juce::PropertiesFile::Options options;
    juce::PropertiesFile store (storeFile(), options);
    EXPECT_EQ (store.getValue ("favoritePresets"), presetRoot().getChildFile ("B.K580Preset").getFullPathName()
                                                    + "\n" + presetRoot().getChildFile ("A.K580Preset").getFullPathName());

    // A new instance after a "restart" draws the stars from the store.
    MPresetManager m3 (p1);
    EXPECT_TRUE (m3.getListModel().isFavourite (presetRoot().getChildFile ("A.K580Preset").getFullPathName()));
    EXPECT_TRUE (m3.getListModel().isFavourite (presetRoot().getChildFile ("B.K580Preset").getFullPathName()));
}

TEST_F (PresetBrowser, OpenBrowserOverThePanel)
{
    writePresets ("", { "Bass Lift", "Bright Vocal", "Drum Bus", "Master Glue", "Warm Keys" });
    PluginProcessor p;
    MPresetManager m (p);
    PanelWindow window (m, 744, 1378);

    EXPECT_TRUE (window.saveSnapshot ("browser-closed.png"));
    window.click (m.getNameButton());
    // In name order the rows are Default, Bass Lift, Bright Vocal, Drum Bus, Master Glue and Warm
    // Keys. This loads Bright Vocal, and the next two clicks star Drum Bus and Warm Keys.
    clickRow (window, m, 2);
    clickStar (window, m, 3);
    clickStar (window, m, 5);
    setValue (p, ControlIds::eq1Gain, 9.0f);
    // Set by hand so that the picture includes the dot without going through the timers.
    p.redDotShown = true;
    EXPECT_TRUE (m.isBrowserOpen());
    EXPECT_FLOAT_EQ (m.getDimLevel(), 0.7f);
    // The picture is taken once the browser has finished its pending work; otherwise it could show
    // a half-filled list.
    ASSERT_TRUE (browsertest::settle (m));
    EXPECT_TRUE (window.saveSnapshot ("browser-open.png"));

    window.click (m.getCloseButton());
    EXPECT_FALSE (m.isBrowserOpen());
    EXPECT_FLOAT_EQ (m.getDimLevel(), 0.0f);
}

TEST_F (PresetBrowser, RevealAfterASwapShowsTheRowWithoutLoading)
{
    writePresets ("Bank", { "A", "B" });
    PluginProcessor p;
    MPresetManager m (p);
    recordWarnings (m);
    PanelWindow window (m, 744, 1378);
    window.click (m.getNameButton());

    // What an A/B swap leaves: another state, naming a preset in a sub-folder.
    setValue (p, ControlIds::eq1Gain, 11.0f);
    p.setExtraValue ("Bank\\B", ExtraKeys::presetName, extraType);
    // Turned on first, so that the check below can see revealCurrentPreset turn it off.
    p.redDotShown = true;
    m.revealCurrentPreset();

    EXPECT_EQ (m.getNameButton().getButtonText(), "B");
    EXPECT_FLOAT_EQ (valueOf (p, ControlIds::eq1Gain), 11.0f);   // shown, not loaded
    EXPECT_FALSE (p.redDotShown);
    EXPECT_EQ (m.getCurrentPresetFile(), presetRoot().getChildFile ("Bank/B.K580Preset"));

    // A slot naming something outside the root shows nothing of it and keeps the bar.
    for (const auto* outside : { "..\\..\\x", "/tmp/x", "Bank\\..\\..\\x" })
    {
        // The third name goes into Bank, back up to the root and then above it. Checking that a
        // name begins with a folder inside the root would not catch that; the path has to be
        // resolved first.
        p.setExtraValue (outside, ExtraKeys::presetName, extraType);
        m.revealCurrentPreset();
        EXPECT_EQ (m.getNameButton().getButtonText(), "B") << outside;
        EXPECT_EQ (m.getCurrentPresetFile(), presetRoot().getChildFile ("Bank/B.K580Preset")) << outside;
    }

    // The arrows now step from B in its own folder.
    window.click (m.getPreviousButton());
    // The stored name includes the folder, and A's own gain replaces the 11 dB left by the swap,
    // so this time a load did take place.
    EXPECT_EQ (storedName (p), "Bank\\A");
    EXPECT_FLOAT_EQ (valueOf (p, ControlIds::eq1Gain), gains["A"]);

    // A double click loads and closes; Return in the list closes.
    m.folderSelected (presetRoot().getChildFile ("Bank"));
    auto& list = m.getList();
    // The row is looked up by path, because the listing was just renewed and the test should not
    // depend on B's place in it.
    const auto row = m.getListModel().getRowForPath (presetRoot().getChildFile ("Bank/B.K580Preset").getFullPathName());
    const auto bounds = list.getRowPosition (row, true);
    window.doubleClick (list, { bounds.getX() + 80, bounds.getCentreY() });
    EXPECT_EQ (storedName (p), "Bank\\B");
    EXPECT_FALSE (m.isBrowserOpen());

    window.click (m.getNameButton());
    EXPECT_TRUE (m.isBrowserOpen());
    window.key (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_FALSE (m.isBrowserOpen());

    // The favourites node: New Fldr off, and Delete off without a row; a folder turns them on.
    window.click (m.getNameButton());
    m.folderSelected (m.getFavouritesFolder());
    EXPECT_FALSE (m.getNewFolderButton().isEnabled());
    EXPECT_FALSE (m.getDeleteButton().isEnabled());
    // With no row selected, Delete applies to the folder itself. A sub-folder can be deleted and
    // so turns the button on; the root cannot, as the check after the next selection shows.
    m.folderSelected (presetRoot().getChildFile ("Bank"));
    EXPECT_TRUE (m.getNewFolderButton().isEnabled());
    EXPECT_TRUE (m.getDeleteButton().isEnabled());
    m.folderSelected (presetRoot());
    EXPECT_FALSE (m.getDeleteButton().isEnabled());
    EXPECT_TRUE (warnings.empty());
}

TEST_F (PresetBrowser, DraggingRowsCarriesTheirPresetFiles)
{
    writePresets ("", { "A", "B" });
    PluginProcessor p;
    MPresetManager m (p);
    PanelWindow window (m, 744, 1378);
    window.click (m.getNameButton());

    auto& list = m.getList();
    const auto bounds = list.getRowPosition (1, true);
    const auto start = window.getLocalPoint (&list, juce::Point<int> (bounds.getX() + 80, bounds.getCentreY()));
    auto& peer = window.peer();
    const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
    // The event times start 100 seconds ahead of the clock and rise by 20 ms per event. That keeps
    // them in order and sets the press apart from the earlier click on the name button, so the two
    // cannot be joined into a double click.
    auto t = juce::Time::currentTimeMillis() + 100000;
    auto send = [&] (juce::Point<int> at, juce::ModifierKeys mods)
    {
        // The global modifier state is kept in step with the event, because JUCE also reads it
        // directly while a drag is going on.
        juce::ModifierKeys::currentModifiers = mods;
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
                               juce::MouseInputSource::defaultPressure, 0.0f, t += 20);
    };

    // A move without a button first brings the pointer over the row, so the press that follows
    // starts on the list.
    send (start, {});
    send (start, down);
    // Eight small moves, at 2, 6, 10 and so on to 30 pixels below the press, as a hand would make
    // them, with the button held throughout.
    for (int dy = 2; dy <= 30; dy += 4)
        send (start.translated (0, dy), down);

    ASSERT_TRUE (m.isDragAndDropActive());
    // Read while the drag is still active, because the description belongs to the drag in
    // progress. Row 1 is A, since row 0 is Default.
    const auto description = m.getCurrentDragDescription();
    EXPECT_EQ (description["kind"].toString(), "files");
    ASSERT_EQ (description["paths"].size(), 1);
    EXPECT_EQ (description["paths"][0].toString(), presetRoot().getChildFile ("A.K580Preset").getFullPathName());

    // The release ends the drag (JUCE removes the drag image on a later message); no tree took it.
    send (start.translated (0, 30), {});
    EXPECT_TRUE (browsertest::dispatchUntil ([&] { return ! m.isDragAndDropActive(); }));
    EXPECT_TRUE (presetRoot().getChildFile ("A.K580Preset").existsAsFile());
}

TEST_F (PresetBrowser, KeysAtTheEndsOfTheListKeepTheEdits)
{
    writePresets ("", { "A", "B" });
    OpenBrowser browser (*this);
    auto& [p, m, window] = browser;

    struct Case { int row; int key; };
    // With Default, A and B listed, row 0 is the first and row 2 the last, so neither key has
    // anywhere to go.
    const Case cases[] = { { 0, juce::KeyPress::upKey }, { 2, juce::KeyPress::downKey } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.row);
        clickRow (window, m, c.row);
        const auto loaded = storedName (p);
        // Loading the same row again would bring back the preset's own gain. Finding 9.5
        // afterwards shows that a key at the end of the list loads nothing, which would otherwise
        // silently discard the edit.
        setValue (p, ControlIds::eq1Gain, 9.5f);   // an edit since the load

        window.key (juce::KeyPress (c.key));
        EXPECT_EQ (m.getList().getSelectedRow(), c.row);
        EXPECT_EQ (storedName (p), loaded);
        EXPECT_FLOAT_EQ (valueOf (p, ControlIds::eq1Gain), 9.5f);
    }

    EXPECT_TRUE (warnings.empty());
}

TEST_F (PresetBrowser, CtrlSWhileTypingSavesUnderTheTypedName)
{
    writePresets ("", { "A", "B" });
    OpenBrowser browser (*this);
    auto& [p, m, window] = browser;
    clickRow (window, m, 1);   // A loaded
    setValue (p, ControlIds::eq1Gain, 6.5f);

    auto typeAndSave = [&] (const char* name)
    {
        // Opens the name field, which must take the keyboard focus by itself. The text is then set
        // without a change message, and the shortcut is sent through the window, so it passes
        // through the field first as it would while typing.
        m.saveAsClicked();
        auto& editor = m.getSaveAsPanel().editor;
        EXPECT_TRUE (editor.hasKeyboardFocus (true));
        editor.setText (name, false);
        window.key (juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 0));
    };

    // A new name: saved under it, the loaded preset untouched.
    typeAndSave ("Typed");
    EXPECT_FLOAT_EQ (gainStoredIn (presetRoot().getChildFile ("Typed.K580Preset")), 6.5f);
    EXPECT_FLOAT_EQ (gainStoredIn (presetRoot().getChildFile ("A.K580Preset")), gains["A"]);
    EXPECT_EQ (storedName (p), "Typed");
    EXPECT_FALSE (m.isBrowserOpen());

    // A name taken: Save as's own answer (a numbered name), never an overwrite.
    window.click (m.getNameButton());
    setValue (p, ControlIds::eq1Gain, 4.5f);
    typeAndSave ("B");
    EXPECT_FLOAT_EQ (gainStoredIn (presetRoot().getChildFile ("B.K580Preset")), gains["B"]);
    EXPECT_FLOAT_EQ (gainStoredIn (presetRoot().getChildFile ("B (2).K580Preset")), 4.5f);

    // While a name is typed for a rename, the shortcut writes nothing.
    window.click (m.getNameButton());
    // The two saves added "B (2)" and "Typed", which sort after A, so row 1 is still A.
    clickRow (window, m, 1);
    setValue (p, ControlIds::eq1Gain, 3.5f);
    // Taken after the edit and before the rename panel opens, so a file written by the shortcut
    // would show up as a difference.
    const auto before = snapshot();
    m.renameClicked();
    ASSERT_TRUE (m.getRenamePanel().isVisible());
    window.key (juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_EQ (snapshot(), before);
    EXPECT_TRUE (m.getRenamePanel().isVisible());
    EXPECT_TRUE (warnings.empty());
}

TEST_F (PresetBrowser, ArrowsAreMomentaryAndLeaveTheKeysWithTheList)
{
    writePresets ("", { "A", "B", "C" });
    OpenBrowser browser (*this);
    auto& [p, m, window] = browser;
    clickRow (window, m, 1);   // A
    ASSERT_TRUE (m.getList().hasKeyboardFocus (true));

    // Starting from A, the three clicks go to B, to C and back to B. After each one the button
    // must be off again and the list must still have the keys.
    for (auto* arrow : { &m.getNextButton(), &m.getNextButton(), &m.getPreviousButton() })
    {
        window.click (*arrow);
        EXPECT_FALSE (arrow->getToggleState());
        EXPECT_TRUE (m.getList().hasKeyboardFocus (true));
    }

    EXPECT_EQ (storedName (p), "B");
    // Down goes on from B to C, which proves that the arrows moved the list's selection along with
    // the loaded preset.
    window.key (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (storedName (p), "C");

    // Delete and Rename follow the selection however it moves: a key, the tree's Left and Right.
    window.key (juce::KeyPress (juce::KeyPress::leftKey));
    // Left moves from the list to the tree and leaves no row selected. The folder shown is the
    // root, which can be neither deleted nor renamed, so both buttons go off until Right selects a
    // row again.
    EXPECT_FALSE (m.getDeleteButton().isEnabled());
    EXPECT_FALSE (m.getRenameButton().isEnabled());
    window.key (juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_TRUE (m.getDeleteButton().isEnabled());
    EXPECT_TRUE (m.getRenameButton().isEnabled());
    m.folderSelected (m.getFavouritesFolder());
    EXPECT_FALSE (m.getRenameButton().isEnabled());
    EXPECT_TRUE (warnings.empty());
}

TEST_F (PresetBrowser, OpeningShowsTheCurrentFolderInTheTree)
{
    // Forty folders push "Folder 39" far down the tree, so opening has to scroll to show it. The
    // two-digit numbers make name order the same as number order.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE (presetRoot().getChildFile ("Folder " + juce::String (i).paddedLeft ('0', 2)).createDirectory().wasOk());

    writePresets ("Folder 39/Deep", { "X", "Y" });
    PluginProcessor p;
    // Set before the manager is built, so the current preset comes from the stored state and no
    // load has prepared the tree or the list.
    p.setExtraValue ("Folder 39\\Deep\\X", ExtraKeys::presetName, extraType);
    MPresetManager m (p);
    recordWarnings (m);
    PanelWindow window (m, 744, 1378);

    window.click (m.getNameButton());
    auto* item = m.getTree().getSelectedItem (0);
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getUniqueName(), presetRoot().getChildFile ("Folder 39/Deep").getFullPathName());

    // In view before any message has run, and still after JUCE's own placing.
    auto inView = [&m, item]
    {
        // Both rectangles are in the coordinates of the scrolled content: getItemPosition with
        // false leaves the scroll offset out, so it can be compared directly with the viewport's
        // view area.
        const auto area = m.getTree().getViewport()->getViewArea();
        const auto row = item->getItemPosition (false);
        return area.getY() <= row.getY() && row.getBottom() <= area.getBottom();
    };
    EXPECT_TRUE (inView());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_TRUE (inView());
    EXPECT_EQ (m.getList().getSelectedRow(), m.getListModel().getRowForPath (
                   presetRoot().getChildFile ("Folder 39/Deep/X.K580Preset").getFullPathName()));
}

TEST_F (PresetBrowser, OpeningReadsWhatAnotherInstanceChanged)
{
    writePresets ("", { "A", "B" });
    PluginProcessor p1, p2;
    MPresetManager m1 (p1), m2 (p2);
    PanelWindow w1 (m1, 372, 689);
    PanelWindow w2 (m2, 372, 689, 400);
    w1.click (m1.getNameButton());
    // The first browser now has a listing and a set of stars from before the changes below.
    // Opening it again must read both afresh and not show the remembered ones.
    w1.click (m1.getNameButton());   // opened once, closed

    // The other instance makes a folder and sets a star.
    w2.click (m2.getNameButton());
    m2.createNewFolder();
    // createNewFolder brings up the rename panel for the folder just made. Hiding it keeps the
    // name "New Folder", which is looked for later.
    m2.getRenamePanel().setVisible (false);
    m2.folderSelected (presetRoot());
    clickStar (w2, m2, 1);
    const auto a = presetRoot().getChildFile ("A.K580Preset").getFullPathName();
    ASSERT_TRUE (m2.getListModel().isFavourite (a));

    w1.click (m1.getNameButton());
    ASSERT_TRUE (m1.isBrowserOpen());
    EXPECT_TRUE (browsertest::chooseFolder (m1, presetRoot().getChildFile ("New Folder")));
    EXPECT_TRUE (m1.getListModel().isFavourite (a));

    // A star set while this browser is open shows as soon as the favourites are shown.
    m1.folderSelected (presetRoot());
    // B joins A in the store while the first browser is open on the root. Showing the favourites
    // must read the store again to reach two rows.
    clickStar (w2, m2, 2);
    m1.folderSelected (m1.getFavouritesFolder());
    EXPECT_EQ (m1.getListModel().getNumRows(), 2);
}

TEST_F (PresetBrowser, StoredNamesFindTheirFileAfterReopening)
{
    writePresets ("", { "A" });
    // These names can be misread when a path is built from them: a leading "~" looks like a home
    // folder, and a colon can look like part of an absolute path. The stored name has to lead back
    // to the same file all the same.
    writePresets ("~Bank", { "~one", "a:b", "Z" });
    // Z is renamed to "lower" with its extension in small letters. The stored name has no
    // extension, so finding this file again must not depend on the extension's usual spelling.
    const juce::File lower (presetRoot().getFullPathName() + "/~Bank/lower.k580preset");
    ASSERT_TRUE (juce::File (presetRoot().getFullPathName() + "/~Bank/Z.K580Preset").moveFileTo (lower));
    // The file moved but its content did not, so the third gain, 3 dB, is now expected under the
    // new name.
    gains["lower"] = gains["Z"];

    // Each row of "~Bank" loaded, the window reopened, and Next taken from there.
    PluginProcessor p;
    // The order is taken from the model and not assumed, since how "~one", "a:b" and "lower" sort
    // is not what this test is about.
    juce::StringArray rows;
    {
        MPresetManager m (p);
        m.getListModel().showFolder (juce::File (presetRoot().getFullPathName() + "/~Bank"));
        for (int r = 0; r < m.getListModel().getNumRows(); ++r)
            rows.add (juce::File (m.getListModel().getPathForRow (r)).getFileNameWithoutExtension());
    }
    ASSERT_EQ (rows.size(), 3);

    for (int r = 0; r < rows.size(); ++r)
    {
        SCOPED_TRACE (rows[r]);
        {
            // This manager is gone before the next one is built, so the preset has to be found
            // again from the name left in the processor.
            MPresetManager m (p);
            recordWarnings (m);
            const juce::File folder (presetRoot().getFullPathName() + "/~Bank");
            m.getListModel().showFolder (folder);
            m.loadPreset (juce::File (m.getListModel().getPathForRow (r)));
            EXPECT_EQ (storedName (p), "~Bank\\" + rows[r]);
        }

        MPresetManager reopened (p);
        recordWarnings (reopened);
        EXPECT_EQ (reopened.getNameButton().getButtonText(), rows[r]);
        EXPECT_EQ (reopened.getCurrentPresetFile().getFileNameWithoutExtension(), rows[r]);
        EXPECT_TRUE (reopened.getCurrentPresetFile().existsAsFile());

        // There is no window in this test, so the button handler is called directly in place of a
        // click.
        reopened.buttonClicked (&reopened.getNextButton());
        // Next stops at the end of the folder: with three rows, r = 0 expects rows[1], while r = 2
        // expects rows[2] again.
        const auto expected = r + 1 < rows.size() ? rows[r + 1] : rows[r];
        EXPECT_EQ (storedName (p), "~Bank\\" + expected);
        EXPECT_FLOAT_EQ (valueOf (p, ControlIds::eq1Gain), gains[expected]);
        EXPECT_TRUE (warnings.empty());
    }
}

TEST_F (PresetBrowser, RenamingTheCurrentFolderCarriesTheNameAndTheStars)
{
    writePresets ("Bank/Inner", { "A", "B" });
    writePresets ("Banker", { "C" });
    OpenBrowser browser (*this);
    auto& [p, m, window] = browser;

    ASSERT_NO_FATAL_FAILURE (loadAndStarInBank (window, m, p));
    // Remembered and compared later, because a rename must leave the edited marker as it finds it,
    // whatever its state.
    const auto dotBefore = p.redDotShown;

    ASSERT_TRUE (browsertest::chooseFolder (m, presetRoot().getChildFile ("Bank")));
    // With no row selected, Rename applies to the folder chosen in the tree and not to a preset.
    m.getList().deselectAllRows();
    m.renameClicked();
    ASSERT_TRUE (m.getRenamePanel().isVisible());
    m.renameSelected ("Renamed");

    EXPECT_EQ (storedName (p), "Renamed\\Inner\\A");
    EXPECT_EQ (m.getCurrentPresetFile(), presetRoot().getChildFile ("Renamed/Inner/A.K580Preset"));
    EXPECT_FLOAT_EQ (valueOf (p, ControlIds::eq1Gain), 8.5f);   // nothing loaded
    EXPECT_EQ (p.redDotShown, dotBefore);
    EXPECT_TRUE (m.getListModel().isFavourite (presetRoot().getChildFile ("Renamed/Inner/A.K580Preset").getFullPathName()));
    EXPECT_FALSE (m.getListModel().isFavourite (presetRoot().getChildFile ("Bank/Inner/A.K580Preset").getFullPathName()));
    // Replacing "Bank" at the start of the path as plain text would turn this star into
    // "Renameder/C.K580Preset". The match has to end at a folder boundary.
    EXPECT_TRUE (m.getListModel().isFavourite (presetRoot().getChildFile ("Banker/C.K580Preset").getFullPathName()));

    // Next goes on in the renamed folder; a reopened browser opens there.
    window.click (m.getNextButton());
    EXPECT_EQ (storedName (p), "Renamed\\Inner\\B");
    // The name button toggles the browser: the first click closes it, the second opens it again
    // and makes it look up the current folder afresh.
    window.click (m.getNameButton());
    window.click (m.getNameButton());
    ASSERT_TRUE (m.isBrowserOpen());
    EXPECT_EQ (m.getTree().getSelectedItem (0)->getUniqueName(), presetRoot().getChildFile ("Renamed/Inner").getFullPathName());
    EXPECT_TRUE (warnings.empty());
}

TEST_F (PresetBrowser, MovingTheCurrentFolderByADropCarriesTheNameAndTheStars)
{
    ASSERT_NO_FATAL_FAILURE (writeBankAndShelves());
    const auto bank = presetRoot().getChildFile ("Bank");

    PluginProcessor p;
    {
        BrowserOn browser (*this, p);
        auto& [m, window] = browser;

        ASSERT_NO_FATAL_FAILURE (loadAndStarInBank (window, m, p));
        const auto dotBefore = p.redDotShown;
        // Made once and used for both drops. The copy leaves "Bank" where it is, so the same path
        // is still valid for the move.
        const auto bankDrag = PresetTransfer::makeFolderDragDescription (bank.getFullPathName());

        // A copy leaves the name and the stars with the original.
        ASSERT_NO_FATAL_FAILURE (dropOnTree (m, "Spare", bankDrag, true));
        ASSERT_TRUE (presetRoot().getChildFile ("Spare/Bank/Inner/A.K580Preset").existsAsFile());
        EXPECT_EQ (storedName (p), "Bank\\Inner\\A");
        EXPECT_FALSE (m.getListModel().isFavourite (presetRoot().getChildFile ("Spare/Bank/Inner/A.K580Preset").getFullPathName()));

        // A move takes them along; nothing is loaded.
        ASSERT_NO_FATAL_FAILURE (dropOnTree (m, "Shelf", bankDrag, false));
        const auto moved = presetRoot().getChildFile ("Shelf/Bank/Inner");
        ASSERT_TRUE (moved.getChildFile ("A.K580Preset").existsAsFile());
        // The original must be gone; otherwise the drop was a copy, and the checks on the name and
        // the stars would prove nothing about a move.
        ASSERT_FALSE (bank.exists());
        EXPECT_EQ (storedName (p), "Shelf\\Bank\\Inner\\A");
        EXPECT_EQ (m.getCurrentPresetFile(), moved.getChildFile ("A.K580Preset"));
        EXPECT_FLOAT_EQ (valueOf (p, ControlIds::eq1Gain), 8.5f);
        EXPECT_EQ (p.redDotShown, dotBefore);
        EXPECT_TRUE (warnings.empty());
    }

    // The browser's scope has ended, so just the processor and the disk carry the result. Next
    // steps from A to B, whose 2 dB replaces the edited 8.5. Neither the old path nor the copy in
    // "Spare" may have a star.
    expectCarriedAfterReopening (p, presetRoot().getChildFile ("Shelf/Bank/Inner/A.K580Preset"),
                                 { "Shelf/Bank/Inner/A.K580Preset", "Banker/C.K580Preset" },
                                 { "Bank/Inner/A.K580Preset", "Spare/Bank/Inner/A.K580Preset" },
                                 "Shelf\\Bank\\Inner\\B", gains["B"]);
}

TEST_F (PresetBrowser, MovingTheCurrentPresetByADropCarriesTheNameAndTheStars)
{
    ASSERT_NO_FATAL_FAILURE (writeBankAndShelves());
    // This A gets 1 dB like the one in Bank/Inner, so the entry in gains keeps its value. Its
    // content is compared later to show that a refused move did not write over it.
    writePresets ("Taken", { "A" });
    // A folder inside the root that leads outside it.
    const auto outside = presetRoot().getParentDirectory().getChildFile ("Elsewhere");
    ASSERT_TRUE (outside.createDirectory().wasOk());
    // Called on the target, with the place of the link as the argument: "Outside" in the root then
    // leads to "Elsewhere" beside the root. By its path alone the folder looks as if it were
    // inside.
    ASSERT_TRUE (outside.createSymbolicLink (presetRoot().getChildFile ("Outside"), false));

    const auto a = presetRoot().getChildFile ("Bank/Inner/A.K580Preset");
    const auto c = presetRoot().getChildFile ("Banker/C.K580Preset");
    const auto takenBytes = presetRoot().getChildFile ("Taken/A.K580Preset").loadFileAsString();

    PluginProcessor p;
    {
        BrowserOn browser (*this, p);
        auto& [m, window] = browser;

        ASSERT_NO_FATAL_FAILURE (loadAndStarInBank (window, m, p));
        const auto dotBefore = p.redDotShown;
        // One drag with presets from two folders: the current one, and another that is starred but
        // not loaded. Both stars must follow a move, while the stored name follows the current
        // preset.
        const auto drag = PresetTransfer::makeFilesDragDescription ({ a.getFullPathName(), c.getFullPathName() });

        // Used after the copy and after both refused moves: the files are in place, and the name,
        // the current file and both stars still point to them.
        auto expectUntouched = [&]
        {
            EXPECT_TRUE (a.existsAsFile());
            EXPECT_TRUE (c.existsAsFile());
            EXPECT_EQ (storedName (p), "Bank\\Inner\\A");
            EXPECT_EQ (m.getCurrentPresetFile(), a);
            EXPECT_TRUE (m.getListModel().isFavourite (a.getFullPathName()));
            EXPECT_TRUE (m.getListModel().isFavourite (c.getFullPathName()));
        };

        // A copy leaves the name and the stars with the originals.
        ASSERT_NO_FATAL_FAILURE (dropOnTree (m, "Spare", drag, true));
        ASSERT_TRUE (presetRoot().getChildFile ("Spare/A.K580Preset").existsAsFile());
        expectUntouched();
        EXPECT_FALSE (m.getListModel().isFavourite (presetRoot().getChildFile ("Spare/A.K580Preset").getFullPathName()));
        EXPECT_TRUE (warnings.empty());

        // Refused moves change nothing: a name taken (that file kept as it was), a folder leading
        // outside the root.
        ASSERT_NO_FATAL_FAILURE (dropOnTree (m, "Taken", PresetTransfer::makeFilesDragDescription ({ a.getFullPathName() }), false));
        expectUntouched();
        EXPECT_EQ (presetRoot().getChildFile ("Taken/A.K580Preset").loadFileAsString(), takenBytes);
        // A refused drop adds one warning, however many files it carried: one file here makes the
        // count 1, and the two files dropped on "Outside" make it 2. The list is then cleared so
        // that the last check covers the successful move alone.
        EXPECT_EQ (warnings.size(), 1u);

        ASSERT_NO_FATAL_FAILURE (dropOnTree (m, "Outside", drag, false));
        expectUntouched();
        // Looks at the link's real target, because a file that slipped through would have landed
        // there.
        EXPECT_EQ (outside.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        EXPECT_EQ (warnings.size(), 2u);
        warnings.clear();

        // A move takes them along; nothing is loaded.
        ASSERT_NO_FATAL_FAILURE (dropOnTree (m, "Shelf", drag, false));
        const auto moved = presetRoot().getChildFile ("Shelf/A.K580Preset");
        ASSERT_TRUE (moved.existsAsFile());
        ASSERT_FALSE (a.exists());
        EXPECT_EQ (storedName (p), "Shelf\\A");
        EXPECT_EQ (m.getCurrentPresetFile(), moved);
        EXPECT_FLOAT_EQ (valueOf (p, ControlIds::eq1Gain), 8.5f);
        EXPECT_EQ (p.redDotShown, dotBefore);
        EXPECT_TRUE (warnings.empty());
    }

    // A and C now lie side by side in "Shelf", so Next goes from A to C although they came from
    // different folders. C's 1 dB in place of the edited 8.5 shows that it was loaded.
    expectCarriedAfterReopening (p, presetRoot().getChildFile ("Shelf/A.K580Preset"),
                                 { "Shelf/A.K580Preset", "Shelf/C.K580Preset" },
                                 { "Bank/Inner/A.K580Preset", "Banker/C.K580Preset", "Spare/A.K580Preset", "Spare/C.K580Preset" },
                                 "Shelf\\C", gains["C"]);
}

TEST_F (PresetBrowser, NamesInOtherScriptsShowTheirGlyphsEverywhere)
{
    // Each name beside one of as many characters that no face has: were the name drawn as boxes,
    // the two would look the same.
    const juce::String chinese (juce::CharPointer_UTF8 ("\xe4\xb8\xad\xe6\x96\x87"));      // 中文
    const juce::String hebrew (juce::CharPointer_UTF8 ("\xd7\xa6\xd7\x9c"));               // צל
    // Two characters, to match the length of the real names. Drawn as boxes, a real name would
    // give the same picture as this one, so a difference means that proper glyphs were found.
    const auto boxes = juce::String::charToString (0x10fffd) + juce::String::charToString (0x10fffd);

    writePresets ("", { chinese, boxes });
    writePresets (hebrew, { "A" });
    writePresets (boxes, { "B" });
    OpenBrowser browser (*this);
    auto& [p, m, window] = browser;

    auto snapshotOf = [] (juce::Component& c, juce::Rectangle<int> area)
    {
        return c.createComponentSnapshot (area, true, 1.0f);
    };
    using WindowTools::samePixels;

    // The list's rows.
    auto& list = m.getList();
    auto rowImage = [&] (const juce::String& name)
    {
        const auto row = m.getListModel().getRowForPath (presetRoot().getChildFile (name + ".K580Preset").getFullPathName());
        auto bounds = list.getRowPosition (row, true);
        // The selection is cleared first, as a highlighted row would differ from a plain one
        // whatever the text. Trimming the picture to the name column likewise leaves out
        // everything to its left.
        list.deselectAllRows();
        return snapshotOf (list, bounds.withTrimmedLeft (MListBoxModel::nameX (bounds.getHeight())));
    };
    EXPECT_FALSE (samePixels (rowImage (chinese), rowImage (boxes)));

    // The tree's rows.
    auto treeImage = [&] (const juce::String& folder)
    {
        auto* item = MTreeViewItem::findItemForPath (*m.getPresetsRootItem(), presetRoot().getChildFile (folder).getFullPathName());
        // A failed expectation does not stop the lambda, so a null item is still handled below and
        // gives an empty image.
        EXPECT_NE (item, nullptr);
        return item != nullptr ? snapshotOf (m.getTree(), item->getItemPosition (true)) : juce::Image();
    };
    // JUCE places tree items on a later message, so the loop runs briefly before their positions
    // are used for pictures.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_FALSE (samePixels (treeImage (hebrew), treeImage (boxes)));

    // The name bar, the inline field and a message.
    auto barImage = [&] (const juce::String& name)
    {
        m.getNameButton().setButtonText (name);
        return snapshotOf (m.getNameButton(), m.getNameButton().getLocalBounds());
    };
    EXPECT_FALSE (samePixels (barImage (chinese), barImage (boxes)));

    m.saveAsClicked();
    auto fieldImage = [&] (const juce::String& name)
    {
        auto& editor = m.getSaveAsPanel().editor;
        editor.setText (name, false);
        // A blinking caret could appear in one picture and not in the other, and would make them
        // differ without any difference in the glyphs.
        editor.setCaretVisible (false);
        return snapshotOf (editor, editor.getLocalBounds());
    };
    EXPECT_FALSE (samePixels (fieldImage (hebrew), fieldImage (boxes)));

    auto messageImage = [&] (const juce::String& name)
    {
        // The text is set directly on the panel, so the message can be drawn without a delete
        // being started.
        m.getDeletePanel().setMessage ("Delete preset '" + name + "'?");
        return snapshotOf (m.getDeletePanel(), m.getDeletePanel().getLocalBounds());
    };
    EXPECT_FALSE (samePixels (messageImage (chinese), messageImage (boxes)));

    // Puts the browser back into an ordinary state, with the bar and the selected row on the
    // Chinese name, so that the saved picture shows it as a user would see it.
    m.getDeletePanel().setVisible (false);
    m.getSaveAsPanel().setVisible (false);
    m.getNameButton().setButtonText (chinese);
    list.selectRow (m.getListModel().getRowForPath (presetRoot().getChildFile (chinese + ".K580Preset").getFullPathName()));
    EXPECT_TRUE (window.saveSnapshot ("browser-other-scripts.png"));
    EXPECT_TRUE (warnings.empty());
}
