/*
 * Checks the browser's list model and its favourites store against real files: which presets
 * become rows, in what order, how a row is painted and what a drag of rows carries. Favourites go
 * from the model through a FavouritesStore into one settings file, and the tests read that file
 * back through a second reader to see what was really written. The later tests put an unusable
 * store in place, or let separate processes write to it, and compare the folder before and after.
 * Those child processes are tests of this same program, started by name, which get the store's
 * path through environment variables.
 */
#include "support/BrowserTestKit.h"
#include "support/ChildTests.h"

#include <map>
#include <sys/stat.h>
#include <unistd.h>

using browsertest::BrowserTest;

namespace
{
    // The base class supplies the paths (presetRoot, storeFile, documents, userFolder); this class
    // adds helpers that put files there and read results back.
    class PresetList : public BrowserTest
    {
    protected:
        // Missing parent folders are made first, so "Sub/Inner.K580Preset" works in one call. The
        // content is a single "x", because these tests look at names and paths and never load a
        // preset.
        juce::File touch (const juce::String& relative)
        {
            const auto f = presetRoot().getChildFile (relative);
            f.getParentDirectory().createDirectory();
            f.replaceWithText ("x");
            return f;
        }

        // Rows hold full paths. Making them relative to the preset root keeps the expected lists
        // short and still tells "Sub/Lead" from a "Lead" in the root.
        juce::StringArray rowNames (const MListBoxModel& model)
        {
            juce::StringArray names;
            for (const auto& r : model.rows)
                names.add (juce::File (r).getRelativePathFrom (presetRoot()));
            return names;
        }

        std::unique_ptr<FavouritesStore> openStore()
        {
            return std::make_unique<FavouritesStore> (storeFile());
        }

        /** The store as juce::PropertiesFile writes it, holding value under the favourites key. */
        void writeStore (const juce::String& value)
        {
            // The file is written by JUCE directly, so the reading side of the store is tested
            // without relying on its own writing side.
            juce::PropertiesFile::Options options;
            options.storageFormat = juce::PropertiesFile::storeAsXML;
            juce::PropertiesFile written (storeFile(), options);
            written.setValue (MListBoxModel::favouritesKey, value);
            // A failed ASSERT leaves only this helper, not the test that called it; it also
            // requires the helper to return void.
            ASSERT_TRUE (written.save());
        }
    };
}

TEST_F (PresetList, FolderListsDefaultFirstThenByName)
{
    // Eight files, four expected rows. The dot file, the text file, the ".bak" file and the preset
    // in Sub must stay out, while "c.k580preset" must come in because the extension matches in any
    // letter case.
    for (const auto* name : { "b.K580Preset", "A.K580Preset", "Default.K580Preset", "c.k580preset", ".hidden.K580Preset",
                              "notes.txt", "Pad.K580Preset.bak", "Sub/Inner.K580Preset" })
        touch (name);

    MListBoxModel model;
    model.presetRoot = presetRoot();
    model.showFolder (presetRoot());
    EXPECT_EQ (rowNames (model), (juce::StringArray { "Default.K580Preset", "A.K580Preset", "b.K580Preset", "c.k580preset" }));
    // Path lookup is exact in letter case: "A" is row 1, after Default, while "a" is no row at all
    // and gives -1. A row number past the end gives an empty path.
    EXPECT_EQ (model.getRowForPath (presetRoot().getChildFile ("A.K580Preset").getFullPathName()), 1);
    EXPECT_EQ (model.getRowForPath (presetRoot().getChildFile ("a.K580Preset").getFullPathName()), -1);
    EXPECT_EQ (model.getPathForRow (9), juce::String());

    // Nothing outside the preset root is listed, whatever folder is asked for.
    const auto outside = documents.getChildFile ("Elsewhere");
    // File::create also makes the Elsewhere folder, so the zero rows below come from where the
    // folder lies and not from its being missing or empty. The four rows of the earlier folder
    // have to go as well.
    outside.getChildFile ("Secret.K580Preset").create();
    model.showFolder (outside);
    EXPECT_EQ (model.getNumRows(), 0);
    model.showFolder (juce::File ("/"));
    EXPECT_EQ (model.getNumRows(), 0);
}

TEST_F (PresetList, FavouritesListOnlyExistingPresetsInsideTheRoot)
{
    const auto lead = touch ("Sub/Lead.K580Preset");
    const auto pad = touch ("Pad.K580Preset");
    const auto def = touch ("Default.K580Preset");
    // This makes a folder whose own name ends in the preset extension. It is starred below and
    // must not become a row, although something of that name exists.
    touch ("Folder.K580Preset/x.K580Preset");
    const auto outside = documents.getChildFile ("Outside.K580Preset");
    outside.replaceWithText ("x");

    // Twelve entries: three usable ones, a missing file, a folder, two ways of pointing outside
    // the root, a relative path, a home path, a blank, an exact repeat of Lead, and "PAD", which
    // differs from "Pad" in letter case only.
    writeStore (juce::StringArray {
        lead.getFullPathName(), presetRoot().getChildFile ("Missing.K580Preset").getFullPathName(),
        presetRoot().getChildFile ("Folder.K580Preset").getFullPathName(), outside.getFullPathName(),
        presetRoot().getFullPathName() + "/Sub/../../Outside.K580Preset", "relative/x.K580Preset", "~/x.K580Preset",
        "   ", pad.getFullPathName(), def.getFullPathName(), lead.getFullPathName(),
        presetRoot().getChildFile ("PAD.K580Preset").getFullPathName() }.joinIntoString ("\n"));

    // The model keeps a plain pointer to the store, so the store is declared first and is
    // destroyed after the model.
    auto store = openStore();
    MListBoxModel model;
    model.presetRoot = presetRoot();
    model.store = store.get();
    model.loadFavourites();

    // Duplicates go only when they are exactly equal; missing entries stay in the store.
    EXPECT_EQ (model.favourites.size(), 10);
    model.setShowFavourites (true);
    // Default leads here too. "Sub/Lead" then comes before "Pad" because the file names are
    // compared, not the paths; by relative path "Pad" would come first.
    EXPECT_EQ (rowNames (model), (juce::StringArray { "Default.K580Preset", "Sub/Lead.K580Preset", "Pad.K580Preset" }));

    model.setShowFavourites (false);
    EXPECT_FALSE (model.showFavourites);
}

TEST_F (PresetList, TwoInstancesKeepEachOthersStars)
{
    const auto a = touch ("A.K580Preset").getFullPathName();
    const auto b = touch ("B.K580Preset").getFullPathName();
    const auto lowerA = touch ("a.K580Preset").getFullPathName();

    auto storeOne = openStore();
    auto storeTwo = openStore();
    MListBoxModel one, two;
    one.store = storeOne.get();
    two.store = storeTwo.get();
    // Both models load while the store is still empty, so neither starts out knowing the other's
    // stars.
    one.loadFavourites();
    two.loadFavourites();

    one.addFavourite (a);
    two.addFavourite (b);
    // The third star is the telling one: if the first model wrote back just the list it had built
    // itself, the file would hold A and a, and B would be lost.
    one.addFavourite (lowerA);

    juce::PropertiesFile::Options options;
    // PropertiesFile reads the file when it is constructed, so this sees all three stars. The
    // removal further down shows up only after reload().
    juce::PropertiesFile reread (storeFile(), options);
    EXPECT_EQ (reread.getValue (MListBoxModel::favouritesKey), a + "\n" + b + "\n" + lowerA);

    // Removing "A" removes that file's entry only, not the one of "a".
    two.removeFavourite (a);
    reread.reload();
    EXPECT_EQ (reread.getValue (MListBoxModel::favouritesKey), b + "\n" + lowerA);
}

TEST_F (PresetList, RowsDrawTheStarInItsBoxAndTheNameBesideIt)
{
    const auto lead = touch ("Lead.K580Preset").getFullPathName();

    MListBoxModel model;
    model.presetRoot = presetRoot();
    model.showFolder (presetRoot());
    // The star is put straight into the model's list, with no store attached, so painting depends
    // on the list in memory alone.
    model.favourites.add (lead);

    struct Case { int height, boxStart, boxEnd, nameStart; };
    // At height 20 the star must lie in x 2 to 17 and the name must begin from 24 up to 33; at
    // height 48 the star lies in 6 to 41 and the name begins from 50 up to 73.
    for (const auto& c : { Case { 20, 2, 18, 24 }, Case { 48, 6, 42, 50 } })
    {
        SCOPED_TRACE (c.height);
        juce::Image row (juce::Image::ARGB, 300, c.height, true);
        {
            // The inner block ends the Graphics object before any pixel is read, so no drawing is
            // still open on the image.
            juce::Graphics g (row);
            model.paintListBoxItem (0, g, 300, c.height, false);
        }

        // The start values lie outside the 300 pixel row, so a missing star or name is noticed:
        // yellowMax stays -1, which would pass the upper bound of the box and therefore gets its
        // own check, and whiteMin stays 1000, which fails its upper bound.
        int yellowMin = 1000, yellowMax = -1, whiteMin = 1000;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < 300; ++x)
            {
                const auto px = row.getPixelAt (x, y);
                // The image starts out transparent. Leaving out pixels below half opacity drops
                // that background and the faint edges of the glyphs, so the bounds measure solid
                // strokes.
                if (px.getAlpha() < 128)
                    continue;
                // Yellow is high red and green with blue under 60, white is all three above 200;
                // shades between count as neither. The comma joins both updates into the one
                // statement the if governs.
                if (px.getRed() > 200 && px.getGreen() > 200 && px.getBlue() < 60)
                    yellowMin = juce::jmin (yellowMin, x), yellowMax = juce::jmax (yellowMax, x);
                else if (px.getRed() > 200 && px.getGreen() > 200 && px.getBlue() > 200)
                    whiteMin = juce::jmin (whiteMin, x);
            }

        // A drawn star (the embedded face has the glyph) inside the box, the name right of it.
        ASSERT_GE (yellowMax, 0);
        EXPECT_GE (yellowMin, c.boxStart);
        EXPECT_LT (yellowMax, c.boxEnd);
        EXPECT_GE (whiteMin, c.nameStart);
        EXPECT_LT (whiteMin, c.nameStart + c.height / 2);
    }
}

TEST_F (PresetList, DragDescribesTheSelectedPresetFiles)
{
    const auto a = touch ("A.K580Preset").getFullPathName();
    const auto b = touch ("B.K580Preset").getFullPathName();

    MListBoxModel model;
    model.presetRoot = presetRoot();
    model.showFolder (presetRoot());

    juce::SparseSet<int> rows;
    // Ranges leave out their end, so { 0, 2 } selects rows 0 and 1, which are A and B, and { 7, 8
    // } selects row 7 alone.
    rows.addRange ({ 0, 2 });
    rows.addRange ({ 7, 8 });   // beyond the rows: left out
    const auto description = model.getDragSourceDescription (rows);
    // Checked before the properties are read, so a void description ends the test here with a
    // clear message.
    ASSERT_NE (description.getDynamicObject(), nullptr);
    EXPECT_EQ (description["kind"].toString(), "files");
    ASSERT_TRUE (description["paths"].isArray());
    EXPECT_EQ (description["paths"].size(), 2);
    EXPECT_EQ (description["paths"][0].toString(), a);
    EXPECT_EQ (description["paths"][1].toString(), b);

    juce::SparseSet<int> none;
    none.addRange ({ 5, 6 });
    // When no selected row exists the description is void, and JUCE's list box starts no drag for
    // a void one.
    EXPECT_TRUE (model.getDragSourceDescription (none).isVoid());

    // The new row 2 names no preset. Unlike a row number past the end, which is just left out, one
    // such row makes the whole description void, although A and B are selected too.
    model.rows.add (presetRoot().getChildFile ("notes.txt").getFullPathName());
    juce::SparseSet<int> withText;
    withText.addRange ({ 0, 3 });
    EXPECT_TRUE (model.getDragSourceDescription (withText).isVoid());
}

TEST_F (PresetList, OrderIsTheExchangeSortsEvenForEqualNames)
{
    // The order the list has always shown: size - 1 passes over every neighbour pair, swapping
    // unless the left name is strictly smaller (ignoring case), so equal names swap too.
    auto exchangeSorted = [] (juce::StringArray paths)
    {
        // Three equal names 1, 2, 3 show why neither a stable sort nor a reversal will do. The
        // first pass gives 2, 1, 3 and then 2, 3, 1; the second gives 3, 2, 1 and then 3, 1, 2.
        // With fewer than two paths no pass runs.
        for (int pass = 1; pass < paths.size(); ++pass)
            for (int j = 1; j < paths.size(); ++j)
                if (! (MListBoxModel::presetNameOf (paths[j - 1]).compareIgnoreCase (MListBoxModel::presetNameOf (paths[j])) < 0))
                    paths.getReference (j - 1).swapWith (paths.getReference (j));
        return paths;
    };

    const juce::StringArray tables[] = {
        {},
        { "/r/A.K580Preset" },
        { "/r/b.K580Preset", "/r/A.K580Preset", "/r/c.k580preset" },
        // Equal names from several folders (the favourites) and in two letter cases.
        { "/r/1/Lead.K580Preset", "/r/2/Lead.K580Preset", "/r/3/Lead.K580Preset" },
        { "/r/1/Lead.K580Preset", "/r/Bass.K580Preset", "/r/2/lead.K580Preset", "/r/Zed.K580Preset", "/r/3/LEAD.K580Preset",
          "/r/Arp.K580Preset", "/r/4/Lead.k580preset" },
        { "/r/z.K580Preset", "/r/y/a.K580Preset", "/r/x/a.K580Preset", "/r/a.K580Preset", "/r/b.K580Preset", "/r/w/b.K580Preset" },
    };

    for (const auto& paths : tables)
    {
        SCOPED_TRACE (paths.joinIntoString (" "));
        EXPECT_EQ (MListBoxModel::sortByPresetName (paths), exchangeSorted (paths));
    }

    // Many shuffled lists with few distinct names, so groups of equal names meet larger names at
    // every distance.
    juce::Random random (580);

    for (int trial = 0; trial < 300; ++trial)
    {
        juce::StringArray paths;
        // Sizes run from 0 to 23 and the names are drawn from one to six letters, so longer lists
        // are bound to hold equal names.
        const int size = random.nextInt (24);
        const int distinct = 1 + random.nextInt (6);

        // The index serves as the folder, which makes each path unique. Without it, two equal
        // names that ended up in the wrong order would compare as equal and go unnoticed.
        for (int i = 0; i < size; ++i)
            paths.add ("/r/" + juce::String (i) + "/" + juce::String::charToString ((juce::juce_wchar) ('a' + random.nextInt (distinct)))
                       + (random.nextBool() ? ".K580Preset" : ".k580preset"));

        SCOPED_TRACE (paths.joinIntoString (" "));
        ASSERT_EQ (MListBoxModel::sortByPresetName (paths), exchangeSorted (paths));
    }
}

//==============================================================================
// The store is the user's file: one that cannot be used is never replaced, and two processes
// starring at once keep both stars.
namespace
{
    // Maps each relative path to its bytes or kind, so two calls compare equal only if nothing was
    // added, removed, rewritten or turned into another kind of file. Links aren't followed,
    // neither in the search nor by lstat, so a link that became a regular file shows up as a
    // change.
    std::map<juce::String, juce::MemoryBlock> filesBelow (const juce::File& folder)
    {
        std::map<juce::String, juce::MemoryBlock> files;
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
        {
            // The bytes of regular files (a FIFO is never opened), the kind of anything else.
            juce::MemoryBlock bytes;
            struct stat st {};
            ::lstat (f.getFullPathName().toRawUTF8(), &st);
            if (S_ISREG (st.st_mode))
                f.loadFileAsData (bytes);
            else
                bytes.append (&st.st_mode, sizeof (st.st_mode));
            files[f.getRelativePathFrom (folder)] = bytes;
        }
        return files;
    }

    juce::String storeText (const juce::String& value)
    {
        // The key is spelled out here, while writeStore takes it from
        // MListBoxModel::favouritesKey, so the two have to agree. The value goes in without
        // escaping, and the caller supplies it in the form XML needs.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n  <VALUE name=\"favoritePresets\" val=\""
               + value + "\"/>\n</PROPERTIES>\n";
    }

    /** Stars path through a browser model on store; what it was told, or "starred". */
    juce::String star (const juce::File& storeFile, const juce::String& path)
    {
        // Each call builds a new store and model, like a browser just opened. The warning handler
        // is set after loading, so only what addFavourite reports is returned. "starred" means
        // that no warning came; whether the star reached the file is checked by the callers.
        FavouritesStore store (storeFile);
        MListBoxModel model;
        model.store = &store;
        model.loadFavourites();
        juce::String told = "starred";
        model.onWarning = [&] (const juce::String& title, const juce::String& text) { told = title + ": " + text; };
        model.addFavourite (path);
        return told;
    }
}

TEST_F (PresetList, AStoreThatCannotBeUsedIsNeverReplaced)
{
    const auto lead = touch ("Lead.K580Preset").getFullPathName();
    const auto pad = touch ("Pad.K580Preset").getFullPathName();
    const auto config = storeFile().getParentDirectory();
    const auto path = storeFile().getFullPathName();
    const juce::String unreadable = "Favourites: The favourites file cannot be read, so the star was not changed and the file was left as it is:\n" + path;
    const juce::String readOnly = "Favourites: The favourites file is read-only, so the star was not changed:\n" + path;

    struct Case { const char* what; std::function<void()> make; juce::String told; juce::StringArray shown; };
    // The first five stores can't be read at all and show no stars. The last two can be read, so
    // their star is still shown, but a new one is refused with the other message. The oversized
    // one holds 70,000 paths of at least 16 characters with their line breaks, which is over a
    // million characters.
    const Case cases[] = {
        { "one typo",  [&] { storeFile().replaceWithText (storeText (lead).replace ("val=\"", "val=")); }, unreadable, {} },
        { "another format", [&] { storeFile().replaceWithText ("favoritePresets=" + lead); }, unreadable, {} },
        { "too large", [&] { storeFile().replaceWithText (storeText (lead + juce::String::repeatedString ("\n" + pad, 70000))); }, unreadable, {} },
        { "a folder",  [&] { storeFile().createDirectory(); }, unreadable, {} },
        { "a FIFO",    [&] { ASSERT_EQ (::mkfifo (path.toRawUTF8(), 0644), 0); }, unreadable, {} },
        { "read-only", [&] { storeFile().replaceWithText (storeText (lead)); ::chmod (path.toRawUTF8(), 0444); }, readOnly, { lead } },
        { "a link to a read-only store", [&] { config.getChildFile ("real").replaceWithText (storeText (lead));
                                               ::chmod (config.getChildFile ("real").getFullPathName().toRawUTF8(), 0444);
                                               // The store's own path is a link here. The
                                               // comparison covers both the link and "real", so
                                               // writing through the link and replacing it would
                                               // each be seen.
                                               config.getChildFile ("real").createSymbolicLink (storeFile(), false); }, readOnly, { lead } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The folder is emptied between cases, as a leftover FIFO, folder or link would stand in
        // the way of the next store.
        config.deleteRecursively();
        ASSERT_TRUE (config.createDirectory().wasOk());
        c.make();
        // Taken before any store is opened, so reading, too, must leave the folder as it was, with
        // no extra file beside the store.
        const auto before = filesBelow (config);

        FavouritesStore store (storeFile());
        EXPECT_EQ (store.getPaths(), c.shown);
        EXPECT_EQ (star (storeFile(), pad), c.told);
        EXPECT_EQ (filesBelow (config), before);
    }

    // Within the size, duplicates go in one pass (exact ones only) and the stars stay in order.
    config.deleteRecursively();
    ASSERT_TRUE (config.createDirectory().wasOk());
    const auto upperLead = lead.replace ("Lead", "LEAD");
    // Seven entries shrink to three: both blanks go, and so do the second lead and the second pad,
    // while LEAD stays because it differs in letter case. Starring lead again adds no second
    // entry, and no file named LEAD has to exist.
    storeFile().replaceWithText (storeText (juce::StringArray { lead, pad, "  ", lead, upperLead, pad, "" }.joinIntoString ("&#10;")));
    EXPECT_EQ (star (storeFile(), lead), "starred");
    EXPECT_EQ (FavouritesStore (storeFile()).getPaths(), (juce::StringArray { lead, pad, upperLead }));

    // An empty file holds nothing to lose; a missing one is made by the first star.
    storeFile().replaceWithText ({});
    EXPECT_EQ (star (storeFile(), pad), "starred");
    storeFile().deleteFile();
    EXPECT_EQ (star (storeFile(), lead), "starred");
    // Only lead is left, because pad's star went away with the deleted file.
    EXPECT_EQ (FavouritesStore (storeFile()).getPaths(), juce::StringArray { lead });
}

// Runs only in the unprivileged child that AStoreTheUserCannotReadIsNeverReplaced starts.
TEST (PresetListChild, DISABLED_StarsAgainstAStoreItCannotRead)
{
    // A plain TEST without the fixture, since the child must use the parent's store and not set up
    // folders of its own. The DISABLED_ prefix keeps it out of an ordinary run. A missing variable
    // stops it before a null pointer reaches juce::File.
    const auto* store = std::getenv ("K580_STORE");
    ASSERT_NE (store, nullptr);
    const juce::File storeFile (store);
    EXPECT_TRUE (FavouritesStore (storeFile).getStatus() == FavouritesStore::Status::unusable);
    EXPECT_TRUE (star (storeFile, "/x/A.K580Preset").contains ("cannot be read"));
}

TEST_F (PresetList, AStoreTheUserCannotReadIsNeverReplaced)
{
    // Only root can give folders to another user and then start a child as someone else, so in
    // other cases the test is skipped, not failed.
    if (::geteuid() != 0 || ! childtests::setpriv().existsAsFile())
        GTEST_SKIP() << "needs root and setpriv to leave a store only root can read";

    // Left by running the host once with sudo: a store of root's, in the user's folder.
    const auto config = storeFile().getParentDirectory();
    ASSERT_TRUE (config.createDirectory().wasOk());
    storeFile().replaceWithText (storeText ("/x/B.K580Preset"));
    ::chmod (storeFile().getFullPathName().toRawUTF8(), 0600);
    // Gives each folder from config up to and including userFolder to user 65534, but not the
    // store, which stays root's with mode 0600. The child can thus replace a file in its folder
    // that it cannot read, which is the case being tested. The loop ends only if config lies at or
    // below userFolder.
    for (auto f = config; f != userFolder.getParentDirectory(); f = f.getParentDirectory())
        ::chown (f.getFullPathName().toRawUTF8(), 65534, 65534);
    const auto before = filesBelow (config);

    ::setenv ("K580_STORE", storeFile().getFullPathName().toRawUTF8(), 1);
    juce::ChildProcess child;
    ASSERT_TRUE (child.start (childtests::command ("PresetListChild.DISABLED_StarsAgainstAStoreItCannotRead", true)));
    // Reading all output also waits for the child to finish, so the files are compared after its
    // last step.
    const auto output = child.readAllProcessOutput();
    ::unsetenv ("K580_STORE");

    // The count matters: a name filter that matches nothing also ends in success, but reports 0
    // tests.
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
    EXPECT_EQ (filesBelow (config), before);
}

// Runs only in the child processes that TwoProcessesStarringAtOnceKeepEveryStar starts.
TEST (PresetListChild, DISABLED_StarsManyOnTheSignal)
{
    const auto* store = std::getenv ("K580_STORE");
    const auto* prefix = std::getenv ("K580_STAR_PREFIX");
    ASSERT_NE (store, nullptr);
    ASSERT_NE (prefix, nullptr);
    const juce::File storeFile (store);
    const auto go = storeFile.getSiblingFile ("go");

    // Both children wait here until the parent creates "go" beside the store, so that their writes
    // overlap.
    while (! go.exists())
        juce::Thread::sleep (1);

    // Every star opens the store anew, which gives 25 separate changes per process. The starred
    // files don't exist, and starring doesn't ask for them.
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ (star (storeFile, "/x/" + juce::String (prefix) + juce::String (i) + ".K580Preset"), "starred");
}

TEST_F (PresetList, TwoProcessesStarringAtOnceKeepEveryStar)
{
    // The folder has to exist before the children start, because "go" is created in it.
    ASSERT_TRUE (storeFile().getParentDirectory().createDirectory().wasOk());
    const auto go = storeFile().getSiblingFile ("go");

    ::setenv ("K580_STORE", storeFile().getFullPathName().toRawUTF8(), 1);
    juce::OwnedArray<juce::ChildProcess> children;
    for (const auto* prefix : { "A", "B" })
    {
        ::setenv ("K580_STAR_PREFIX", prefix, 1);
        // A child gets the environment as it is when it starts, so changing the prefix between
        // starts gives one child A and the other B. The 0 asks for no output, and the result is
        // judged by exit code and file.
        ASSERT_TRUE (children.add (new juce::ChildProcess())->start (childtests::command ("PresetListChild.DISABLED_StarsManyOnTheSignal"), 0));
    }
    ::unsetenv ("K580_STORE");
    ::unsetenv ("K580_STAR_PREFIX");

    juce::Thread::sleep (300);   // both children started and waiting
    // A child that is slower than the pause finds "go" already there and carries on; the two then
    // overlap less, but neither hangs.
    ASSERT_TRUE (go.create().wasOk());
    for (auto* child : children)
    {
        EXPECT_TRUE (child->waitForProcessToFinish (60000));
        EXPECT_EQ (child->getExitCode(), 0u);
    }
    go.deleteFile();

    const auto stars = FavouritesStore (storeFile()).getPaths();
    // 25 from each child. If one process wrote back a list read before the other's change, stars
    // would be missing. The exact count together with the names below also rules out repeats.
    EXPECT_EQ (stars.size(), 50);
    for (int i = 0; i < 25; ++i)
    {
        EXPECT_TRUE (stars.contains ("/x/A" + juce::String (i) + ".K580Preset")) << i;
        EXPECT_TRUE (stars.contains ("/x/B" + juce::String (i) + ".K580Preset")) << i;
    }
}
