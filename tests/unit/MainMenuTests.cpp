// The main menu: its tree of items, each item's action on the preset files, the state and the
// editor's hooks, the user guides through the document launcher, and the menu's look-and-feel.

#include "editor/MainMenu.h"
#include "engine/PluginProcessor.h"
#include "engine/StateBlob.h"
#include "platform/DocumentLauncher.h"
#include "support/DiskFaults.h"
#include "support/TempDocuments.h"
#include "support/WindowTools.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    /** Every item as "path/ID text", with its enabled and ticked flags checked on the way. */
    void describe (const juce::PopupMenu& menu, const juce::String& path, juce::StringArray& out)
    {
        // The iterator stays on one level; submenus are followed by the recursion below, which
        // builds the path.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            EXPECT_TRUE (item.isEnabled) << item.text;
            EXPECT_FALSE (item.isTicked) << item.text;

            if (item.subMenu != nullptr)
            {
                // A submenu's own entry carries no ID, so choosing it can never be taken for an
                // action.
                EXPECT_EQ (item.itemID, 0) << item.text;
                describe (*item.subMenu, path + item.text + "/", out);
            }
            else
            {
                out.add (path + juce::String (item.itemID) + " " + item.text);
            }
        }
    }

    juce::StringArray describe (const juce::PopupMenu& menu)
    {
        juce::StringArray out;
        describe (menu, {}, out);
        return out;
    }

    // Packs a tree in the format of the preset files, so that tests can write presets with
    // contents of their own.
    juce::MemoryBlock blobOf (const juce::ValueTree& tree) { return StateBlob::write (tree); }

    // Counts the calls that a menu action makes back into the editor and keeps the option it was
    // last given. Its hooks point into this object, so it has to outlive their use.
    struct HookCalls
    {
        int about = 0, storeSize = 0, labels = 0, helpBox = 0;
        bool labelsShown = true;   // what the panel shows when the item is chosen
        int shownOption = 0;       // what the panel was told to show

        MainMenu::EditorHooks hooks (float w = 372, float h = 689, bool plotter = false)
        {
            MainMenu::EditorHooks result;
            result.showAbout = [this] { ++about; };
            result.storeEditorSize = [this] { ++storeSize; };
            result.showLabelOption = [this] (int option) { ++labels; shownOption = option; };
            // Copied when hooks is called, so labelsShown must be set before the choice is made.
            result.labelsOn = labelsShown;
            result.repaintHelpBox = [this] { ++helpBox; };
            result.width = w;
            result.height = h;
            result.plotterOn = plotter;
            return result;
        }
    };

    // Gives each test a processor on temporary documents and a launcher that only records. The
    // preset files, the processor's state, the hooks and the warning boxes can then be compared
    // after each choice.
    class MainMenuTest : public TempDocuments
    {
    protected:
        void SetUp() override
        {
            // Comes first, as the processor and the guide paths created below depend on the
            // documents folder.
            TempDocuments::SetUp();
            // Records the address and reports success, so no test opens a real program. It refers
            // to the fixture and is therefore removed in TearDown.
            DocumentLauncher::setLauncherOverride ([this] (const juce::String& url) { launched.add (url); return true; });
            processor = std::make_unique<PluginProcessor>();
            rootDefault = presetRoot().getChildFile ("Default.K580Preset");
            guides = MainMenu::buildGuidePaths();
        }

        void TearDown() override
        {
            // Boxes left open would be counted by the next test that reads the warning texts.
            WindowTools::closeWarningBoxes();
            // The processor goes before the temporary documents it works on.
            processor.reset();
            DocumentLauncher::setLauncherOverride ({});
            TempDocuments::TearDown();
        }

        // Runs an item's action as if it had been chosen, without opening a menu. Fresh hooks are
        // made each time, so changes to calls between two choices take effect.
        void choose (int id, HookCalls& calls, float w = 372, float h = 689, bool plotter = false)
        {
            MainMenu::handleResult (id, *processor, guides, helpVisible, calls.hooks (w, h, plotter));
        }

        std::unique_ptr<PluginProcessor> processor;
        juce::File rootDefault;
        MainMenu::GuidePaths guides;
        // 1 shows the help and 0 hides it. The tooltip action changes this value itself, unlike
        // HookCalls::labelsShown, which a test has to set.
        std::atomic<float> helpVisible { 1.0f };
        juce::StringArray launched;
    };
}

TEST (MainMenu, TreeOfItemsWithTheirIdsAndTexts)
{
    // The IDs do not follow the order on screen, and the joined comparison checks both.
    // Renumbering an item or moving it fails here.
    const juce::StringArray expected {
        "1 About",
        "Manuals/9 Quick Guides",
        "Manuals/EN/6 Dark", "Manuals/EN/3 Print",
        "Manuals/DE/7 Dark", "Manuals/DE/4 Print",
        "Manuals/JA/8 Dark", "Manuals/JA/5 Print",
        "11 Labels are ON",
        "12 Tooltip is ON",
        "10 Set Default Size",
    };
    EXPECT_EQ (describe (MainMenu::build (true, true)).joinIntoString ("|"), expected.joinIntoString ("|"));

    const auto off = describe (MainMenu::build (false, false));
    EXPECT_TRUE (off.contains ("11 Labels are OFF"));
    EXPECT_TRUE (off.contains ("12 Tooltip is OFF"));
}

TEST (MainMenu, StoredOptionReadsOneAsOffAndEverythingElseAsOn)
{
    struct Row { juce::var stored; bool on; };
    // The outcome is that of reading the value as a whole number and treating only 1 as off. "1.9"
    // gives 1 and so off; the empty text and "InvalidTree" give 0 and so on, which makes on the
    // result for unreadable entries.
    const Row rows[] { { "1", false }, { 1, false }, { "2", true }, { 2, true }, { "InvalidTree", true },
                       { "", true }, { "0", true }, { "1.9", false }, { "3", true } };
    for (const auto& r : rows)
        EXPECT_EQ (MainMenu::isStoredOptionOn (r.stored), r.on) << r.stored.toString();
}

TEST (MainMenu, ResultReachesTheEditorOnlyWhileItExistsAndForAnItem)
{
    juce::Array<int> received;
    auto editor = std::make_unique<juce::Component>();
    // The callback can arrive after the editor has closed, so it must check that the component
    // still exists before it passes the ID on.
    auto callback = MainMenu::guardedCallback (*editor, [&] (int id) { received.add (id); });

    // 0 is what a menu returns when it is dismissed, and it is dropped.
    callback (0);
    callback (10);
    editor.reset();
    callback (12);
    EXPECT_EQ (received, juce::Array<int> { 10 });
}

TEST_F (MainMenuTest, LabelsToggleTable)
{
    // A user's preset with settings, one without any, and a file of another product.
    const auto song = presetRoot().getChildFile ("Sub/Song.K580Preset");
    const auto bare = presetRoot().getChildFile ("Sub/Bare.K580Preset");
    const auto foreign = presetRoot().getChildFile ("Sub/Foreign.K580Preset");
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    writeFile (song, state);
    // Has the right root type and a parameter, but no extra entries. The patch must leave it
    // alone, not add one.
    juce::ValueTree bareTree ("K580");
    bareTree.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "vx_k580_mix_sldr", nullptr).setProperty ("value", 0, nullptr), nullptr);
    writeFile (bare, blobOf (bareTree));
    // Carries a labels entry of the right name, so the root type is the only thing that keeps it
    // from being patched.
    juce::ValueTree foreignTree ("OTHER");
    foreignTree.appendChild (juce::ValueTree ("EXTRA").setProperty ("id", "vx_k580_glbl_btn", nullptr).setProperty ("value", 2, nullptr), nullptr);
    writeFile (foreign, blobOf (foreignTree));
    // Kept from before the toggles and compared after all rows, so a change made by any one of
    // them would show.
    const auto bareBytes = snapshot().at (bare.getRelativePathFrom (documents));
    const auto foreignBytes = snapshot().at (foreign.getRelativePathFrom (documents));

    // The toggle flips what the panel shows, whatever the Default preset says (a failed write may
    // have left it behind).
    struct Row { const char* stored; bool shown; const char* written; };
    // The written value depends on the shown column alone: shown gives "1" (off), hidden gives "2"
    // (on). The row with "1" stored but labels shown writes "1" again, where flipping the stored
    // value would write "2".
    const Row rows[] {
        { nullptr, true, "1" },
        { "1", false, "2" },
        { "2", true, "1" },
        { "1", true, "1" },
        { "2", false, "2" },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.stored != nullptr ? r.stored : "missing") + (r.shown ? " shown" : " hidden"));
        writeFile (rootDefault, state);   // the Default preset as created: no labels entry
        if (r.stored != nullptr)
        {
            ASSERT_TRUE (processor->setDefaultPresetValue (r.stored, ExtraKeys::globalLabels, extraType));
        }
        // Cleared after the preparation, so that a set flag below can only come from the choice
        // itself.
        processor->hostNotifyRequested = false;

        HookCalls calls;
        calls.labelsShown = r.shown;
        choose (MainMenu::labelsId, calls);
        // Read before the wait: the root's Default preset must be written by the time the action
        // returns, while the other presets may still be being patched.
        EXPECT_EQ (entryOf (rootDefault, ExtraKeys::globalLabels), r.written);
        // Without this wait the check of the user's preset would race with the patching.
        processor->waitForPresetPatches();
        EXPECT_EQ (entryOf (song, ExtraKeys::globalLabels), r.written);
        EXPECT_EQ (processor->getExtraValue (ExtraKeys::globalLabels, extraType).toString(), r.written);
        EXPECT_TRUE (processor->hostNotifyRequested.load());
        EXPECT_EQ (calls.labels, 1);
        // The panel is told the new option, so labels that were shown lead to 1.
        EXPECT_EQ (calls.shownOption, r.shown ? 1 : 2);
        EXPECT_TRUE (WindowTools::openWarningTexts().isEmpty());
    }

    const auto after = snapshot();
    EXPECT_EQ (after.at (bare.getRelativePathFrom (documents)), bareBytes);
    EXPECT_EQ (after.at (foreign.getRelativePathFrom (documents)), foreignBytes);
}

TEST_F (MainMenuTest, TooltipToggleTable)
{
    const auto song = presetRoot().getChildFile ("Song.K580Preset");
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    writeFile (song, state);

    // The toggle flips what the windows show, whatever the Default preset says.
    struct Row { const char* stored; float shown; const char* written; float flag; };
    // Again the shown state decides. With "7" stored and the help visible the result is "1" and a
    // flag of 0, so an unknown stored value does no harm.
    const Row rows[] {
        { nullptr, 1.0f, "1", 0.0f },
        { "1", 0.0f, "2", 1.0f },
        { "2", 1.0f, "1", 0.0f },
        { "2", 0.0f, "2", 1.0f },
        { "1", 1.0f, "1", 0.0f },
        { "7", 1.0f, "1", 0.0f },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.stored != nullptr ? r.stored : "missing") + " " + juce::String (r.shown));
        // Rewritten for each row, so no entry is carried over from the row before.
        writeFile (rootDefault, state);
        if (r.stored != nullptr)
        {
            ASSERT_TRUE (processor->setDefaultPresetValue (r.stored, ExtraKeys::tooltip, extraType));
        }

        HookCalls calls;
        helpVisible = r.shown;
        choose (MainMenu::tooltipId, calls);
        EXPECT_EQ (helpVisible.load(), r.flag);
        EXPECT_EQ (entryOf (rootDefault, ExtraKeys::tooltip), r.written);
        EXPECT_EQ (processor->getExtraValue (ExtraKeys::tooltip, extraType).toString(), r.written);
        // Unlike the labels, the tooltip setting goes only into the Default preset; other presets
        // get no entry.
        EXPECT_EQ (entryOf (song, ExtraKeys::tooltip), "missing");
        EXPECT_EQ (calls.helpBox, 1);
    }

    // Without a Default preset the choice cannot be kept: the user is told so.
    rootDefault.deleteFile();
    HookCalls calls;
    // Called directly for its return value, which is false when the choice could not be saved.
    EXPECT_FALSE (MainMenu::toggleHelpVisibility (*processor, helpVisible));
    EXPECT_EQ (WindowTools::openWarningTexts(), juce::StringArray { "The help box setting could not be saved in the Default preset." });
    // A failed save must not create a preset in place of the missing one.
    EXPECT_FALSE (rootDefault.exists());
}

TEST_F (MainMenuTest, SetDefaultSizePatchesOnlyTheRootsDefault)
{
    // Same file name, but in a subfolder: a patch that went by name alone would change it too.
    const auto userDefault = presetRoot().getChildFile ("Sub/Default.K580Preset");
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    writeFile (userDefault, state);
    const auto userBytes = snapshot().at (userDefault.getRelativePathFrom (documents));

    HookCalls calls;
    processor->hostNotifyRequested = false;
    // The size and the plotter state come from the hooks. They are stored as text, with the
    // plotter as "2" for on and "1" for off.
    choose (MainMenu::defaultSizeId, calls, 1731, 1092, true);

    EXPECT_EQ (entryOf (rootDefault, ExtraKeys::windowWidth), "1731");
    EXPECT_EQ (entryOf (rootDefault, ExtraKeys::windowHeight), "1092");
    EXPECT_EQ (entryOf (rootDefault, ExtraKeys::plotter), "2");
    EXPECT_EQ (snapshot().at (userDefault.getRelativePathFrom (documents)), userBytes);
    EXPECT_EQ (calls.storeSize, 1);
    EXPECT_TRUE (processor->hostNotifyRequested.load());
    EXPECT_TRUE (WindowTools::openWarningTexts().isEmpty());

    // A new instance opens at the stored size.
    PluginProcessor next;
    EXPECT_EQ (next.getExtraValue (ExtraKeys::windowWidth, extraType).toString(), "1731");
    EXPECT_EQ (next.getExtraValue (ExtraKeys::plotter, extraType).toString(), "2");

    // A second choice replaces the stored entries, and a plotter that is off is written as "1",
    // not left out.
    choose (MainMenu::defaultSizeId, calls, 372, 689, false);
    EXPECT_EQ (entryOf (rootDefault, ExtraKeys::windowWidth), "372");
    EXPECT_EQ (entryOf (rootDefault, ExtraKeys::plotter), "1");

    // A Default preset that cannot be written: nothing is created, and the user is told.
    rootDefault.deleteFile();
    choose (MainMenu::defaultSizeId, calls);
    EXPECT_FALSE (rootDefault.exists());
    EXPECT_EQ (WindowTools::openWarningTexts(), juce::StringArray { "The default size could not be saved in the Default preset." });
}

TEST_F (MainMenuTest, FailedSettingsWritesAreReportedAndKeepEveryFile)
{
    const auto song = presetRoot().getChildFile ("Song.K580Preset");
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    writeFile (song, state);
    // Taken with the user's preset in place, so the comparison covers that file as well as the
    // Default preset.
    const auto before = snapshot();

    HookCalls calls;
    {
        // The limit ends with this block, so only the three choices run under it and not the
        // checks that follow.
        const ScopedFileSizeLimit full;   // checks that the limit took
        choose (MainMenu::labelsId, calls);
        choose (MainMenu::tooltipId, calls);
        choose (MainMenu::defaultSizeId, calls, 1092, 689, true);
    }

    EXPECT_EQ (snapshot(), before);
    // One warning per failed choice, in the order of the choices.
    EXPECT_EQ (WindowTools::openWarningTexts(), (juce::StringArray { "The labels setting could not be saved in every preset.",
                                                                      "The help box setting could not be saved in the Default preset.",
                                                                      "The default size could not be saved in the Default preset." }));
    // The window itself still follows the choices.
    EXPECT_EQ (processor->getExtraValue (ExtraKeys::globalLabels, extraType).toString(), "1");
    EXPECT_EQ (processor->getExtraValue (ExtraKeys::tooltip, extraType).toString(), "1");
    EXPECT_EQ (helpVisible.load(), 0.0f);
    EXPECT_EQ (calls.shownOption, 1);
    // Each action makes one call to its own hook even though its save failed.
    EXPECT_EQ (calls.labels + calls.helpBox + calls.storeSize, 3);

    // And the next clicks flip them back, with a warning each, though the files never changed.
    WindowTools::closeWarningBoxes();
    {
        const ScopedFileSizeLimit full;
        // The harness does not follow showLabelOption, so the panel's new state is set by hand.
        // helpVisible was already changed by the first tooltip choice.
        calls.labelsShown = false;
        choose (MainMenu::labelsId, calls);
        choose (MainMenu::tooltipId, calls);
    }
    EXPECT_EQ (snapshot(), before);
    EXPECT_EQ (WindowTools::openWarningTexts().size(), 2);
    EXPECT_EQ (calls.shownOption, 2);
    EXPECT_EQ (helpVisible.load(), 1.0f);
    // Both settings are back at "2", although no file ever held the "1" in between. The flip
    // cannot have relied on the files.
    EXPECT_EQ (processor->getExtraValue (ExtraKeys::globalLabels, extraType).toString(), "2");
    EXPECT_EQ (processor->getExtraValue (ExtraKeys::tooltip, extraType).toString(), "2");
}

TEST_F (MainMenuTest, GuidesOpenOnlyExistingPdfDocuments)
{
    const auto folder = documents.getFullPathName() + "/Veltronic/K580 Morvid/User Guides/K580 Morvid User Guide-";
    // The three dark guides come first, then the three for print, each in the order EN, DE, JA.
    // The item list below has to match this order, as both are used with the same index.
    const juce::String expectedPaths[] { folder + "EN_D.pdf", folder + "DE_D.pdf", folder + "JA_D.pdf",
                                         folder + "EN.pdf", folder + "DE.pdf", folder + "JA.pdf" };
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (guides[i], expectedPaths[i]);

    // Item IDs in the order of the guide paths.
    const int items[] { MainMenu::enDarkId, MainMenu::deDarkId, MainMenu::jaDarkId,
                        MainMenu::enPrintId, MainMenu::dePrintId, MainMenu::jaPrintId };

    // A small text that starts with the PDF signature, which the cases below show to be decisive.
    const juce::String pdf ("%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n");
    HookCalls calls;

    for (size_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE (expectedPaths[i]);
        const juce::File guide (guides[i]);

        // Missing: the warning box, nothing launched.
        launched.clear();
        choose (items[i], calls);
        // The missing file is tried before it is written, so one round covers both outcomes for
        // the same item.
        EXPECT_TRUE (launched.isEmpty());
        EXPECT_EQ (WindowTools::openWarningTexts(), juce::StringArray { "File does not exist!" });
        // Closed after each check, so the next list of texts holds only what the next choice
        // caused.
        WindowTools::closeWarningBoxes();

        // Present: the desktop gets the document's file address.
        writeFile (guide, juce::MemoryBlock (pdf.toRawUTF8(), pdf.getNumBytesAsUTF8()));
        choose (items[i], calls);
        // The path becomes a file address, in which the spaces of the folder and file names have
        // to be written as %20.
        EXPECT_EQ (launched, juce::StringArray { "file://" + guide.getFullPathName().replace (" ", "%20") });
        EXPECT_TRUE (WindowTools::openWarningTexts().isEmpty());
    }

    // Things named like a guide that are no PDF document are never handed on; a PDF with the
    // execute bit every file has on vfat, exFAT or NTFS opens.
    const juce::File english (guides[0]);
    // A null warning means that the document is expected to open. The second case holds a PDF
    // header too, but after a script line, so the signature only counts at the very start of the
    // file.
    struct Case { const char* what; std::function<void()> make; const char* warning; };
    const Case cases[] {
        { "script", [&] { english.replaceWithText ("#!/bin/sh\ntouch pwned\n", false, false, "\n"); ::chmod (english.getFullPathName().toRawUTF8(), 0644); },
          MainMenu::notAPdfText },
        { "executable script with a pdf header", [&] { english.replaceWithText ("#!/bin/sh\n" + pdf); ::chmod (english.getFullPathName().toRawUTF8(), 0755); },
          MainMenu::notAPdfText },
        { "executable pdf", [&] { english.replaceWithText (pdf); ::chmod (english.getFullPathName().toRawUTF8(), 0755); }, nullptr },
        { "folder", [&] { english.deleteFile(); english.createDirectory(); }, "File does not exist!" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Clears whatever the previous case left. The plain deleteFile would not be enough for a
        // folder with contents.
        english.deleteRecursively();
        c.make();
        launched.clear();
        choose (MainMenu::enDarkId, calls);
        EXPECT_EQ (launched.size(), c.warning == nullptr ? 1 : 0);
        EXPECT_EQ (WindowTools::openWarningTexts(), c.warning == nullptr ? juce::StringArray() : juce::StringArray { c.warning });
        WindowTools::closeWarningBoxes();
    }

    // A guide that is there but finds no program to open it, or a program that does not start,
    // is never reported missing.
    english.deleteRecursively();
    // The last case left a folder at this path, so the guide has to be written again as a file.
    writeFile (english, juce::MemoryBlock (pdf.toRawUTF8(), pdf.getNumBytesAsUTF8()));
    DocumentLauncher::setLauncherOverride ([] (const juce::String&) { return false; });
    choose (MainMenu::enDarkId, calls);
    EXPECT_EQ (WindowTools::openWarningTexts(), juce::StringArray { "The program to open PDF files could not be started." });
    WindowTools::closeWarningBoxes();

    // Without the override the launcher searches for a real program.
    DocumentLauncher::setLauncherOverride ({});
    // Copied into a String, because the pointer from getenv may become invalid once setenv changes
    // the variable.
    const juce::String savedPath (::getenv ("PATH") != nullptr ? ::getenv ("PATH") : "");
    ::setenv ("PATH", documents.getFullPathName().toRawUTF8(), 1);
    // PATH now names only the documents folder, where no program can be found. It is restored
    // directly after the choice so that later code is not affected.
    choose (MainMenu::enDarkId, calls);
    ::setenv ("PATH", savedPath.toRawUTF8(), 1);
    EXPECT_EQ (WindowTools::openWarningTexts(), juce::StringArray { "No program to open PDF files was found." });
    WindowTools::closeWarningBoxes();
    DocumentLauncher::setLauncherOverride ([this] (const juce::String& url) { launched.add (url); return true; });

    // An empty path and a relative one each have to end in a warning, as neither names a document.
    MainMenu::openGuideFile ("");
    MainMenu::openGuideFile ("relative/Guide.pdf");
    EXPECT_EQ (WindowTools::openWarningTexts().size(), 2);
    // The list was last cleared for the folder case, so this also proves that none of the failed
    // starts since then reached the recording launcher.
    EXPECT_TRUE (launched.isEmpty());
}

TEST_F (MainMenuTest, AboutQuickGuideAndItemsWithoutAction)
{
    HookCalls calls;
    // Emptied first, so the names found below must have been filled in by the About action.
    processor->wrapperTypeName = {};
    processor->operatingSystemName = {};
    choose (MainMenu::aboutId, calls);
    EXPECT_EQ (calls.about, 1);
    EXPECT_EQ (processor->wrapperTypeName, "Undefined");
    EXPECT_EQ (processor->operatingSystemName, juce::SystemStats::getOperatingSystemName());

    choose (MainMenu::quickGuideId, calls);
    EXPECT_EQ (launched, juce::StringArray { "https://veltronic.example.com/K580_Morvid_Quick_Guide/" });

    const auto before = snapshot();
    // 0 is a dismissed menu, 2 is an ID that no item uses, and 13 and -1 lie outside the range.
    // Each must leave files, hooks and launcher untouched.
    for (const int id : { 0, 2, 13, -1 })
        choose (id, calls);
    EXPECT_EQ (snapshot(), before);
    // The one call is the About from the start of the test, and the single launch is the quick
    // guide.
    EXPECT_EQ (calls.about + calls.storeSize + calls.labels + calls.helpBox, 1);
    EXPECT_EQ (launched.size(), 1);
    EXPECT_TRUE (WindowTools::openWarningTexts().isEmpty());
}

TEST (PopupMenuLookAndFeel, FontAndItemSizesFollowTheMenuHeight)
{
    PopupMenuLookAndFeel laf;
    // 18 is the height in use until a menu sets its own.
    EXPECT_FLOAT_EQ (laf.getPopupMenuFont().getHeight(), 18.0f);

    juce::Component editor;
    editor.setSize (372, 689);
    // Two per cent of the window height: 689 * 0.02 = 13.78.
    laf.menuFontHeight = (float) editor.getHeight() * 0.02f;
    EXPECT_NEAR (laf.getPopupMenuFont().getHeight(), 13.78f, 1.0e-5f);

    int w = 0, h = 0;
    // A separator follows the font and ignores the standard height of 25 passed in.
    laf.getIdealPopupMenuItemSize ({}, true, 25, w, h);
    EXPECT_EQ (w, 35);   // ceil (2.5 * 13.78)
    EXPECT_EQ (h, 7);    // ceil (0.5 * 13.78)

    // The standard height of 10 is below 1.35 * 13.78 = 18.6, so the font decides.
    laf.getIdealPopupMenuItemSize ("Set Default Size", false, 10, w, h);
    EXPECT_EQ (h, 19);   // ceil (1.35 * 13.78)
    laf.getIdealPopupMenuItemSize ("Set Default Size", false, 25, w, h);
    EXPECT_EQ (h, 25);   // never below the standard height
    const auto textWidth = laf.getPopupMenuFont().getStringWidthFloat ("Set Default Size");
    // One font height of padding on each side of the text. The tolerance allows for rounding to
    // whole pixels.
    EXPECT_NEAR ((float) w, 2.0f * 13.78f + textWidth, 1.5f);

    // Only the first line counts.
    int w2 = 0;
    laf.getIdealPopupMenuItemSize ("Set Default Size\nand a much longer second line of text", false, 25, w2, h);
    EXPECT_EQ (w2, w);
}

TEST_F (MainMenuTest, MenuOpenOverTheWindow)
{
    // A stand-in window of the editor's narrow shape, with the panel artwork.
    juce::ImageComponent window;
    window.setImage (juce::ImageFileFormat::loadFrom (BinaryData::_K580_background_png, (size_t) BinaryData::_K580_background_pngSize),
                     juce::RectanglePlacement::stretchToFit);
    window.setSize (372, 689);
    window.addToDesktop (0);
    window.setVisible (true);

    PopupMenuLookAndFeel laf;
    // A value that no choice delivers, so any call of the callback would show.
    int chosen = -1;
    auto& desktop = juce::Desktop::getInstance();
    // The menu opens as a window of its own, so it is recognised by a higher number of desktop
    // components.
    const auto windowsBefore = desktop.getNumComponents();
    juce::Desktop::setMousePosition (window.getScreenBounds().getCentre());
    MainMenu::showAsync (window, laf, true, true, [&] (int id) { chosen = id; });
    // The font height is already set when showAsync returns, before the menu has opened.
    EXPECT_NEAR (laf.menuFontHeight, 13.78f, 1.0e-5f);

    // The menu appears only while messages are handled. The loop gives it up to about two seconds,
    // 200 slices of 10 ms.
    for (int i = 0; i < 200 && desktop.getNumComponents() == windowsBefore; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    ASSERT_GT (desktop.getNumComponents(), windowsBefore);

    // The newest window is expected last in the desktop's list.
    auto* menuWindow = desktop.getComponent (desktop.getNumComponents() - 1);
    ASSERT_NE (menuWindow, nullptr);
    // As wide as its widest item in the font in use (the embedded one once a window has opened).
    int widest = 0;
    // The five top-level entries; those inside Manuals do not count towards the width of this
    // window.
    for (const auto* text : { "About", "Manuals", "Labels are ON", "Tooltip is ON", "Set Default Size" })
    {
        int w = 0, h = 0;
        laf.getIdealPopupMenuItemSize (text, false, 19, w, h);
        widest = juce::jmax (widest, w);
    }
    EXPECT_GE (menuWindow->getWidth(), widest);
    // Five items of 19 pixels need at least 95; borders may add to that.
    EXPECT_GE (menuWindow->getHeight(), 5 * 19);
    WindowTools::writeScreenshot (menuWindow->createComponentSnapshot (menuWindow->getLocalBounds()), "main-menu.png");

    juce::PopupMenu::dismissAllActiveMenus();
    // Waits until the menu window is gone, as it uses laf and the callback uses chosen, both of
    // which end with this test.
    for (int i = 0; i < 200 && desktop.getNumComponents() > windowsBefore; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (chosen, -1);   // dismissed: no action
}
