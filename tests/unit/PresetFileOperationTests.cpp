/*
 * Drives the preset browser through mouse clicks, key presses and direct calls, then compares what
 * is on disk, in the processor and in the recorded warnings with what each action should leave.
 * The fixture owns a processor, a manager built on it and a window built on the manager, and tests
 * put files below the preset root before or after opening the browser. Most checks follow one
 * pattern: take a snapshot of the documents folder, act, and ask changesSince() for the
 * difference, so a stray file shows up as readily as a missing one. Two tests start this same
 * executable again to run disabled tests in child processes, which get their folders through
 * environment variables.
 */
#include "support/BrowserTestKit.h"

#include "engine/StateBlob.h"
#include "engine/presetfolder/PresetPaths.h"
#include "support/ChildTests.h"
#include "support/DiskFaults.h"
#include "support/ScopedTmpfs.h"

#include <set>
#include <sys/stat.h>
#include <unistd.h>

using browsertest::BrowserTest;
using browsertest::PanelWindow;
using browsertest::Warning;
using browsertest::gainStoredIn;
using browsertest::repeated;

namespace
{
    // The question about a folder with contents ends in this tail. The carriage return is part of
    // the text, so the comparison covers it too.
    const juce::String notEmptyTail = " \r It is not empty";

    // The processor is created in SetUp(), but the manager and window exist only after
    // openBrowser(), so clickRow(), rowOf() and type() need that call first. The warnings checked
    // by the tests are the ones recorded through recordWarnings().
    class PresetFileOps : public BrowserTest
    {
    protected:
        void SetUp() override
        {
            BrowserTest::SetUp();
            processor = std::make_unique<PluginProcessor>();
            // A plain preset to copy from, Band 1 at 2 dB.
            setValue (*processor, ControlIds::eq1Gain, 2.0f);
            // The bytes are captured while the gain is 2 dB and the live value then goes back to
            // 0. A test can therefore tell a loaded preset (2) from an untouched processor (0),
            // and an old file (2) from one written later with another gain.
            preset = stateOf (*processor);
            setValue (*processor, ControlIds::eq1Gain, 0.0f);
        }

        void TearDown() override
        {
            // The window refers to the manager and the manager to the processor, so they go in the
            // reverse order of their creation, and before the base class takes down its own part.
            window.reset();
            manager.reset();
            processor.reset();
            BrowserTest::TearDown();
        }

        /** The browser in a window, opened on folder (relative to the root; "" for the root). */
        MPresetManager& openBrowser (const juce::String& folder = {})
        {
            // A second call in one test needs window and manager reset first: this assignment
            // destroys the earlier manager while an earlier window would still refer to it.
            manager = std::make_unique<MPresetManager> (*processor);
            recordWarnings (*manager);
            window = std::make_unique<PanelWindow> (*manager, 744, 1378);
            window->click (manager->getNameButton());
            if (folder.isNotEmpty())
            {
                // EXPECT rather than ASSERT, because ASSERT returns without a value and this
                // method returns a reference.
                EXPECT_TRUE (browsertest::chooseFolder (*manager, presetRoot().getChildFile (folder))) << folder;
            }
            return *manager;
        }

        juce::File put (const juce::String& relative, const juce::MemoryBlock& bytes)
        {
            // The path is relative to the preset root, and folders can be part of it, as in
            // "Sub/Pad.K580Preset".
            const auto f = presetRoot().getChildFile (relative);
            writeFile (f, bytes);
            return f;
        }

        // Writes the 2 dB preset taken in SetUp(), so a later 2.0f in an expectation means the
        // file still has its first contents.
        juce::File put (const juce::String& relative)  { return put (relative, preset); }

        int rowOf (const juce::String& relative)
        {
            // The model looks rows up by full path. A negative result means the file isn't in the
            // list shown now, which happens when another folder is selected.
            return manager->getListModel().getRowForPath (presetRoot().getChildFile (relative).getFullPathName());
        }

        // A click on a row also loads that preset. A test that wants to save a changed value has
        // to set it after this call, or the load puts the file's value back. The ASSERT ends only
        // this helper, not the calling test.
        void clickRow (const juce::String& relative)
        {
            const auto row = rowOf (relative);
            ASSERT_GE (row, 0) << relative;
            auto& list = manager->getList();
            const auto bounds = list.getRowPosition (row, true);
            // The point is taken from the row's own rectangle, relative to the list: 8 pixels to
            // the right of where the name starts and at half the row's height.
            window->click (list, { bounds.getX() + MListBoxModel::nameX (bounds.getHeight()) + 8, bounds.getCentreY() });
        }

        // Replaces whatever name the panel suggested and confirms with its button. The panel has
        // to be open already, so a save or rename that failed to open it is reported here.
        void type (MPresetManager::SaveAsInlinePanel& panel, const juce::String& text)
        {
            ASSERT_TRUE (panel.isVisible());
            panel.editor.setText (text);
            window->click (panel.confirmButton);
        }

        /** Files added (+) and removed (-) below the documents folder since before, by relative path. */
        juce::StringArray changesSince (const std::map<juce::String, juce::MemoryBlock>& before)
        {
            // A path present in both maps but with other bytes is reported as "~". Additions and
            // changes come first, in the order of the map, and removals last, so an expected array
            // has to list them that way: a plain rename gives "+new" and then "-old".
            juce::StringArray changes;
            const auto now = snapshot();
            for (const auto& [path, bytes] : now)
                if (before.count (path) == 0)
                    changes.add ("+" + path);
                else if (before.at (path) != bytes)
                    changes.add ("~" + path);
            for (const auto& [path, bytes] : before)
                if (now.count (path) == 0)
                    changes.add ("-" + path);
            return changes;
        }

        juce::String inTrash (const juce::String& name) const
        {
            // Looks in the "files" folder of the trash, where the trashed items themselves lie.
            // The result is a word instead of a bool, so a failed check tells a file, a folder and
            // nothing apart.
            return trashFolder().getChildFile ("files").getChildFile (name).existsAsFile() ? "file"
                 : trashFolder().getChildFile ("files").getChildFile (name).isDirectory() ? "folder" : "none";
        }

        std::unique_ptr<PluginProcessor> processor;
        std::unique_ptr<MPresetManager> manager;
        std::unique_ptr<PanelWindow> window;
        juce::MemoryBlock preset;
    };

    // Snapshot paths start at the documents folder, not at the preset root, so expected changes
    // need this prefix in front of a path such as "Sub/x.K580Preset".
    const juce::String presetsPrefix = "Veltronic/K580 Morvid/Presets/";

}

// Each name goes through the Save As panel. The expected file shows what is taken out: "~",
// slashes and backslashes anywhere, and spaces and dots at the ends, while the inner dot of "Lead
// v1.2" stays. A name with nothing left is refused, and a taken one gets " (2)".
TEST_F (PresetFileOps, TypedNamesAreWrittenWhereTheyBelong)
{
    put ("Sub/Existing.K580Preset");

    // An empty written means the name is refused with the given warning. Otherwise exactly that
    // file must appear and no warning.
    struct Case { const char* folder; juce::String typed; juce::String written; juce::String warning; };
    // The rows run in order and share one folder tree: "../x" ends as "x (2)" because the row
    // before it wrote "x", and "a\b" follows "a/b" in the same way. The long names are cut by
    // bytes, not characters: 244 bytes plus the 11 of ".K580Preset" make 255, the longest file
    // name Linux file systems commonly take. An accented letter here has two bytes, so 122 of them
    // fill the same 244.
    const Case cases[] = {
        { "Sub", "~",                 {},                                     "Please enter a name." },
        { "Sub", "~x",                "Sub/x.K580Preset",                     {} },
        { "Sub", "../x",              "Sub/x (2).K580Preset",                 {} },   // "x" taken by now
        { "Sub", "a/b",               "Sub/ab.K580Preset",                    {} },
        { "Sub", "a\\b",              "Sub/ab (2).K580Preset",                {} },
        { "Sub", " ..Lead. ",         "Sub/Lead.K580Preset",                  {} },
        { "Sub", "Lead v1.2",         "Sub/Lead v1.2.K580Preset",             {} },
        { "Sub", "con",               "Sub/con.K580Preset",                   {} },
        { "Sub", repeated ("a", 300), "Sub/" + repeated ("a", 244) + ".K580Preset", {} },
        { "Sub", repeated ("\xc3\xa9", 130), "Sub/" + repeated ("\xc3\xa9", 122) + ".K580Preset", {} },
        { "Sub", "",                  {},                                     "Please enter a name." },
        { "Sub", ".",                 {},                                     "Please enter a name." },
        { "Sub", "Default",           {},                                     "The name Default is kept for the Default Preset." },
        { "",    "default",           {},                                     "The name Default is kept for the Default Preset." },
        { "Sub", "Existing",          "Sub/Existing (2).K580Preset",          {} },
    };

    openBrowser();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed.substring (0, 30));
        manager->folderSelected (presetRoot().getChildFile (c.folder));
        // Taken anew for each row, so that the files of earlier rows don't count as changes of
        // this one.
        const auto before = snapshot();
        warnings.clear();

        // A written preset closes the browser and a refused one leaves it open, so this click may
        // open or close it. If it closed it, the second click opens it again, and either way the
        // browser is open for the next steps.
        window->click (manager->getNameButton());
        if (! manager->isBrowserOpen())
            window->click (manager->getNameButton());
        // Chosen again after the reopening, so that the save goes to this row's folder whatever
        // folder the browser came up with.
        manager->folderSelected (presetRoot().getChildFile (c.folder));
        window->click (manager->getSaveAsButton());
        type (manager->getSaveAsPanel(), c.typed);

        if (c.written.isEmpty())
        {
            // A refused name must leave no trace at all, not even an empty file.
            EXPECT_TRUE (changesSince (before).isEmpty());
            ASSERT_EQ (warnings.size(), 1u);
            EXPECT_EQ (warnings[0], (Warning { "Save Preset", c.warning }));
            continue;
        }

        EXPECT_TRUE (warnings.empty());
        EXPECT_EQ (changesSince (before), juce::StringArray ("+" + presetsPrefix + c.written));
        // The stored name is the path below the root without extension and with backslashes:
        // "Sub/Lead v1.2.K580Preset" becomes "Sub\Lead v1.2". Cutting at the last dot keeps the
        // dot inside the name.
        EXPECT_EQ (storedName (*processor), c.written.upToLastOccurrenceOf (".", false, false).replace ("/", "\\"));
        EXPECT_FALSE (manager->isBrowserOpen());
    }
}

// Covers both ways into an overwrite: typing a name that exists, and pressing Save with a row
// selected. The name Default, which Save As refuses in a subfolder, is accepted here because the
// root's own Default is the file meant.
TEST_F (PresetFileOps, SaveAsksBeforeOverwritingAndOnlyTheRootsDefaultKeepsItsName)
{
    const auto def = presetRoot().getChildFile ("Default.K580Preset");
    put ("Sub/Pad.K580Preset");
    openBrowser ("Sub");

    // Save with no row: the current preset's name, then the question for an existing file.
    processor->setExtraValue ("Sub\\Pad", ExtraKeys::presetName, extraType);
    // 6 dB differs from the 2 dB in the file, so the stored gain shows whether the write happened
    // before or after the answer.
    setValue (*processor, ControlIds::eq1Gain, 6.0f);
    window->click (manager->getSaveButton());
    // The folder part of "Sub\Pad" is dropped for the suggestion, since the name is saved into the
    // folder that is open.
    EXPECT_EQ (manager->getSaveAsPanel().editor.getText(), "Pad");
    type (manager->getSaveAsPanel(), "Pad");
    EXPECT_TRUE (manager->getOverwritePanel().isVisible());
    EXPECT_EQ (manager->getOverwritePanel().getMessage(), "Overwrite the preset 'Pad'?");
    EXPECT_FLOAT_EQ (gainStoredIn (presetRoot().getChildFile ("Sub/Pad.K580Preset")), 2.0f);
    window->click (manager->getOverwritePanel().confirmButton);
    EXPECT_FLOAT_EQ (gainStoredIn (presetRoot().getChildFile ("Sub/Pad.K580Preset")), 6.0f);

    // The root's own Default may be overwritten under its name, after the question.
    window->click (manager->getNameButton());
    manager->folderSelected (presetRoot());
    // With a row selected, Save would ask about that row and not offer a name to type.
    manager->getList().deselectAllRows();
    window->click (manager->getSaveButton());
    type (manager->getSaveAsPanel(), "Default");
    EXPECT_EQ (manager->getOverwritePanel().getMessage(), "Overwrite the preset 'Default'?");
    window->click (manager->getOverwritePanel().confirmButton);
    EXPECT_FLOAT_EQ (gainStoredIn (def), 6.0f);
    EXPECT_EQ (storedName (*processor), "Default");

    // With a selected row, Save asks about that row.
    window->click (manager->getNameButton());
    manager->folderSelected (presetRoot().getChildFile ("Sub"));
    clickRow ("Sub/Pad.K580Preset");
    // Set after the click, which has just loaded 6 dB from Pad. After the cancelled question the
    // file must still hold 6 and not 3.
    setValue (*processor, ControlIds::eq1Gain, 3.0f);
    window->click (manager->getSaveButton());
    EXPECT_EQ (manager->getOverwritePanel().getMessage(), "Overwrite the preset 'Pad'?");
    window->click (manager->getOverwritePanel().cancelButton);
    EXPECT_FALSE (manager->getOverwritePanel().isVisible());
    EXPECT_FLOAT_EQ (gainStoredIn (presetRoot().getChildFile ("Sub/Pad.K580Preset")), 6.0f);
    EXPECT_TRUE (warnings.empty());
}

// Follows the values, the name and the change marker from one processor into a file and back into
// another. The marker is raised before the save to show that a save clears it both in the
// processor and in the file.
TEST_F (PresetFileOps, SaveThenLoadIntoAFreshProcessor)
{
    ASSERT_TRUE (presetRoot().getChildFile ("Sub").createDirectory().wasOk());
    openBrowser ("Sub");
    setValue (*processor, ControlIds::eq1Gain, 5.5f);
    setValue (*processor, ControlIds::mainOut, -3.0f);
    // The marker has two forms, a flag on the processor and an extra value in its state. Both are
    // raised, as they would otherwise be down already and the checks below would prove nothing.
    processor->redDotShown = true;
    processor->setExtraValue (1, ExtraKeys::redDotState, extraType);

    window->click (manager->getSaveAsButton());
    EXPECT_EQ (manager->getSaveAsPanel().editor.getText(), "Default");   // the current preset's name
    type (manager->getSaveAsPanel(), "Round Trip");
    const auto file = presetRoot().getChildFile ("Sub/Round Trip.K580Preset");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (storedName (*processor), "Sub\\Round Trip");
    EXPECT_FALSE (processor->redDotShown);
    EXPECT_EQ (manager->getNameButton().getButtonText(), "Round Trip");
    EXPECT_EQ (manager->presetLoaded, 1);

    // The file holds its own name and no marker.
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const auto tree = StateBlob::read (bytes);
    ASSERT_TRUE (tree.has_value());
    juce::String named, marker;
    // Each child of the stored tree is an id with a value, and the extra values are found by their
    // id. The file must hold the new name, not the one that was current when the save began, and
    // "0" for the marker.
    for (const auto& child : *tree)
    {
        if (child["id"].toString() == ExtraKeys::presetName)
            named = child["value"].toString();
        if (child["id"].toString() == ExtraKeys::redDotState)
            marker = child["value"].toString();
    }
    EXPECT_EQ (named, "Sub\\Round Trip");
    EXPECT_EQ (marker, "0");

    // The old processor goes too, after what refers to it. The new one starts at 0 dB, so the 5.5
    // read after the click can have come only from the file.
    window.reset();
    manager.reset();
    processor = std::make_unique<PluginProcessor>();
    EXPECT_FLOAT_EQ (valueOf (*processor, ControlIds::eq1Gain), 0.0f);
    openBrowser ("Sub");
    clickRow ("Sub/Round Trip.K580Preset");
    EXPECT_FLOAT_EQ (valueOf (*processor, ControlIds::eq1Gain), 5.5f);
    EXPECT_FLOAT_EQ (valueOf (*processor, ControlIds::mainOut), -3.0f);
    EXPECT_EQ (storedName (*processor), "Sub\\Round Trip");
    EXPECT_TRUE (manager->isBrowserOpen());   // a single click leaves it open
    EXPECT_TRUE (warnings.empty());
}

// Three kinds of unusable file meet the same refusal: bytes that are no state blob, a blob whose
// root has a foreign type, and a file one byte longer than 1 MiB. The whole state is compared, so
// a load that stopped halfway would be noticed.
TEST_F (PresetFileOps, AFileThatIsNoPresetChangesNothing)
{
    put ("Garbage.K580Preset", juce::MemoryBlock ("not a preset", 12));
    juce::ValueTree foreign ("OTHER");
    put ("Foreign.K580Preset", StateBlob::write (foreign));
    // 1024 * 1024 + 1 gives 1048577 bytes, filled with zeros.
    juce::MemoryBlock huge (1024 * 1024 + 1, true);
    put ("Huge.K580Preset", huge);
    put ("Good.K580Preset");
    openBrowser();

    clickRow ("Good.K580Preset");
    // The gain and the version value are moved away from what Good holds, so that neither a reset
    // nor a reload of Good could pass for an unchanged state.
    setValue (*processor, ControlIds::eq1Gain, 4.0f);
    processor->setExtraValue (7, ExtraKeys::version, extraType);
    const auto before = stateOf (*processor);

    for (const auto* name : { "Garbage.K580Preset", "Foreign.K580Preset", "Huge.K580Preset" })
    {
        SCOPED_TRACE (name);
        warnings.clear();
        clickRow (name);
        ASSERT_EQ (warnings.size(), 1u);
        EXPECT_EQ (warnings[0], (Warning { "Load Preset", "Couldn't read the preset file." }));
        EXPECT_EQ (stateOf (*processor), before);
        EXPECT_EQ (manager->getNameButton().getButtonText(), "Good");
    }
}

// Needs a file system that tells upper from lower case, because "preset" and "Preset" lie side by
// side as two files.
TEST_F (PresetFileOps, RenameNeverReplacesAnotherPreset)
{
    put ("Sub/preset.K580Preset");
    // Other bytes than its neighbour's, so that the last check can tell whether this file was
    // replaced.
    put ("Sub/Preset.K580Preset", juce::MemoryBlock ("other bytes", 11));
    put ("Sub/Lead.K580Preset");
    put ("Sub/Pad.K580Preset");
    put ("Sub/Default.K580Preset");
    openBrowser ("Sub");

    struct Case { const char* from; const char* typed; const char* after; const char* warning; };
    // The rows build on each other: the third turns Lead into LEAD and the fourth starts from
    // that. A change of case alone is allowed when it is the same file, but "preset" to "Preset"
    // is refused as that name belongs to a different one. A name with nothing usable left changes
    // nothing and, unlike in Save As, brings no warning.
    const Case cases[] = {
        { "preset", "Preset",  "preset", "A file with that name already exists." },   // another file on Linux
        { "Lead",   "Pad",     "Lead",   "A file with that name already exists." },
        { "Lead",   "LEAD",    "LEAD",   nullptr },                                   // the same file, other case
        { "LEAD",   "LEAD",    "LEAD",   nullptr },
        { "Pad",    "default", "Pad",    "The name Default is kept for the Default Preset." },
        { "Pad",    " ~..",    "Pad",    nullptr },                                   // nothing usable typed
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " -> " + c.typed);
        warnings.clear();
        const auto before = snapshot();
        clickRow (juce::String ("Sub/") + c.from + ".K580Preset");
        window->click (manager->getRenameButton());
        EXPECT_EQ (manager->getRenamePanel().editor.getText(), c.from);
        type (manager->getRenamePanel(), c.typed);
        // The panel closes whatever the outcome, refused names included.
        EXPECT_FALSE (manager->getRenamePanel().isVisible());

        // The after column names the file that must exist once the row is done: the old name after
        // a refusal, the new one after a rename.
        EXPECT_TRUE (presetRoot().getChildFile (juce::String ("Sub/") + c.after + ".K580Preset").existsAsFile());
        if (c.warning != nullptr)
        {
            EXPECT_EQ (changesSince (before), juce::StringArray());
            ASSERT_EQ (warnings.size(), 1u);
            EXPECT_EQ (warnings[0].message, c.warning);
            EXPECT_EQ (warnings[0].title, "Rename Preset");
        }
        else
        {
            EXPECT_TRUE (warnings.empty());
        }
    }

    EXPECT_EQ (presetRoot().getChildFile ("Sub/Preset.K580Preset").loadFileAsString(), "other bytes");
    EXPECT_EQ (rowOf ("Sub/LEAD.K580Preset") >= 0, true);

    // The Default preset is not renamed, in any folder.
    clickRow ("Sub/Default.K580Preset");
    window->click (manager->getRenameButton());
    EXPECT_TRUE (manager->getRenameRefusalPanel().isVisible());
    EXPECT_TRUE (manager->getRenameRefusalPanel().isMessageOnly());
    EXPECT_EQ (manager->getRenameRefusalPanel().getMessage(), "Cannot rename the Default Preset!");
    EXPECT_FALSE (manager->getRenamePanel().isVisible());
    window->click (manager->getRenameRefusalPanel().confirmButton);
    EXPECT_FALSE (manager->getRenameRefusalPanel().isVisible());
}

// A rename has to carry along what refers to the file by its path: the current preset's stored
// name, the text on the name button, the favourite star and the selected row. A preset that isn't
// current must leave the stored name as it is.
TEST_F (PresetFileOps, RenameCarriesTheCurrentNameAndTheStar)
{
    put ("Sub/Lead.K580Preset");
    put ("Sub/Other.K580Preset");
    openBrowser ("Sub");

    clickRow ("Sub/Lead.K580Preset");
    const auto oldPath = presetRoot().getChildFile ("Sub/Lead.K580Preset").getFullPathName();
    manager->getListModel().addFavourite (oldPath);

    // Renaming another preset leaves the current one alone.
    clickRow ("Sub/Other.K580Preset");
    // The click has just made Other the current preset. Putting Lead's name back gives the case
    // wanted here, a selected row that isn't the current preset.
    processor->setExtraValue ("Sub\\Lead", ExtraKeys::presetName, extraType);
    window->click (manager->getRenameButton());
    type (manager->getRenamePanel(), "Other Renamed");
    EXPECT_EQ (storedName (*processor), "Sub\\Lead");

    clickRow ("Sub/Lead.K580Preset");
    window->click (manager->getRenameButton());
    type (manager->getRenamePanel(), "Lead 2");
    const auto newPath = presetRoot().getChildFile ("Sub/Lead 2.K580Preset").getFullPathName();
    EXPECT_EQ (storedName (*processor), "Sub\\Lead 2");
    EXPECT_EQ (manager->getNameButton().getButtonText(), "Lead 2");
    EXPECT_FALSE (manager->getListModel().isFavourite (oldPath));
    EXPECT_TRUE (manager->getListModel().isFavourite (newPath));
    EXPECT_EQ (manager->getList().getSelectedRow(), rowOf ("Sub/Lead 2.K580Preset"));

    // The star is in the store under the new path.
    juce::PropertiesFile::Options options;
    // A second reader on the same file shows what has reached the disk, not what the manager holds
    // in memory. The value equals the new path alone, so the old entry is gone.
    juce::PropertiesFile store (storeFile(), options);
    EXPECT_EQ (store.getValue ("favoritePresets"), newPath);
}

// Free numbers, typed path parts, hidden contents and the root itself are the edge cases here.
// With no row selected, Rename and Delete act on the selected folder.
TEST_F (PresetFileOps, FoldersAreCreatedRenamedAndDeletedInsideTheRoot)
{
    ASSERT_TRUE (presetRoot().getChildFile ("Bank/New Folder").createDirectory().wasOk());
    ASSERT_TRUE (presetRoot().getChildFile ("Bank/New Folder (2)").createDirectory().wasOk());
    ASSERT_TRUE (presetRoot().getChildFile ("Taken").createDirectory().wasOk());
    openBrowser ("Bank");

    window->click (manager->getNewFolderButton());
    // "New Folder" and "New Folder (2)" are taken, so the next free number is 3. The rename panel
    // opens by itself on the new folder, and confirming it with the name unchanged would keep "New
    // Folder (3)".
    const auto created = presetRoot().getChildFile ("Bank/New Folder (3)");
    EXPECT_TRUE (created.isDirectory());
    EXPECT_TRUE (manager->getRenamePanel().isVisible());
    EXPECT_EQ (manager->getRenamePanel().editor.getText(), "New Folder (3)");
    type (manager->getRenamePanel(), "Drums");
    EXPECT_TRUE (presetRoot().getChildFile ("Bank/Drums").isDirectory());
    EXPECT_FALSE (created.exists());

    // Renaming onto another folder is refused.
    manager->folderSelected (presetRoot().getChildFile ("Bank"));
    window->click (manager->getRenameButton());
    // The path part is stripped from the typed text, which leaves "Taken", a folder next to Bank.
    // So the name clashes within the root, and the text can't point to a place one level up.
    type (manager->getRenamePanel(), "../Taken");
    ASSERT_EQ (warnings.size(), 1u);
    EXPECT_EQ (warnings[0], (Warning { "Rename Folder", "A folder with that name already exists." }));
    EXPECT_TRUE (presetRoot().getChildFile ("Bank/Drums").isDirectory());

    // A folder holding only a hidden file is not empty; it goes to the trash whole.
    put ("Bank/Drums/.hidden");
    manager->folderSelected (presetRoot().getChildFile ("Bank/Drums"));
    window->click (manager->getDeleteButton());
    EXPECT_EQ (manager->getDeletePanel().getMessage(), "Delete folder 'Drums'?" + notEmptyTail);
    window->click (manager->getDeletePanel().confirmButton);
    EXPECT_FALSE (presetRoot().getChildFile ("Bank/Drums").exists());
    EXPECT_EQ (inTrash ("Drums"), "folder");
    EXPECT_TRUE (trashFolder().getChildFile ("files/Drums/.hidden").existsAsFile());

    // At the root, Rename and Delete with no row do nothing.
    manager->folderSelected (presetRoot());
    window->click (manager->getRenameButton());
    window->click (manager->getDeleteButton());
    EXPECT_FALSE (manager->getRenamePanel().isVisible());
    EXPECT_FALSE (manager->getDeletePanel().isVisible());
    EXPECT_TRUE (presetRoot().isDirectory());
}

// A question keeps the file it was opened for, whatever row is clicked before the answer. Once its
// panel is closed, the question is gone and no later key or click can answer it.
TEST_F (PresetFileOps, QuestionsActOnWhatTheyNamed)
{
    put ("A.K580Preset");
    put ("B.K580Preset");
    put ("C.K580Preset");
    openBrowser();

    // Delete 'A' asked, then another row clicked: confirming deletes A, not B.
    clickRow ("A.K580Preset");
    window->click (manager->getDeleteButton());
    EXPECT_EQ (manager->getDeletePanel().getMessage(), "Delete preset 'A'?");
    clickRow ("B.K580Preset");
    window->click (manager->getDeletePanel().confirmButton);
    EXPECT_FALSE (presetRoot().getChildFile ("A.K580Preset").exists());
    EXPECT_TRUE (presetRoot().getChildFile ("B.K580Preset").existsAsFile());
    EXPECT_EQ (inTrash ("A.K580Preset"), "file");

    // Rename panel opened for B, C clicked meanwhile: B is renamed.
    clickRow ("B.K580Preset");
    window->click (manager->getRenameButton());
    clickRow ("C.K580Preset");
    type (manager->getRenamePanel(), "B2");
    EXPECT_TRUE (presetRoot().getChildFile ("B2.K580Preset").existsAsFile());
    EXPECT_TRUE (presetRoot().getChildFile ("C.K580Preset").existsAsFile());

    // An overwrite question that was closed away is gone: a later Ctrl+S writes nothing.
    manager->getList().deselectAllRows();
    // With no row selected this leads through the name panel, and typing the existing name C
    // raises the question about overwriting it.
    window->click (manager->getSaveButton());
    type (manager->getSaveAsPanel(), "C");
    EXPECT_TRUE (manager->getOverwritePanel().isVisible());
    window->click (manager->getCloseButton());
    EXPECT_FALSE (manager->getOverwritePanel().isVisible());
    const auto before = snapshot();
    // A new gain, so that a write to C would change its bytes and show up in the comparison. The
    // focus is set next so that the key press reaches the manager.
    setValue (*processor, ControlIds::eq1Gain, 9.0f);
    manager->grabKeyboardFocus();
    window->key (juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_TRUE (changesSince (before).isEmpty());

    // The "Pick a preset" notice's button dismisses it and never saves a row clicked meanwhile.
    window->click (manager->getNameButton());
    manager->getList().deselectAllRows();
    // With neither a selected row nor a current name, Save has nothing to suggest and shows the
    // notice in place of the name panel.
    processor->setExtraValue ("", ExtraKeys::presetName, extraType);
    window->click (manager->getSaveButton());
    EXPECT_EQ (manager->getOverwritePanel().getMessage(), "Pick a preset to save!");
    EXPECT_TRUE (manager->getOverwritePanel().isMessageOnly());
    clickRow ("C.K580Preset");
    window->click (manager->getOverwritePanel().confirmButton);
    EXPECT_FALSE (manager->getOverwritePanel().isVisible());
    // Still measured against the snapshot taken before the key press, so this covers the key press
    // and the dismissed notice together.
    EXPECT_EQ (changesSince (before), juce::StringArray());
    EXPECT_TRUE (warnings.empty());
}

// Crosses three open panels with four interruptions, 12 runs in all, and each run must hide the
// panel and change no file.
TEST_F (PresetFileOps, AnyLoadFolderOrOtherPanelDropsAnOpenQuestion)
{
    put ("Sub/A.K580Preset");
    setValue (*processor, ControlIds::eq1Gain, 6.0f);
    put ("Sub/B.K580Preset", stateOf (*processor));
    setValue (*processor, ControlIds::eq1Gain, 0.0f);

    struct Opener { const char* name; std::function<MPresetManager::WarningInlinePanel*()> open; };
    struct Interrupter { const char* name; std::function<void()> act; };

    // The lambdas capture by reference and look at manager and window when they are called, so the
    // tables can be built before openBrowser() creates either. The notice comes from renaming
    // Default, hence the change to the root first.
    const Opener openers[] = {
        { "overwrite", [&] { clickRow ("Sub/A.K580Preset"); window->click (manager->getSaveButton()); return &manager->getOverwritePanel(); } },
        { "delete",    [&] { clickRow ("Sub/A.K580Preset"); window->click (manager->getDeleteButton()); return &manager->getDeletePanel(); } },
        { "notice",    [&] { EXPECT_TRUE (browsertest::chooseFolder (*manager, presetRoot()));
                             clickRow ("Default.K580Preset"); window->click (manager->getRenameButton());
                             return &manager->getRenameRefusalPanel(); } },
    };
    const Interrupter interrupters[] = {
        { "next preset",   [&] { window->click (manager->getNextButton()); } },
        { "other folder",  [&] { EXPECT_TRUE (browsertest::chooseFolder (*manager, presetRoot())); } },
        { "other panel",   [&] { window->click (manager->getSaveAsButton()); } },
        { "direct load",   [&] { manager->loadPreset (presetRoot().getChildFile ("Sub/B.K580Preset")); } },
    };

    openBrowser ("Sub");
    const auto before = snapshot();

    for (const auto& o : openers)
        for (const auto& i : interrupters)
        {
            SCOPED_TRACE (juce::String (o.name) + " then " + i.name);
            // Each run starts from Sub, because the one before may have ended in the root.
            ASSERT_TRUE (browsertest::chooseFolder (*manager, presetRoot().getChildFile ("Sub")));
            auto* panel = o.open();
            ASSERT_TRUE (panel->isVisible());
            i.act();
            EXPECT_FALSE (panel->isVisible());

            // Where its button was, a click now acts on nothing (unless the other panel lies there).
            if (! manager->isAnyInlinePanelVisible())
                window->click (panel->confirmButton);
            EXPECT_EQ (changesSince (before), juce::StringArray());
            // The interruption by another panel leaves Save As open. It is hidden by hand so that
            // it doesn't cover the list in the next run.
            manager->getSaveAsPanel().setVisible (false);
        }

    EXPECT_TRUE (warnings.empty());
}

// Loading through the link works, while saving, renaming, deleting and creating folders are
// refused, each with a warning naming what was to be changed. The methods are called directly, so
// the refusals can't depend on a button being hidden or disabled.
TEST_F (PresetFileOps, AFolderLinkOutOfTheRootIsReadButNeverWritten)
{
    // Outside the preset root but still below the documents folder, so the snapshot covers it and
    // a write that slipped through the link would be seen.
    const auto elsewhere = documents.getChildFile ("Elsewhere");
    writeFile (elsewhere.getChildFile ("X.K580Preset"), preset);
    const auto ext = presetRoot().getChildFile ("Ext");
    ASSERT_TRUE (presetRoot().createDirectory().wasOk());
    ASSERT_TRUE (elsewhere.createSymbolicLink (ext, false));
    const auto x = ext.getChildFile ("X.K580Preset");

    openBrowser();
    const auto before = snapshot();
    auto& m = *manager;
    // Folder and row are set again before each step on X, so that no step relies on the selection
    // the previous one left.
    auto selectX = [&]
    {
        m.folderSelected (ext);
        m.getList().selectRow (m.getListModel().getRowForPath (x.getFullPathName()));
    };

    // Its presets load.
    m.folderSelected (ext);
    ASSERT_GE (m.getListModel().getRowForPath (x.getFullPathName()), 0);
    m.loadPreset (x);
    EXPECT_FLOAT_EQ (processor->getValueTreeState().getRawParameterValue (ControlIds::eq1Gain)->load(), 2.0f);

    m.saveAsNewPreset ("New");
    selectX();
    // Asking and confirming are called as a pair but give one warning between them, so the seven
    // actions from here and above match the seven entries of the expected list in order.
    m.saveClicked();
    m.confirmOverwrite();
    selectX();
    m.renameClicked();
    m.renameSelected ("Y");
    selectX();
    m.deleteClicked();
    m.deleteSelected();
    m.folderSelected (ext);
    m.createNewFolder();
    m.folderSelected (ext);
    m.startRename();
    m.renameSelected ("Z");
    m.folderSelected (ext);
    m.deleteClicked();
    m.deleteSelected();

    EXPECT_EQ (changesSince (before), juce::StringArray());
    const juce::String outside = " lies outside the preset folder and was left as it is.";
    EXPECT_EQ (warnings, (std::vector<Warning> {
        { "Save Preset", "'Ext'" + outside },
        { "Error whilst saving", "'X'" + outside },
        { "Rename Preset", "'X'" + outside },
        { "Delete Preset", "'X'" + outside },
        { "New Folder", "'Ext'" + outside },
        { "Rename Folder", "'Ext'" + outside },
        { "Delete Folder", "'Ext'" + outside } }));
    // The link itself counts as well: it must be neither removed nor replaced by a real folder.
    EXPECT_TRUE (ext.isSymbolicLink());
}

// Runs only in the two child processes that TwoProcessesSavingOneNameKeepBoth starts.
TEST (PresetFileOpsChild, DISABLED_SavesOneNewPresetOnTheSignal)
{
    const auto* folder = std::getenv ("K580_RACE_FOLDER");
    const auto* gain = std::getenv ("K580_RACE_GAIN");
    ASSERT_NE (folder, nullptr);
    ASSERT_NE (gain, nullptr);
    const juce::File base (folder);
    SpecialFolders::setDocumentsFolderOverride (base.getChildFile ("documents"));
    SpecialFolders::setConfigFolderOverride (base.getChildFile ("config"));
    SpecialFolders::setTrashFolderOverride (base.getChildFile ("Trash"));

    {
        // Processor and manager live in an inner block, so they are gone before the folder
        // overrides are taken back below.
        PluginProcessor p;
        auto* parameter = p.getValueTreeState().getParameter (ControlIds::eq1Gain);
        // The host call takes a value from 0 to 1, so the gain in dB, "1" or "3", is converted
        // through the parameter's own range.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) std::atof (gain)));
        MPresetManager m (p);
        std::vector<Warning> seen;
        m.showWarning = [&] (const juce::String& t, const juce::String& msg) { seen.push_back ({ t, msg }); };
        m.folderSelected (PresetPaths::getPresetRoot());

        // Everything slow is done before this file appears. After the signal only the save is
        // left, so that the two children reach it at nearly the same moment.
        ASSERT_TRUE (base.getChildFile (juce::String ("ready-") + gain).create().wasOk());
        while (! base.getChildFile ("go").exists())
            juce::Thread::sleep (1);

        m.saveAsNewPreset ("Same");
        EXPECT_TRUE (seen.empty());
    }

    SpecialFolders::setDocumentsFolderOverride ({});
    SpecialFolders::setConfigFolderOverride ({});
    SpecialFolders::setTrashFolderOverride ({});
}

// If looking for a free name and creating the file were two separate steps, both processes could
// pick "Same" and one preset would be lost. The two gains, 1 and 3 dB, show afterwards that both
// saves survived.
TEST_F (PresetFileOps, TwoProcessesSavingOneNameKeepBoth)
{
    const auto base = userFolder.getChildFile ("race");
    const auto root = base.getChildFile ("documents/Veltronic/K580 Morvid/Presets");
    writeFile (root.getChildFile ("Default.K580Preset"), preset);

    // How the two processes overlap differs from run to run, so one round that passes says little.
    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE (round);
        // The pattern also matches "Same (2)". Files left from the last round would push the new
        // ones to higher numbers.
        for (const auto& f : root.findChildFiles (juce::File::findFiles, false, "Same*"))
            f.deleteFile();
        // A leftover "go" would release the children before both are ready, and old ready files
        // would end the wait below too early.
        for (const auto* name : { "go", "ready-1", "ready-3" })
            base.getChildFile (name).deleteFile();

        ::setenv ("K580_RACE_FOLDER", base.getFullPathName().toRawUTF8(), 1);
        juce::OwnedArray<juce::ChildProcess> children;
        for (const auto* gain : { "1", "3" })
        {
            ::setenv ("K580_RACE_GAIN", gain, 1);
            // The child gets its environment when it starts, so changing the gain variable for the
            // next one doesn't reach it. The flags are 0 as no output is read from these children.
            auto* child = children.add (new juce::ChildProcess());
            ASSERT_TRUE (child->start (childtests::command ("PresetFileOpsChild.DISABLED_SavesOneNewPresetOnTheSignal"), 0));
        }
        ::unsetenv ("K580_RACE_FOLDER");
        ::unsetenv ("K580_RACE_GAIN");

        // Waits for both ready files, 20000 sleeps of 1 ms or roughly 20 seconds at least. The
        // signal is given even if the wait runs out, so that a child still waiting can finish.
        for (int wait = 0; wait < 20000 && ! (base.getChildFile ("ready-1").exists() && base.getChildFile ("ready-3").exists()); ++wait)
            juce::Thread::sleep (1);
        ASSERT_TRUE (base.getChildFile ("go").create().wasOk());

        for (auto* child : children)
        {
            EXPECT_TRUE (child->waitForProcessToFinish (60000));
            EXPECT_EQ (child->getExitCode(), 0u);
        }

        // Both presets are there, each under a name of its own.
        std::multiset<float> gains;
        // Which process gets which name is left open, so the gains are compared without regard to
        // order.
        for (const auto* name : { "Same.K580Preset", "Same (2).K580Preset" })
            gains.insert (gainStoredIn (root.getChildFile (name)));
        EXPECT_EQ (gains, (std::multiset<float> { 1.0f, 3.0f }));
        // Default and the two new presets make 3. A temporary file left behind by a save would
        // make it 4.
        EXPECT_EQ (root.findChildFiles (juce::File::findFiles, false, "*").size(), 3);
    }
}

// The overwrite must go through to the file the link points to. Putting a new file in place of the
// alias would turn the link into a separate copy and leave Real with its old 2 dB.
TEST_F (PresetFileOps, OverwritingAPresetThatIsALinkKeepsTheLink)
{
    const auto real = put ("Sub/Real.K580Preset");
    const auto alias = presetRoot().getChildFile ("Sub/Alias.K580Preset");
    ASSERT_TRUE (real.createSymbolicLink (alias, false));

    openBrowser ("Sub");
    setValue (*processor, ControlIds::eq1Gain, 5.0f);
    clickRow ("Sub/Alias.K580Preset");
    // Set again because the click has loaded 2 dB from the file.
    setValue (*processor, ControlIds::eq1Gain, 5.0f);
    window->click (manager->getSaveButton());
    EXPECT_EQ (manager->getOverwritePanel().getMessage(), "Overwrite the preset 'Alias'?");
    window->click (manager->getOverwritePanel().confirmButton);

    EXPECT_TRUE (alias.isSymbolicLink());
    EXPECT_FLOAT_EQ (gainStoredIn (real), 5.0f);
    EXPECT_TRUE (warnings.empty());
}

// The name is protected in any folder and in lower case too. The panel is a plain message, so its
// button just closes it.
TEST_F (PresetFileOps, DefaultIsNeverDeleted)
{
    put ("Sub/default.K580Preset");
    openBrowser();

    for (const auto* path : { "Default.K580Preset", "Sub/default.K580Preset" })
    {
        SCOPED_TRACE (path);
        manager->folderSelected (presetRoot().getChildFile (path).getParentDirectory());
        clickRow (path);
        window->click (manager->getDeleteButton());
        EXPECT_TRUE (manager->getDeletePanel().isMessageOnly());
        EXPECT_EQ (manager->getDeletePanel().getMessage(), "Cannot delete the Default Preset!");
        window->click (manager->getDeletePanel().confirmButton);
        EXPECT_FALSE (manager->getDeletePanel().isVisible());
        EXPECT_TRUE (presetRoot().getChildFile (path).existsAsFile());
    }
}

//==============================================================================
// Faults from outside: the disk, the permissions, the trash.

TEST_F (PresetFileOps, AFullDiskKeepsTheOldBytesAndTheMarker)
{
    const auto pad = put ("Pad.K580Preset");
    openBrowser();
    clickRow ("Pad.K580Preset");
    setValue (*processor, ControlIds::eq1Gain, 8.0f);
    processor->redDotShown = true;
    // This name differs from both the file Pad and the text on the button, so a failed save that
    // still updated the name would be noticed.
    processor->setExtraValue ("Elsewhere", ExtraKeys::presetName, extraType);
    const auto before = snapshot();

    {
        // The limit lasts until the end of this block and covers an overwrite and a new preset.
        // The checks after it run with normal writing again.
        const ScopedFileSizeLimit fullDisk;
        window->click (manager->getSaveButton());
        window->click (manager->getOverwritePanel().confirmButton);
        EXPECT_TRUE (manager->isBrowserOpen());   // a failed save leaves the browser as it was
        manager->getList().deselectAllRows();
        window->click (manager->getSaveAsButton());
        type (manager->getSaveAsPanel(), "Brand New");
    }

    // Neither a shortened Pad nor a partial or temporary file may remain.
    EXPECT_EQ (changesSince (before), juce::StringArray());
    EXPECT_EQ (warnings, (std::vector<Warning> { { "Error whilst saving", "Couldn't overwrite the selected preset!" },
                                                 { "Save Preset", "Couldn't write the preset file." } }));
    // Nothing claims the failed files: the marker stays and the name is the one from before.
    EXPECT_TRUE (processor->redDotShown);
    EXPECT_EQ (storedName (*processor), "Elsewhere");
    // The button still shows Pad from the click that loaded it, as setting the extra value
    // directly doesn't change its text.
    EXPECT_EQ (manager->getNameButton().getButtonText(), "Pad");
}

// The folder stays writable, so putting a new file in the old one's place would succeed in spite
// of the 0444 mode. Root can write to such a file as well, and this test has no skip for root, so
// the refusal can't rest on a failing write.
TEST_F (PresetFileOps, ReadOnlyPresetIsNotReplaced)
{
    const auto pad = put ("Pad.K580Preset");
    ::chmod (pad.getFullPathName().toRawUTF8(), 0444);
    openBrowser();
    clickRow ("Pad.K580Preset");
    setValue (*processor, ControlIds::eq1Gain, 8.0f);
    const auto before = snapshot();

    manager->grabKeyboardFocus();
    // The key press alone, with no panel answered, already brings the refusal.
    window->key (juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 0));

    EXPECT_EQ (changesSince (before), juce::StringArray());
    EXPECT_EQ (warnings, (std::vector<Warning> { { "Error whilst saving", "The preset 'Pad' is read-only and was not overwritten." } }));
}

// The folder is replaced by a file of the same name while the browser has it open. Saving and
// creating a folder must both notice this when they act, and leave that file alone.
TEST_F (PresetFileOps, APathComponentThatIsAFileIsNoFolder)
{
    ASSERT_TRUE (presetRoot().getChildFile ("Sub").createDirectory().wasOk());
    openBrowser ("Sub");
    presetRoot().getChildFile ("Sub").deleteRecursively();
    writeFile (presetRoot().getChildFile ("Sub"), juce::MemoryBlock ("a file", 6));
    const auto before = snapshot();

    window->click (manager->getSaveAsButton());
    type (manager->getSaveAsPanel(), "X");
    // The failed save has left the browser open, so the first click closes it and the second opens
    // it again.
    window->click (manager->getNameButton());
    window->click (manager->getNameButton());
    manager->folderSelected (presetRoot().getChildFile ("Sub"));
    window->click (manager->getNewFolderButton());

    EXPECT_EQ (changesSince (before), juce::StringArray());
    EXPECT_EQ (warnings, (std::vector<Warning> { { "Save Preset", "Destination folder is invalid." },
                                                 { "New Folder", "Could not create the folder." } }));
}

TEST_F (PresetFileOps, NoTrashMeansNothingIsDeletedWithoutASecondAnswer)
{
    put ("Sub/A.K580Preset");
    openBrowser ("Sub");

    // The trash's parent is a file, so no trash folder can be made.
    writeFile (trashFolder().getParentDirectory(), juce::MemoryBlock ("file", 4));
    // Taken after the trash was made unusable, so that the preparation doesn't count as a change.
    const auto before = snapshot();

    clickRow ("Sub/A.K580Preset");
    window->click (manager->getDeleteButton());
    // The answer to the first question is a request to use the trash. When that fails, the same
    // panel shows a second question, and nothing is removed until that one is confirmed too.
    window->click (manager->getDeletePanel().confirmButton);
    EXPECT_EQ (manager->getDeletePanel().getMessage(), "Cannot move 'A' to the trash. Delete it permanently?");
    window->click (manager->getDeletePanel().cancelButton);
    EXPECT_FALSE (manager->getDeletePanel().isVisible());

    // The second question for a folder, left open while another folder is chosen: dropped.
    manager->folderSelected (presetRoot().getChildFile ("Sub"));
    window->click (manager->getDeleteButton());
    EXPECT_EQ (manager->getDeletePanel().getMessage(), "Delete folder 'Sub'?" + notEmptyTail);
    window->click (manager->getDeletePanel().confirmButton);
    EXPECT_EQ (manager->getDeletePanel().getMessage(), "Cannot move 'Sub' to the trash. Delete it permanently?");
    ASSERT_TRUE (browsertest::chooseFolder (*manager, presetRoot()));
    EXPECT_FALSE (manager->getDeletePanel().isVisible());
    // The panel is hidden by now, so a click where its button was must not delete Sub.
    window->click (manager->getDeletePanel().confirmButton);

    EXPECT_EQ (changesSince (before), juce::StringArray());
    EXPECT_TRUE (warnings.empty());

    // Agreed to: the preset goes for good, and nothing else does.
    ASSERT_TRUE (browsertest::chooseFolder (*manager, presetRoot().getChildFile ("Sub")));
    clickRow ("Sub/A.K580Preset");
    window->click (manager->getDeleteButton());
    // Two clicks on the same button answer two questions: the first agrees to the trash, the
    // second to deleting for good.
    window->click (manager->getDeletePanel().confirmButton);
    window->click (manager->getDeletePanel().confirmButton);
    EXPECT_EQ (changesSince (before), juce::StringArray { "-" + presetsPrefix + "Sub/A.K580Preset" });
    EXPECT_TRUE (warnings.empty());
}

// A file can't be moved to another file system by a simple rename, so the preset goes to a trash
// folder at the top of its own volume. The user's normal trash must stay without it.
TEST_F (PresetFileOps, APresetOnAnotherFileSystemGoesToThatFileSystemsTrash)
{
    const auto volume = presetRoot().getChildFile ("Volume");
    // Mounted inside the preset root, so the browser sees an ordinary folder and the snapshot
    // covers the trash made in it. Where mounting isn't possible, the test is skipped.
    const ScopedTmpfs mounted (volume, "1m");
    if (! mounted.ok())
        GTEST_SKIP() << "no second file system can be mounted here";

    put ("Volume/B.K580Preset");
    openBrowser ("Volume");
    const auto before = snapshot();

    clickRow ("Volume/B.K580Preset");
    window->click (manager->getDeleteButton());
    window->click (manager->getDeletePanel().confirmButton);

    // The folder name ends in the user's numeric id: for id 1000 it is "Volume/.Trash-1000".
    const auto trash = presetsPrefix + "Volume/.Trash-" + juce::String ((int) ::geteuid());
    EXPECT_FALSE (manager->getDeletePanel().isVisible());
    EXPECT_TRUE (warnings.empty());
    EXPECT_EQ (changesSince (before), (juce::StringArray { "+" + trash, "+" + trash + "/files", "+" + trash + "/files/B.K580Preset",
                                                           "+" + trash + "/info", "+" + trash + "/info/B.K580Preset.trashinfo",
                                                           "-" + presetsPrefix + "Volume/B.K580Preset" }));
    // The recorded path is relative to the top of the volume, so it has no "Volume/" in front. The
    // line breaks on both sides make sure that the whole line is compared.
    EXPECT_TRUE (documents.getChildFile (trash + "/info/B.K580Preset.trashinfo").loadFileAsString().contains ("\nPath=B.K580Preset\n"));
    EXPECT_EQ (inTrash ("B.K580Preset"), "none");
}

// Runs as a child of the test below, which sets the permissions first. The manager is used without
// a window, and the actions run in the order of the expected warnings.
TEST (PresetFileOpsChild, DISABLED_ReadOnlyFolderRefusesEveryChange)
{
    const auto* folder = std::getenv ("K580_READONLY_BROWSER");
    ASSERT_NE (folder, nullptr);
    const juce::File base (folder);
    SpecialFolders::setDocumentsFolderOverride (base.getChildFile ("documents"));
    SpecialFolders::setConfigFolderOverride (base.getChildFile ("config"));
    SpecialFolders::setTrashFolderOverride (base.getChildFile ("Trash"));
    const auto sub = base.getChildFile ("documents/Veltronic/K580 Morvid/Presets/Sub");

    {
        PluginProcessor p;
        MPresetManager m (p);
        std::vector<Warning> seen;
        m.showWarning = [&] (const juce::String& t, const juce::String& msg) { seen.push_back ({ t, msg }); };
        m.folderSelected (sub);
        auto& model = m.getListModel();
        m.getList().selectRow (model.getRowForPath (sub.getChildFile ("A.K580Preset").getFullPathName()));

        m.saveClicked();
        m.confirmOverwrite();
        // A is selected again before each action on it, so that the outcome of the step before
        // can't decide which item is meant.
        m.getList().selectRow (model.getRowForPath (sub.getChildFile ("A.K580Preset").getFullPathName()));
        m.renameClicked();
        m.renameSelected ("B");
        m.getList().selectRow (model.getRowForPath (sub.getChildFile ("A.K580Preset").getFullPathName()));
        m.deleteClicked();
        m.deleteSelected();
        // Without a row, the next calls are about the folder: a new preset in Sub, a new folder,
        // and renaming Sub itself.
        m.getList().deselectAllRows();
        m.folderSelected (sub);
        m.saveAsNewPreset ("New");
        m.createNewFolder();
        m.folderSelected (sub);
        m.startRename();
        m.renameSelected ("Renamed");

        // The trash can be used here and it is the preset's own folder that refuses the removal.
        // So the answer is a warning, and not the question about deleting permanently that an
        // unusable trash brings.
        EXPECT_EQ (seen, (std::vector<Warning> {
            { "Error whilst saving", "The preset 'A' is read-only and was not overwritten." },
            { "Rename Preset", "Could not rename preset." },
            { "Delete Preset", "Could not move the preset to the trash. Nothing was deleted." },
            { "Save Preset", "Couldn't write the preset file." },
            { "New Folder", "Could not create the folder." },
            { "Rename Folder", "Could not rename folder." } }));
    }

    SpecialFolders::setDocumentsFolderOverride ({});
    SpecialFolders::setConfigFolderOverride ({});
    SpecialFolders::setTrashFolderOverride ({});
}

// Root may write in spite of the mode bits, so under root the child is started through setpriv
// with another user id. Any other user runs it directly.
TEST_F (PresetFileOps, ReadOnlyFolderAsAnUnprivilegedUser)
{
    const juce::File setpriv ("/usr/bin/setpriv");
    if (::geteuid() == 0 && ! setpriv.existsAsFile())
        GTEST_SKIP() << "root cannot be refused a write and setpriv is missing";

    // One folder for the child: documents, configuration and trash, owned by the unprivileged user.
    const auto base = userFolder.getChildFile ("child");
    const auto presets = base.getChildFile ("documents/Veltronic/K580 Morvid/Presets");
    writeFile (presets.getChildFile ("Default.K580Preset"), preset);
    writeFile (presets.getChildFile ("Sub/A.K580Preset"), preset);
    base.getChildFile ("config").createDirectory();
    base.getChildFile ("Trash").createDirectory();

    // Works like snapshot() but for a given folder. Folders are entered with an empty block, so
    // one that is added or removed shows up too. Permissions aren't recorded.
    auto snapshotOf = [] (const juce::File& folder)
    {
        std::map<juce::String, juce::MemoryBlock> files;
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
        {
            juce::MemoryBlock bytes;
            if (! f.isDirectory())
                f.loadFileAsData (bytes);
            files[f.getRelativePathFrom (folder)] = bytes;
        }
        return files;
    };

    const auto before = snapshotOf (presets);

    // The child runs under the id used here, the same one that is passed to setpriv below, and has
    // to be able to reach and write its configuration and trash folders.
    if (::geteuid() == 0)
    {
        ::chown (userFolder.getFullPathName().toRawUTF8(), 65534, 65534);
        ::chown (base.getFullPathName().toRawUTF8(), 65534, 65534);
        for (const auto& f : base.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
            ::chown (f.getFullPathName().toRawUTF8(), 65534, 65534);
    }

    ::chmod (presets.getChildFile ("Sub/A.K580Preset").getFullPathName().toRawUTF8(), 0444);
    ::chmod (presets.getChildFile ("Sub").getFullPathName().toRawUTF8(), 0555);
    ::chmod (presets.getFullPathName().toRawUTF8(), 0555);

    ::setenv ("K580_READONLY_BROWSER", base.getFullPathName().toRawUTF8(), 1);
    juce::StringArray command;
    if (::geteuid() == 0)
        command.addArray ({ setpriv.getFullPathName(), "--reuid=65534", "--regid=65534", "--clear-groups" });
    // This same executable runs again, limited to one test. Disabled tests need their own flag,
    // because the filter alone wouldn't run them.
    command.addArray ({ juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                        "--gtest_also_run_disabled_tests",
                        "--gtest_filter=PresetFileOpsChild.DISABLED_ReadOnlyFolderRefusesEveryChange" });

    juce::ChildProcess child;
    ASSERT_TRUE (child.start (command));
    // Reads until the child has closed its output, so that it can't stall on a full pipe, and the
    // text is at hand for the failure messages.
    const auto output = child.readAllProcessOutput();
    ::unsetenv ("K580_READONLY_BROWSER");

    EXPECT_EQ (child.getExitCode(), 0u) << output;
    // An exit code of 0 isn't enough, as a filter that matches no test can give it too. This line
    // fails if the child's test was renamed.
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;

    ::chmod (presets.getFullPathName().toRawUTF8(), 0755);
    ::chmod (presets.getChildFile ("Sub").getFullPathName().toRawUTF8(), 0755);
    // The folders got their write permission back just before, as their contents couldn't be
    // removed later without it. The file may still be 0444, since the comparison looks at paths
    // and bytes.
    EXPECT_EQ (snapshotOf (presets), before);
}

// Opens the panels one by one and saves a picture of each, waiting for the browser to settle first
// so that the picture doesn't show a state in between.
TEST_F (PresetFileOps, InlinePanelsOverTheBrowser)
{
    put ("Sub/Lead.K580Preset");
    put ("Sub/Pad.K580Preset");
    openBrowser ("Sub");

    window->click (manager->getSaveAsButton());
    manager->getSaveAsPanel().editor.setText ("Lead v1.2");
    ASSERT_TRUE (browsertest::settle (*manager));
    EXPECT_TRUE (window->saveSnapshot ("browser-save-as.png"));
    window->key (juce::KeyPress (juce::KeyPress::escapeKey));
    // Messages are dispatched until the panel has gone, as Escape needn't have taken effect by the
    // time the key call returns.
    EXPECT_TRUE (browsertest::dispatchUntil ([&] { return ! manager->getSaveAsPanel().isVisible(); }));

    clickRow ("Sub/Pad.K580Preset");
    window->click (manager->getSaveButton());
    ASSERT_TRUE (browsertest::settle (*manager));
    EXPECT_TRUE (window->saveSnapshot ("browser-overwrite.png"));
    window->click (manager->getOverwritePanel().cancelButton);

    // Choosing the folder makes Delete ask about Sub and not about the row Pad clicked before.
    ASSERT_TRUE (browsertest::chooseFolder (*manager, presetRoot().getChildFile ("Sub")));
    window->click (manager->getDeleteButton());
    ASSERT_TRUE (browsertest::settle (*manager));
    EXPECT_TRUE (manager->getDeletePanel().getMessage().startsWith ("Delete folder 'Sub'?"));
    EXPECT_TRUE (window->saveSnapshot ("browser-delete-folder.png"));
    window->click (manager->getDeletePanel().cancelButton);
    EXPECT_TRUE (presetRoot().getChildFile ("Sub").isDirectory());

    // Half of the 744 by 1378 that openBrowser() uses, to show the rename panel in a small window.
    window->setSize (372, 689);
    clickRow ("Sub/Lead.K580Preset");
    window->click (manager->getRenameButton());
    ASSERT_TRUE (browsertest::settle (*manager));
    EXPECT_TRUE (window->saveSnapshot ("browser-rename-small.png"));
}

// A table of actions against the exact wording they produce, either as a warning with a title or
// as the text of a panel. No row answers a question that would change something, so the files must
// stay as they are throughout.
TEST_F (PresetFileOps, EveryMessageAsWritten)
{
    // A folder so deep that a long new name makes a path the system cannot take: renames then fail.
    juce::String deep = "Deep";
    // "Deep" has 4 characters, 16 parts of 241 with their slash add 3856, and "/s" brings it to
    // 3862. Another slash, a new name of 240 and the 11 of the extension make 4114 even without
    // the root's own path, more than the 4096 Linux allows. Each part stays below 255, so the
    // folders themselves can be made.
    for (int i = 0; i < 16; ++i)
        deep << "/" << repeated ("d", 240);
    deep << "/s";

    struct Row
    {
        const char* what;
        std::function<void()> act;
        juce::String title, message;   // an empty title: an inline panel's text
    };

    auto inlineText = [] (MPresetManager& m)
    {
        // Gives the text of the first visible panel, or an empty string if none is open, which
        // matches no row's message.
        for (auto* panel : { &m.getOverwritePanel(), &m.getDeletePanel(), &m.getRenameRefusalPanel() })
            if (panel->isVisible())
                return panel->getMessage();
        return juce::String();
    };

    const Row rows[] = {
        { "save into a folder that went", [this]
            { manager->folderSelected (presetRoot().getChildFile ("Gone")); manager->saveAsNewPreset ("X"); },
          "Save Preset", "Destination folder is invalid." },
        { "save an empty name", [this] { manager->saveAsNewPreset (" . "); },
          "Save Preset", "Please enter a name." },
        { "save as onto a full disk", [this] { const ScopedFileSizeLimit full; manager->saveAsNewPreset ("X"); },
          "Save Preset", "Couldn't write the preset file." },
        { "overwrite onto a full disk", [this]
            { clickRow ("A.K580Preset"); const ScopedFileSizeLimit full; manager->saveClicked(); manager->confirmOverwrite(); },
          "Error whilst saving", "Couldn't overwrite the selected preset!" },
        { "rename onto another preset", [this]
            { clickRow ("A.K580Preset"); manager->renameClicked(); manager->renameSelected ("B"); },
          "Rename Preset", "A file with that name already exists." },
        { "rename past the path limit", [this, deep]
            { manager->folderSelected (presetRoot().getChildFile (deep)); clickRow (deep + "/P.K580Preset");
              // The name fits as a single file name, 240 + 11 = 251 bytes, so it is the length of
              // the whole path that makes the rename fail.
              manager->renameClicked(); manager->renameSelected (repeated ("p", 240)); },
          "Rename Preset", "Could not rename preset." },
        { "rename a folder onto another", [this]
            { manager->folderSelected (presetRoot().getChildFile ("F")); manager->startRename(); manager->renameSelected ("G"); },
          "Rename Folder", "A folder with that name already exists." },
        { "rename a folder past the path limit", [this, deep]
            { manager->folderSelected (presetRoot().getChildFile (deep)); manager->startRename(); manager->renameSelected (repeated ("f", 240)); },
          "Rename Folder", "Could not rename folder." },
        { "save with nothing to save", [this]
            { processor->setExtraValue ("", ExtraKeys::presetName, extraType); manager->getList().deselectAllRows(); manager->saveClicked(); },
          {}, "Pick a preset to save!" },
        { "rename Default", [this] { clickRow ("Default.K580Preset"); manager->renameClicked(); },
          {}, "Cannot rename the Default Preset!" },
        { "delete Default", [this] { clickRow ("Default.K580Preset"); manager->deleteClicked(); },
          {}, "Cannot delete the Default Preset!" },
        { "overwrite question", [this] { clickRow ("A.K580Preset"); manager->saveClicked(); },
          {}, "Overwrite the preset 'A'?" },
        { "delete question", [this] { clickRow ("A.K580Preset"); manager->deleteClicked(); },
          {}, "Delete preset 'A'?" },
        { "delete an empty folder", [this]
            { manager->folderSelected (presetRoot().getChildFile ("G")); manager->deleteClicked(); },
          {}, "Delete folder 'G'?" },
        { "delete a folder with presets", [this]
            { manager->folderSelected (presetRoot().getChildFile ("F")); manager->deleteClicked(); },
          {}, "Delete folder 'F'?" + notEmptyTail },
    };

    // The actions run only in the loop below, so the files can be made after the table. G stays
    // empty and F gets a preset, for the two forms of the folder question.
    put ("A.K580Preset");
    put ("B.K580Preset");
    put ("F/In.K580Preset");
    ASSERT_TRUE (presetRoot().getChildFile ("G").createDirectory().wasOk());
    put (deep + "/P.K580Preset");
    // Makes sure the existing path is short enough to be used, about 3875 characters plus the
    // root's path. With a very long root the rows on deep would fail for another reason.
    ASSERT_LT ((int) presetRoot().getChildFile (deep + "/P.K580Preset").getFullPathName().getNumBytesAsUTF8(), 4000);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Each row gets a new browser, so no open panel or selection carries over. The processor
        // is shared by the rows.
        openBrowser();
        const auto before = snapshot();
        row.act();

        if (row.title.isEmpty())
        {
            EXPECT_TRUE (warnings.empty());
            EXPECT_EQ (inlineText (*manager), row.message);
        }
        else
        {
            EXPECT_EQ (warnings, (std::vector<Warning> { { row.title, row.message } }));
        }

        EXPECT_EQ (changesSince (before), juce::StringArray());
        // The window goes before the manager it shows, and both before openBrowser() makes new
        // ones for the next row.
        window.reset();
        manager.reset();
        warnings.clear();
    }
}
