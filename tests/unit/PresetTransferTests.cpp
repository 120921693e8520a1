// Moving, copying and importing presets and folders with real files in a temporary documents folder:
// what ends up where, what is refused, and that no file is ever lost or replaced.

#include "engine/StateBlob.h"
#include "platform/FileMoves.h"
#include "presets/PresetTransfer.h"
#include "support/ScopedHome.h"
#include "support/ScopedTmpfs.h"
#include "support/TempDocuments.h"
#include "support/TracedPresets.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
    juce::StringArray paths (std::initializer_list<juce::File> files)
    {
        juce::StringArray result;
        for (const auto& f : files)
            result.add (f.getFullPathName());
        return result;
    }
}

// Gives each test the same small tree of presets, along with helpers that name files relative to
// its root.
class PresetTransferTest : public TempDocuments
{
protected:
    void SetUp() override
    {
        TempDocuments::SetUp();
        // Set before the tree is built, because at() and preset() work from root.
        root = presetRoot();
        buildFixture();
    }

    void buildFixture()
    {
        // Starts from nothing, so a test can call this again between cases without earlier moves
        // showing through.
        root.deleteRecursively();
        for (const auto* p : { "Default.K580Preset", "Keys/EP.K580Preset", "Keys/Organ.K580Preset",
                               "Keys/Vintage/Rhodes.K580Preset", "Keys/.hidden.K580Preset",
                               "Pads/EP.K580Preset", "Pads/Warm.K580Preset" })
            preset (p);
        // Two empty folders with a purpose: Bass is a target where no name is taken, and
        // Pads/Vintage shares its name with Keys/Vintage to provoke a clash.
        ASSERT_TRUE (at ("Bass").createDirectory().wasOk());
        ASSERT_TRUE (at ("Pads/Vintage").createDirectory().wasOk());
    }

    // The empty string stands for the root itself, which lets the tables below name it as a
    // target.
    juce::File at (const juce::String& relative) const { return relative.isEmpty() ? root : root.getChildFile (relative); }

    void preset (const juce::String& relative)
    {
        // The bytes are made from the relative path, so a file tells where it came from even after
        // it has moved; originOf reads that back.
        writeFile (at (relative), presetBytes (relative));
    }

    /** Every original preset's bytes still exist somewhere below the documents folder. */
    void expectNothingLost (const std::map<juce::String, juce::MemoryBlock>& before) const
    {
        // Only contents are collected, since a moved file has a new name. Finding the bytes once
        // is enough, so this shows that nothing vanished but doesn't count copies.
        std::vector<juce::MemoryBlock> contents;
        for (const auto& [name, bytes] : snapshot())
            contents.push_back (bytes);

        for (const auto& [name, bytes] : before)
        {
            // An entry without bytes has no content that could be looked for, so it is passed
            // over.
            if (bytes.getSize() > 0)
            {
                EXPECT_NE (std::find (contents.begin(), contents.end(), bytes), contents.end()) << name;
            }
        }
    }

    juce::File root;
};

TEST (DragDescriptions, ReadWhatTheTreeAndTheListMake)
{
    juce::String path;
    juce::StringArray files;

    EXPECT_TRUE (PresetTransfer::readFolderDragDescription (PresetTransfer::makeFolderDragDescription ("/a/b"), path));
    EXPECT_EQ (path, "/a/b");
    // Each reader must refuse the other's description, or a folder dropped on a target could be
    // taken for a list of files.
    EXPECT_FALSE (PresetTransfer::readFilesDragDescription (PresetTransfer::makeFolderDragDescription ("/a/b"), files));

    EXPECT_TRUE (PresetTransfer::readFilesDragDescription (PresetTransfer::makeFilesDragDescription ({ "/a/x.K580Preset", "/a/y.K580Preset" }), files));
    EXPECT_EQ (files, juce::StringArray ({ "/a/x.K580Preset", "/a/y.K580Preset" }));
    EXPECT_FALSE (PresetTransfer::readFolderDragDescription (PresetTransfer::makeFilesDragDescription ({ "/a/x" }), path));

    // Anything else is no description: plain values, other kinds, kinds differing in case, no
    // paths, and paths that are not absolute (JUCE would read "~" as the home folder).
    auto object = [] (const char* kind, juce::var paths)
    {
        // The var holds a counted reference to the new object and frees it. The same value goes in
        // under "path" and "paths", so either reader finds its key and has to refuse for the kind
        // or the value.
        auto* o = new juce::DynamicObject();
        o->setProperty ("kind", kind);
        o->setProperty ("paths", paths);
        o->setProperty ("path", paths);
        return juce::var (o);
    };

    // The last entry has the right kind and an absolute path, but as a plain string where a list
    // belongs, so that is refused as well.
    for (const auto& v : { juce::var(), juce::var ("dir"), object ("Dir", "/a"), object ("files", juce::var()),
                           object ("files", juce::Array<juce::var> { "~/x.K580Preset", "rel/x.K580Preset" }),
                           object ("dir", "~/x"), object ("files", "/a/x.K580Preset") })
    {
        EXPECT_FALSE (PresetTransfer::readFilesDragDescription (v, files));
        EXPECT_FALSE (PresetTransfer::readFolderDragDescription (v, path));
    }

    // An empty folder path does count as a description, unlike a relative one, so whoever reads it
    // has to be ready for an empty result.
    EXPECT_TRUE (PresetTransfer::readFolderDragDescription (object ("dir", ""), path));
    EXPECT_TRUE (path.isEmpty());
}

TEST_F (PresetTransferTest, WhichDragsAFolderAccepts)
{
    const auto outside = documents.getChildFile ("Outside");
    ASSERT_TRUE (outside.createDirectory().wasOk());
    // In JUCE the link is the argument and the object is what it points to: LinkOut, inside the
    // root, leads to the folder outside.
    ASSERT_TRUE (outside.createSymbolicLink (at ("LinkOut"), false));
    ASSERT_TRUE (at ("Keys").createSymbolicLink (at ("Bass/LinkToKeys"), false));
    // With Keys already there this needs a file system that tells letter cases apart.
    ASSERT_TRUE (at ("keys").createDirectory().wasOk());
    writeFile (outside.getChildFile ("Out.K580Preset"), presetBytes ("out"));

    struct Case { const char* folder; const char* target; bool accepted; };
    // Read each row as folder, then target; the call below takes them the other way round, target
    // first. The answer for a drag is only a first filter, since dropping Keys on the root is
    // accepted here and refused by transferFolder as a name already taken.
    const Case folderCases[] = {
        { "Keys",         "Bass",           true  },
        { "Keys",         "",               true  },   // onto its own parent: refused later, by name
        { "Keys",         "keys",           true  },   // another folder on Linux
        { "Keys",         "Keys",           false },
        { "Keys",         "Keys/Vintage",   false },
        { "Keys",         "Bass/LinkToKeys", false },  // the folder itself, through a link
        { "",             "Bass",           false },   // the preset root never moves
        { "Keys",         "LinkOut",        false },   // would land outside the root
        { "Keys",         "Missing",        false },
        { "Missing",      "Bass",           false },
        { "Keys/EP.K580Preset", "Bass",     false },
    };

    for (const auto& c : folderCases)
    {
        SCOPED_TRACE (juce::String (c.folder) + " -> " + c.target);
        EXPECT_EQ (PresetTransfer::canReceiveFolder (at (c.target), at (c.folder), root), c.accepted);
    }

    // Folders can be dragged only within the preset root, so a real folder from elsewhere is
    // refused even for a good target.
    EXPECT_FALSE (PresetTransfer::canReceiveFolder (at ("Bass"), outside, root));

    // The two flags part in two rows. A preset from outside the root can be imported but is no
    // drag from the list, and an empty list is accepted for import only. One unsuitable file
    // refuses the whole drag, as the row with Default shows. No folder called FAV exists in this
    // tree, so it is no target.
    struct FilesCase { std::vector<juce::File> files; const char* target; bool list, import; };
    const FilesCase fileCases[] = {
        { { at ("Keys/EP.K580Preset") },                              "Bass",    true,  true  },
        { { at ("Keys/EP.K580Preset"), at ("Keys/Organ.K580Preset") }, "Pads",    true,  true  },
        { { at ("Keys/EP.K580Preset"), at ("Default.K580Preset") },   "Bass",    false, false },
        { { at ("Keys/EP.K580Preset") },                              "FAV",     false, false },
        { { at ("Keys/EP.K580Preset") },                              "LinkOut", false, false },
        { { at ("Keys") },                                            "Bass",    false, false },
        { { outside.getChildFile ("Out.K580Preset") },                "Bass",    false, true  },
        { { outside.getChildFile ("notes.txt") },                     "Bass",    false, false },
        { {},                                                         "Bass",    false, true  },
    };

    for (const auto& c : fileCases)
    {
        juce::StringArray list;
        for (const auto& f : c.files)
            list.add (f.getFullPathName());

        SCOPED_TRACE (list.joinIntoString (", ") + " -> " + c.target);
        EXPECT_EQ (PresetTransfer::canReceivePresets (at (c.target), list, root), c.list);
        EXPECT_EQ (PresetTransfer::canImportFiles (at (c.target), list, root), c.import);
    }
}

TEST_F (PresetTransferTest, PresetsMoveOrCopyAndNeverReplace)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> sources;
        const char* target;
        bool copy;
        // Counts the files that did not arrive, not whether the call as a whole succeeded.
        int failures;
        std::vector<std::pair<const char*, const char*>> present;   // file, origin of its bytes
        std::vector<const char*> absent;
    };

    // A clash stops only the file concerned: with EP taken in Pads, Organ still moves and the
    // count is 1. Moving two presets onto their own folder counts 2, as each finds its name taken
    // by itself.
    const Case cases[] = {
        { "move one", { "Keys/Organ.K580Preset" }, "Bass", false, 0,
          { { "Bass/Organ.K580Preset", "Keys/Organ.K580Preset" } }, { "Keys/Organ.K580Preset" } },
        { "copy one", { "Keys/Organ.K580Preset" }, "Bass", true, 0,
          { { "Bass/Organ.K580Preset", "Keys/Organ.K580Preset" }, { "Keys/Organ.K580Preset", "Keys/Organ.K580Preset" } }, {} },
        { "one of two conflicts", { "Keys/EP.K580Preset", "Keys/Organ.K580Preset" }, "Pads", false, 1,
          { { "Pads/EP.K580Preset", "Pads/EP.K580Preset" }, { "Keys/EP.K580Preset", "Keys/EP.K580Preset" },
            { "Pads/Organ.K580Preset", "Keys/Organ.K580Preset" } }, { "Keys/Organ.K580Preset" } },
        { "onto their own folder", { "Keys/EP.K580Preset", "Keys/Organ.K580Preset" }, "Keys", false, 2,
          { { "Keys/EP.K580Preset", "Keys/EP.K580Preset" }, { "Keys/Organ.K580Preset", "Keys/Organ.K580Preset" } }, {} },
        { "the Default preset stays", { "Default.K580Preset" }, "Bass", false, 1,
          { { "Default.K580Preset", "Default.K580Preset" } }, { "Bass/Default.K580Preset" } },
        { "a missing source", { "Keys/Gone.K580Preset" }, "Bass", false, 1, {}, { "Bass/Gone.K580Preset" } },
        { "letter case differs: not the same file", { "Keys/EP.K580Preset" }, "Bass/ep", false, 0,
          { { "Bass/ep/EP.K580Preset", "Keys/EP.K580Preset" }, { "Bass/ep/ep.K580Preset", "Bass/ep/ep.K580Preset" } }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every case starts from the fresh tree plus one lower-case "ep" preset, which the last
        // case needs as a neighbour for "EP".
        buildFixture();
        preset ("Bass/ep/ep.K580Preset");
        const auto before = snapshot();

        juce::StringArray list;
        for (const auto* s : c.sources)
            list.add (at (s).getFullPathName());

        // What a move put in a new place is reported, as (old place, new place); a copy reports nothing.
        juce::StringArray moved, expectedMoved;
        const auto report = [&moved] (const juce::File& from, const juce::File& to)
        {
            moved.add (from.getFullPathName() + " -> " + to.getFullPathName());
        };

        // The reports are gathered during this call, so they can be compared as soon as it
        // returns.
        EXPECT_EQ (PresetTransfer::transferPresets (list, at (c.target), c.copy, root, report), c.failures);

        for (const auto& [file, origin] : c.present)
        {
            EXPECT_EQ (originOf (at (file)), origin) << file;
            // The expected reports follow from the table: in a move, a file whose bytes come from
            // another place must have been reported. In the clash case only Pads/Organ qualifies,
            // as both EP files still hold their own bytes.
            if (! c.copy && juce::String (file) != origin)
                expectedMoved.add (at (origin).getFullPathName() + " -> " + at (file).getFullPathName());
        }
        // Order counts too, so reports must come in the order in which the table lists the moved
        // files.
        EXPECT_EQ (moved, expectedMoved);
        for (const auto* file : c.absent)
            EXPECT_FALSE (at (file).exists()) << file;

        expectNothingLost (before);
        // Unfinished copies carry this prefix, and none may be left in the target, whether the
        // transfer worked or not.
        EXPECT_TRUE (at (c.target).findChildFiles (juce::File::findFiles, false, ".k580-partial*").isEmpty());
    }
}

TEST_F (PresetTransferTest, FoldersMoveOrCopyWholeAndNeverIntoThemselves)
{
    // A link loop and a hidden file inside the folder: the copy copies the link as a link and ends.
    ASSERT_TRUE (at ("Keys").createSymbolicLink (at ("Keys/Vintage/Loop"), false));

    ASSERT_EQ (PresetTransfer::transferFolder (at ("Keys"), at ("Bass"), true, root), PresetTransfer::Outcome::done);
    EXPECT_EQ (originOf (at ("Bass/Keys/Vintage/Rhodes.K580Preset")), "Keys/Vintage/Rhodes.K580Preset");
    EXPECT_EQ (originOf (at ("Bass/Keys/.hidden.K580Preset")), "Keys/.hidden.K580Preset");
    EXPECT_TRUE (at ("Bass/Keys/Vintage/Loop").isSymbolicLink());
    // It was a copy, so the source must still be in place.
    EXPECT_EQ (originOf (at ("Keys/EP.K580Preset")), "Keys/EP.K580Preset");

    // Same name in the target: nothing moves, nothing merges.
    const auto before = snapshot();
    EXPECT_EQ (PresetTransfer::transferFolder (at ("Keys"), at ("Bass"), false, root), PresetTransfer::Outcome::nameTaken);
    // Pads/Vintage is empty, yet its name counts as taken; a folder is not merged even where
    // nothing could clash.
    EXPECT_EQ (PresetTransfer::transferFolder (at ("Keys/Vintage"), at ("Pads"), true, root), PresetTransfer::Outcome::nameTaken);
    EXPECT_EQ (PresetTransfer::transferFolder (at ("Keys"), at (""), false, root), PresetTransfer::Outcome::nameTaken);
    // Moving a folder into its own subfolder is a failure and not a name clash, so the user would
    // see a different warning.
    EXPECT_EQ (PresetTransfer::transferFolder (at ("Keys"), at ("Keys/Vintage"), false, root), PresetTransfer::Outcome::failed);
    // The same number of entries and no lost bytes together show that the four refused calls
    // neither added nor dropped anything.
    EXPECT_EQ (snapshot().size(), before.size());
    expectNothingLost (before);

    // The same folder now goes to a place with no Keys in it, which shows that the refusals came
    // from the targets and left the source able to move.
    ASSERT_EQ (PresetTransfer::transferFolder (at ("Keys"), at ("Pads/Vintage"), false, root), PresetTransfer::Outcome::done);
    EXPECT_FALSE (at ("Keys").exists());
    EXPECT_EQ (originOf (at ("Pads/Vintage/Keys/Organ.K580Preset")), "Keys/Organ.K580Preset");
    expectNothingLost (before);
}

TEST_F (PresetTransferTest, FilesFromTheFileManagerAreCheckedAndNamedSafely)
{
    const auto outside = documents.getChildFile ("Downloads");
    // Built by hand: getChildFile would take "~x" for a path in the home folder.
    auto source = [&] (const char* name, const juce::MemoryBlock& bytes)
    {
        const juce::File file (outside.getFullPathName() + "/" + name);
        writeFile (file, bytes);
        return file;
    };

    // The length of 15 covers the text without its terminating zero.
    const juce::MemoryBlock text ("just some notes", 15);
    // Written by the same StateBlob code, so the blob is well formed and only the type of its tree
    // is foreign.
    const juce::MemoryBlock foreignBlob = StateBlob::write (juce::ValueTree ("OtherPlugin"));

    const auto big = outside.getChildFile ("Big.K580Preset");
    ASSERT_TRUE (outside.createDirectory().wasOk());
    {
        juce::FileOutputStream out (big);
        ASSERT_TRUE (out.openedOk());
        // Real preset bytes at the start leave the size as the thing that is wrong. The block
        // closes the stream, and so flushes it, before truncate sets the length.
        out.write (presetBytes ("big").getData(), presetBytes ("big").getSize());
    }
    // One byte over the limit, the smallest size that must be refused. Growing a file this way
    // fills it with zeros without writing them.
    ASSERT_EQ (::truncate (big.getFullPathName().toRawUTF8(), StateBlob::maxFileSize + 1), 0);

    struct Case { juce::File file; const char* target; int failures; const char* landsAs; };
    // All sources are created while this table is built, before the first import, so the counts in
    // the loop change through imports alone. The extension is written in its usual letter case on
    // arrival, and the leading dot of ".Hidden" is dropped so that the import can be seen in the
    // list.
    const Case cases[] = {
        { source ("Lead.K580Preset", presetBytes ("lead")),  "Bass", 0, "Bass/Lead.K580Preset" },
        { source ("lower.k580preset", presetBytes ("low")),  "Bass", 0, "Bass/lower.K580Preset" },
        { source (".Hidden.K580Preset", presetBytes ("h")),  "Bass", 0, "Bass/Hidden.K580Preset" },
        { source ("~x.K580Preset", presetBytes ("tilde")),   "Bass", 0, "Bass/x.K580Preset" },
        { source ("Warm.K580Preset", presetBytes ("new")),   "Pads", 1, nullptr },
        { source ("Notes.K580Preset", text),                 "Bass", 1, nullptr },
        { source ("Other.K580Preset", foreignBlob),          "Bass", 1, nullptr },
        { big,                                               "Bass", 1, nullptr },
        { outside,                                           "Bass", 1, nullptr },
        { juce::File(),                                      "Bass", 1, nullptr },
        { source ("~.K580Preset", presetBytes ("t")),        "Bass", 1, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFullPathName());
        // The snapshot takes in the documents folder with Downloads, so a good import adds exactly
        // one entry: the new file appears and its source stays.
        const auto before = snapshot();
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        // The number of entries in the home folder must not change, which would show a "~x" that
        // was resolved as a home path.
        const auto homeBefore = home.findChildFiles (juce::File::findFilesAndDirectories, false).size();

        EXPECT_EQ (PresetTransfer::importFiles ({ c.file.getFullPathName() }, at (c.target), root), c.failures);

        if (c.landsAs != nullptr)
        {
            EXPECT_EQ (at (c.landsAs).getSize(), c.file.getSize());
            EXPECT_EQ (snapshot().size(), before.size() + 1);
        }
        else
        {
            EXPECT_EQ (snapshot().size(), before.size());
        }

        // Importing copies, so the source has to survive success and failure alike. The empty File
        // is excepted because it never existed.
        EXPECT_TRUE (c.file == juce::File() || c.file.exists());
        EXPECT_EQ (home.findChildFiles (juce::File::findFilesAndDirectories, false).size(), homeBefore);
        expectNothingLost (before);
    }

    // Checked by content, as the counts above would not notice a Warm overwritten in place.
    EXPECT_EQ (originOf (at ("Pads/Warm.K580Preset")), "Pads/Warm.K580Preset");
}

TEST (SafeImportName, CleansWhatCouldEscapeOrHide)
{
    struct Case { juce::String in, out; };
    // The extension is taken off first and the rest is then trimmed: " ..Lead. .K580Preset" leaves
    // " ..Lead. " and then "Lead". Where nothing remains the result is empty, which means refused,
    // and so does the reserved name Default. The literal with \x01 is split because a "c" directly
    // after it would be read as another hex digit.
    const Case cases[] = {
        { "Lead.K580Preset",           "Lead.K580Preset" },
        { "Lead v1.2.K580Preset",      "Lead v1.2.K580Preset" },
        { " ..Lead. .K580Preset",      "Lead.K580Preset" },
        { "~x.K580Preset",             "x.K580Preset" },
        { "~~/.K580Preset",            "" },
        { ".hidden.k580preset",        "hidden.K580Preset" },
        { "a:b\x01" "c.K580Preset",    "abc.K580Preset" },
        { "Default.K580Preset",        "" },
        { "..K580Preset",              "" },
        { ".K580Preset",               "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetTransfer::safeImportName (c.in), c.out) << c.in;

    // Long names end within 255 bytes, extension included, and are cut between characters.
    const auto longName = PresetTransfer::safeImportName (juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 130) + ".K580Preset");
    EXPECT_LE (longName.getNumBytesAsUTF8(), 255u);
    EXPECT_TRUE (longName.endsWith (".K580Preset"));
    EXPECT_TRUE (longName.startsWith (juce::CharPointer_UTF8 ("\xc3\xa9")));
}

TEST_F (PresetTransferTest, AcrossFileSystemsTheSourceGoesOnlyAfterAVerifiedCopy)
{
    // The mount lies inside the preset root but is a file system of its own, where a plain rename
    // from Keys cannot work and the data must be copied. It has to stay mounted until the last
    // check, so the object lives as long as the test.
    const ScopedTmpfs remote (at ("Remote"), "256k");
    if (! remote.ok())
        GTEST_SKIP() << "no right to mount a tmpfs";

    // Taken with the mount in place, so the later comparison finds files again that moved onto it.
    const auto before = snapshot();

    ASSERT_EQ (PresetTransfer::transferFolder (at ("Keys"), at ("Remote"), false, root), PresetTransfer::Outcome::done);
    EXPECT_FALSE (at ("Keys").exists());
    EXPECT_EQ (originOf (at ("Remote/Keys/Vintage/Rhodes.K580Preset")), "Keys/Vintage/Rhodes.K580Preset");
    EXPECT_EQ (originOf (at ("Remote/Keys/.hidden.K580Preset")), "Keys/.hidden.K580Preset");

    // A single preset takes the same route across the boundary; 0 is the number of failures.
    EXPECT_EQ (PresetTransfer::transferPresets (paths ({ at ("Pads/Warm.K580Preset") }), at ("Remote"), false, root), 0);
    EXPECT_FALSE (at ("Pads/Warm.K580Preset").exists());
    EXPECT_EQ (originOf (at ("Remote/Warm.K580Preset")), "Pads/Warm.K580Preset");
    expectNothingLost (before);

    // A folder too large for the other file system: the copy fails, nothing appears under its
    // name, no partial copy is left, and the source keeps every byte.
    ASSERT_TRUE (at ("Pads/Huge").createDirectory().wasOk());
    // 300 KiB against a file system of 256 KiB, so the copy is bound to run out of space however
    // the earlier files were stored.
    juce::MemoryBlock bulk (300 * 1024, true);
    writeFile (at ("Pads/Huge/bulk.bin"), bulk);
    // A small preset beside the bulk file, to show that the source survives in full and not just
    // the file that did not fit.
    preset ("Pads/Huge/Keep.K580Preset");

    EXPECT_EQ (PresetTransfer::transferFolder (at ("Pads"), at ("Remote"), false, root), PresetTransfer::Outcome::failed);
    EXPECT_FALSE (at ("Remote/Pads").exists());
    // The prefix begins with a dot, so a leftover would be easy to miss in a file manager while
    // still using up the space.
    EXPECT_TRUE (at ("Remote").findChildFiles (juce::File::findFilesAndDirectories, false, ".k580-partial*").isEmpty());
    EXPECT_EQ (at ("Pads/Huge/bulk.bin").getSize(), (juce::int64) bulk.getSize());
    EXPECT_EQ (originOf (at ("Pads/Huge/Keep.K580Preset")), "Pads/Huge/Keep.K580Preset");
}

TEST (DropWarnings, SayWhatHappened)
{
    struct Case { PresetTransfer::Warning warning; const char* title; const char* text; };
    // The flag selects the wording, true for a copy and false for a move. A failed import shares
    // its text with a failed copy, so only the title tells the two apart.
    const Case cases[] = {
        { PresetTransfer::folderNameTaken(),             "Move Folder",   "A folder with the same name already exists here." },
        { PresetTransfer::folderTransferFailed (false),  "Move Folder",   "Move failed. Check permissions or disk." },
        { PresetTransfer::folderTransferFailed (true),   "Copy Folder",   "Copy failed. Check permissions or disk." },
        { PresetTransfer::presetsTransferFailed (false), "Move Preset",   "Some files could not be moved." },
        { PresetTransfer::presetsTransferFailed (true),  "Copy Preset",   "Some files could not be copied." },
        { PresetTransfer::importFailed(),                "Import Preset", "Some files could not be copied." },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.warning.title, c.title);
        EXPECT_EQ (c.warning.text, c.text);
    }
}

TEST_F (PresetTransferTest, NamesThatLookLikeShortcutsStayEntriesOfTheirFolder)
{
    // JUCE reads "~x" as a home folder; every move, copy, rename and import here joins names as text.
    const ScopedHome home (documents.getChildFile ("home"));

    const auto outside = documents.getChildFile ("Downloads");
    const juce::String ext (".K580Preset");
    // Joins by text, since getChildFile would itself resolve "~x" and the test would then look in
    // the wrong place.
    auto child = [] (const juce::File& folder, const juce::String& name) { return juce::File (folder.getFullPathName() + "/" + name); };

    for (const auto* name : { "~x", "~", "-x", "x:y", "a\\b", " spaced ", "new\nline" })
    {
        SCOPED_TRACE (juce::String (name).replace ("\n", "\\n"));
        buildFixture();
        const auto src = at ("Bass"), dst = at ("Pads");
        // Each name is used three times, for a preset, for a folder holding a preset, and for a
        // file to import. Each gets different bytes, so losing one can't be hidden by another.
        writeFile (child (src, name + ext), presetBytes (name));
        writeFile (child (child (src, name), "In.K580Preset"), presetBytes (juce::String (name) + "/In"));
        writeFile (child (outside, name + ext), presetBytes (juce::String ("import ") + name));
        const auto before = snapshot();

        // Moved to Pads and then copied back, so afterwards both folders hold the file and the
        // name has passed through both ways of transfer.
        EXPECT_EQ (PresetTransfer::transferPresets (juce::StringArray { child (src, name + ext).getFullPathName() }, dst, false, root), 0);
        EXPECT_TRUE (child (dst, name + ext).existsAsFile());
        EXPECT_EQ (PresetTransfer::transferPresets (juce::StringArray { child (dst, name + ext).getFullPathName() }, src, true, root), 0);
        EXPECT_TRUE (child (src, name + ext).existsAsFile());

        // The same round for the folder with the bare name; the preset inside it shows that the
        // contents came along.
        EXPECT_EQ (PresetTransfer::transferFolder (child (src, name), dst, false, root), PresetTransfer::Outcome::done);
        EXPECT_TRUE (child (child (dst, name), "In.K580Preset").existsAsFile());
        EXPECT_EQ (PresetTransfer::transferFolder (child (dst, name), src, true, root), PresetTransfer::Outcome::done);
        EXPECT_TRUE (child (child (src, name), "In.K580Preset").existsAsFile());

        const auto renamed = child (dst, juce::String (name) + " 2" + ext);
        // The rename also frees the original name in Pads, which the import below needs whenever
        // the name comes through unchanged.
        EXPECT_TRUE (FileMoves::renameNoReplace (child (dst, name + ext), renamed).wasOk());
        EXPECT_TRUE (renamed.existsAsFile());

        // An import takes a cleaned name ("~" alone leaves none, and is refused).
        const auto imported = PresetTransfer::safeImportName (juce::String (name) + ext);
        // The expected count depends on the name: when nothing is left of it the import must
        // report one failure, otherwise none.
        EXPECT_EQ (PresetTransfer::importFiles (juce::StringArray { child (outside, name + ext).getFullPathName() }, dst, root),
                   imported.isEmpty() ? 1 : 0);
        EXPECT_TRUE (imported.isEmpty() || child (dst, imported).existsAsFile());

        expectNothingLost (before);
        EXPECT_TRUE (home.isEmpty());
        // buildFixture resets only the preset root, so the import source is removed here for the
        // next name.
        outside.deleteRecursively();
    }
}
