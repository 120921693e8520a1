#include "support/BrowserTestKit.h"

using browsertest::BrowserTest;

namespace
{
    class PresetList : public BrowserTest
    {
    protected:
        juce::File touch (const juce::String& relative)
        {
            const auto f = presetRoot().getChildFile (relative);
            f.getParentDirectory().createDirectory();
            f.replaceWithText ("x");
            return f;
        }

        juce::StringArray rowNames (const MListBoxModel& model)
        {
            juce::StringArray names;
            for (const auto& r : model.rows)
                names.add (juce::File (r).getRelativePathFrom (presetRoot()));
            return names;
        }

        std::unique_ptr<juce::PropertiesFile> openStore()
        {
            juce::PropertiesFile::Options options;
            options.millisecondsBeforeSaving = 200;
            options.storageFormat = juce::PropertiesFile::storeAsXML;
            return std::make_unique<juce::PropertiesFile> (storeFile(), options);
        }
    };
}

TEST_F (PresetList, FolderListsDefaultFirstThenByName)
{
    for (const auto* name : { "b.K580Preset", "A.K580Preset", "Default.K580Preset", "c.k580preset", ".hidden.K580Preset",
                              "notes.txt", "Pad.K580Preset.bak", "Sub/Inner.K580Preset" })
        touch (name);

    MListBoxModel model;
    model.presetRoot = presetRoot();
    model.showFolder (presetRoot());
    EXPECT_EQ (rowNames (model), (juce::StringArray { "Default.K580Preset", "A.K580Preset", "b.K580Preset", "c.k580preset" }));
    EXPECT_EQ (model.getRowForPath (presetRoot().getChildFile ("A.K580Preset").getFullPathName()), 1);
    EXPECT_EQ (model.getRowForPath (presetRoot().getChildFile ("a.K580Preset").getFullPathName()), -1);
    EXPECT_EQ (model.getPathForRow (9), juce::String());

    // Nothing outside the preset root is listed, whatever folder is asked for.
    const auto outside = documents.getChildFile ("Elsewhere");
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
    touch ("Folder.K580Preset/x.K580Preset");
    const auto outside = documents.getChildFile ("Outside.K580Preset");
    outside.replaceWithText ("x");

    auto store = openStore();
    store->setValue (MListBoxModel::favouritesKey, juce::StringArray {
        lead.getFullPathName(), presetRoot().getChildFile ("Missing.K580Preset").getFullPathName(),
        presetRoot().getChildFile ("Folder.K580Preset").getFullPathName(), outside.getFullPathName(),
        presetRoot().getFullPathName() + "/Sub/../../Outside.K580Preset", "relative/x.K580Preset", "~/x.K580Preset",
        "   ", pad.getFullPathName(), def.getFullPathName(), lead.getFullPathName(),
        presetRoot().getChildFile ("PAD.K580Preset").getFullPathName() }.joinIntoString ("\n"));

    MListBoxModel model;
    model.presetRoot = presetRoot();
    model.store = store.get();
    model.loadFavourites();

    // Duplicates go only when they are exactly equal; missing entries stay in the store.
    EXPECT_EQ (model.favourites.size(), 10);
    model.setShowFavourites (true);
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
    one.loadFavourites();
    two.loadFavourites();

    one.addFavourite (a);
    two.addFavourite (b);
    one.addFavourite (lowerA);

    juce::PropertiesFile::Options options;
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
    model.favourites.add (lead);

    struct Case { int height, boxStart, boxEnd, nameStart; };
    for (const auto& c : { Case { 20, 2, 18, 24 }, Case { 48, 6, 42, 50 } })
    {
        SCOPED_TRACE (c.height);
        juce::Image row (juce::Image::ARGB, 300, c.height, true);
        {
            juce::Graphics g (row);
            model.paintListBoxItem (0, g, 300, c.height, false);
        }

        int yellowMin = 1000, yellowMax = -1, whiteMin = 1000;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < 300; ++x)
            {
                const auto px = row.getPixelAt (x, y);
                if (px.getAlpha() < 128)
                    continue;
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
    rows.addRange ({ 0, 2 });
    rows.addRange ({ 7, 8 });   // beyond the rows: left out
    const auto description = model.getDragSourceDescription (rows);
    ASSERT_NE (description.getDynamicObject(), nullptr);
    EXPECT_EQ (description["kind"].toString(), "files");
    ASSERT_TRUE (description["paths"].isArray());
    EXPECT_EQ (description["paths"].size(), 2);
    EXPECT_EQ (description["paths"][0].toString(), a);
    EXPECT_EQ (description["paths"][1].toString(), b);

    juce::SparseSet<int> none;
    none.addRange ({ 5, 6 });
    EXPECT_TRUE (model.getDragSourceDescription (none).isVoid());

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
        const int size = random.nextInt (24);
        const int distinct = 1 + random.nextInt (6);

        for (int i = 0; i < size; ++i)
            paths.add ("/r/" + juce::String (i) + "/" + juce::String::charToString ((juce::juce_wchar) ('a' + random.nextInt (distinct)))
                       + (random.nextBool() ? ".K580Preset" : ".k580preset"));

        SCOPED_TRACE (paths.joinIntoString (" "));
        ASSERT_EQ (MListBoxModel::sortByPresetName (paths), exchangeSorted (paths));
    }
}
