/*
 * Moves and renames real files under a temporary folder and checks what arrives in the trash, what
 * stays in place, and which folders the XDG settings select. The FileMovesTest fixture gives each
 * of its tests a fresh folder and points the home trash into it. Tests that need a second file
 * system mount one at "volume" inside that folder. The read-only case starts this binary again as
 * an unprivileged user, passes the entry in an environment variable and reads the outcome from the
 * child's printed output. The XDG tests change variables of the whole process, so they keep the
 * old values to put back at their end.
 */
#include "platform/FileMoves.h"
#include "platform/SpecialFolders.h"

#include <gtest/gtest.h>

#include "support/ChildTests.h"
#include "support/ScopedHome.h"
#include "support/ScopedTmpfs.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
    /** Runs one disabled test of this binary as the unprivileged user (root may write anything)
        with the entry to delete in the environment; returns what it printed as its outcome. */
    juce::String runUnprivileged (const juce::String& test, const juce::File& entry)
    {
        ::setenv ("K580_TRASH_ENTRY", entry.getFullPathName().toRawUTF8(), 1);
        juce::ChildProcess child;
        const bool started = child.start (childtests::command (test, true));
        const auto output = started ? child.readAllProcessOutput() : juce::String();
        ::unsetenv ("K580_TRASH_ENTRY");

        // Without exactly one passed test the whole output is returned, so the caller's comparison
        // fails and shows it. A filter that matches nothing also ends up here, as it reports 0
        // tests.
        if (! output.contains ("[  PASSED  ] 1 test"))
            return output;

        return output.fromFirstOccurrenceOf ("outcome: ", false, false).upToFirstOccurrenceOf (";", false, false);
    }

    class FileMovesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // mkdtemp writes the final name over the X characters, so this has to be a writable
            // array and not a pointer to a literal.
            char folderTemplate[] = "/tmp/k580-moves-XXXXXX";
            ASSERT_NE (::mkdtemp (folderTemplate), nullptr);
            folder = juce::File (folderTemplate);
            // Only the path is set here; neither "share" nor "Trash" exists yet, so a test can see
            // the folders being made or put a file in their way.
            trash = folder.getChildFile ("share/Trash");
            SpecialFolders::setTrashFolderOverride (trash);
        }

        void TearDown() override
        {
            SpecialFolders::setTrashFolderOverride ({});
            ::chmod (folder.getChildFile ("share").getFullPathName().toRawUTF8(), 0755);
            folder.deleteRecursively();
        }

        // Creates missing parent folders and replaces a file that is already there. A path
        // beginning with "volume/" lands on the mounted file system if a test has mounted one.
        juce::File write (const juce::String& relative, const char* text)
        {
            auto f = folder.getChildFile (relative);
            f.getParentDirectory().createDirectory();
            f.replaceWithText (text);
            return f;
        }

        juce::File folder, trash;
    };
}

TEST_F (FileMovesTest, RenameNeverReplacesAnotherEntry)
{
    // The two names differ only in letter case, which makes them two separate files on a
    // case-sensitive file system.
    const auto a = write ("p/preset.K580Preset", "lower");
    const auto b = write ("p/Preset.K580Preset", "upper");

    EXPECT_TRUE (FileMoves::renameNoReplace (a, b).failed());
    EXPECT_EQ (a.loadFileAsString(), "lower");
    EXPECT_EQ (b.loadFileAsString(), "upper");

    // A change of letter case alone, onto no other file, is an ordinary rename.
    const auto c = folder.getChildFile ("p/PRESET.K580Preset");
    EXPECT_TRUE (FileMoves::renameNoReplace (a, c).wasOk());
    EXPECT_FALSE (a.exists());
    EXPECT_EQ (c.loadFileAsString(), "lower");

    // Folders too.
    write ("x/keep.txt", "x");
    write ("y/keep.txt", "y");
    EXPECT_TRUE (FileMoves::renameNoReplace (folder.getChildFile ("x"), folder.getChildFile ("y")).failed());
    EXPECT_EQ (folder.getChildFile ("y/keep.txt").loadFileAsString(), "y");
    EXPECT_TRUE (FileMoves::isSameEntry (c, c));
    EXPECT_FALSE (FileMoves::isSameEntry (b, c));
}

TEST_F (FileMovesTest, TrashKeepsWhatTheFileManagerNeedsToRestore)
{
    const auto preset = write ("Presets/Lead 100%.K580Preset", "bytes");
    const auto sub = write ("Presets/Sub/Deep/A.K580Preset", "a").getParentDirectory().getParentDirectory();

    ASSERT_FALSE (trash.exists());
    ASSERT_TRUE (FileMoves::moveToTrash (preset).wasOk());
    EXPECT_FALSE (preset.exists());
    EXPECT_EQ (trash.getChildFile ("files/Lead 100%.K580Preset").loadFileAsString(), "bytes");

    const auto info = trash.getChildFile ("info/Lead 100%.K580Preset.trashinfo").loadFileAsString();
    EXPECT_TRUE (info.endsWithChar ('\n'));
    juce::StringArray lines;
    lines.addLines (info.trimEnd());
    ASSERT_EQ (lines.size(), 3) << info;
    EXPECT_EQ (lines[0], "[Trash Info]");
    // The path is absolute and percent-encoded with its slashes kept: the space becomes %20 and
    // the percent sign itself %25.
    EXPECT_EQ (lines[1], "Path=" + folder.getFullPathName() + "/Presets/Lead%20100%25.K580Preset");
    EXPECT_TRUE (lines[2].startsWith ("DeletionDate="));
    // The time of deletion varies, so only the length is compared: 13 characters for the key and
    // 19 for the date make 32.
    EXPECT_EQ (lines[2].length(), (int) juce::String ("DeletionDate=2027-01-01T10:00:00").length());

    // A second entry of the same name gets a name of its own; whole folders go as they are.
    const auto again = write ("Presets/Lead 100%.K580Preset", "second");
    ASSERT_TRUE (FileMoves::moveToTrash (again).wasOk());
    // The number goes after the whole name, extension included, and the info file carries the same
    // numbered name, so the two still belong together.
    EXPECT_EQ (trash.getChildFile ("files/Lead 100%.K580Preset.2").loadFileAsString(), "second");
    EXPECT_TRUE (trash.getChildFile ("info/Lead 100%.K580Preset.2.trashinfo").existsAsFile());

    ASSERT_TRUE (FileMoves::moveToTrash (sub).wasOk());
    EXPECT_EQ (trash.getChildFile ("files/Sub/Deep/A.K580Preset").loadFileAsString(), "a");
}

TEST_F (FileMovesTest, NoTrashMeansNothingIsDeleted)
{
    const auto preset = write ("Presets/A.K580Preset", "a");

    // The trash's parent is a file: no trash folder can be made.
    write ("share", "not a folder");
    EXPECT_TRUE (FileMoves::moveToTrash (preset).failed());
    EXPECT_EQ (preset.loadFileAsString(), "a");
    // With this file gone a trash folder can be made again, so the failure expected for "missing"
    // at the end comes from the entry itself.
    folder.getChildFile ("share").deleteFile();

    // A file system whose top folder takes no trash (read-only to this user): nothing is moved or
    // copied, and the caller learns that no trash could take the entry.
    const ScopedTmpfs volume (folder.getChildFile ("volume"), "1m");
    // Needs the right to mount and the setpriv tool; without either, only this part is left out
    // and the rest of the test still runs.
    if (volume.ok() && childtests::setpriv().existsAsFile())
    {
        // The entry is written while the top folder still has its first permissions. Afterwards
        // the top is closed to writing, Sub goes to user 65534 so that its own permissions do not
        // block the move, and the outer folder is opened to 0755, because mkdtemp makes it 0700
        // and another user could not get through it.
        const auto onVolume = write ("volume/Sub/A.K580Preset", "a");
        ::chmod (folder.getChildFile ("volume").getFullPathName().toRawUTF8(), 0555);
        ::chown (folder.getChildFile ("volume/Sub").getFullPathName().toRawUTF8(), 65534, 65534);
        ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
        EXPECT_EQ (runUnprivileged ("FileMovesChild.DISABLED_NoTrashOnAReadOnlyTopFolder", onVolume), "no trash");
        EXPECT_EQ (onVolume.loadFileAsString(), "a");
        // Sub is the one entry expected at the top, so no trash folder was left behind there.
        EXPECT_EQ (folder.getChildFile ("volume").findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1);
    }

    EXPECT_TRUE (FileMoves::moveToTrash (folder.getChildFile ("missing")).failed());
}

TEST (SpecialFolders, ConfigurationAndTrashFollowTheXdgVariables)
{
    // The test process runs with a home folder of its own (the test main sets HOME).
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto* savedConfig = std::getenv ("XDG_CONFIG_HOME");
    const auto* savedData = std::getenv ("XDG_DATA_HOME");
    // The values are copied because setenv may invalidate what getenv returned. After that the old
    // pointers serve only to tell a variable that was unset from one that was empty.
    const juce::String oldConfig = savedConfig != nullptr ? savedConfig : "", oldData = savedData != nullptr ? savedData : "";

    struct Case { const char* config; const char* data; juce::String expectedConfig, expectedTrash; };
    // An absolute value is used as it is, with "/Trash" added to the data folder. A relative value
    // counts as if the variable were unset and gives the defaults under the home folder.
    const Case cases[] = {
        { "/tmp/k580-xdg/config", "/tmp/k580-xdg/data", "/tmp/k580-xdg/config", "/tmp/k580-xdg/data/Trash" },
        { "relative/config",      "relative/data",      home.getFullPathName() + "/.config", home.getFullPathName() + "/.local/share/Trash" },
        { nullptr,                nullptr,              home.getFullPathName() + "/.config", home.getFullPathName() + "/.local/share/Trash" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.config == nullptr ? "unset" : c.config);
        if (c.config != nullptr) ::setenv ("XDG_CONFIG_HOME", c.config, 1); else ::unsetenv ("XDG_CONFIG_HOME");
        if (c.data != nullptr) ::setenv ("XDG_DATA_HOME", c.data, 1); else ::unsetenv ("XDG_DATA_HOME");
        EXPECT_EQ (SpecialFolders::getConfigFolder().getFullPathName(), c.expectedConfig);
        EXPECT_EQ (SpecialFolders::getTrashFolder().getFullPathName(), c.expectedTrash);
    }

    // An override wins over the variables.
    SpecialFolders::setConfigFolderOverride (juce::File ("/tmp/k580-override"));
    EXPECT_EQ (SpecialFolders::getConfigFolder(), juce::File ("/tmp/k580-override"));
    SpecialFolders::setConfigFolderOverride ({});

    if (savedConfig != nullptr) ::setenv ("XDG_CONFIG_HOME", oldConfig.toRawUTF8(), 1); else ::unsetenv ("XDG_CONFIG_HOME");
    if (savedData != nullptr) ::setenv ("XDG_DATA_HOME", oldData.toRawUTF8(), 1); else ::unsetenv ("XDG_DATA_HOME");
}

TEST_F (FileMovesTest, DocumentsFollowTheUserDirsOfTheConfigurationFolder)
{
    // The test process runs with a home folder of its own (the test main sets HOME).
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto* savedConfig = std::getenv ("XDG_CONFIG_HOME");
    const juce::String oldConfig = savedConfig != nullptr ? savedConfig : "";
    const auto moved = folder.getChildFile ("moved-config");
    const auto homeDirs = home.getChildFile (".config/user-dirs.dirs");
    const bool hadHomeDirs = homeDirs.existsAsFile();
    ASSERT_FALSE (hadHomeDirs) << "the test home holds a user-dirs.dirs of its own";

    for (const auto* name : { "Mine", "Home's", "Mine \"quoted\"", "elsewhere" })
        ASSERT_TRUE (folder.getChildFile (name).createDirectory().wasOk());
    ASSERT_TRUE (home.getChildFile ("Docs").createDirectory().wasOk());
    ASSERT_TRUE (homeDirs.getParentDirectory().createDirectory().wasOk());
    // The home configuration names a folder other than the fallback, so a row can tell "read from
    // ~/.config" (Home's) from "nothing usable found" (Documents).
    ASSERT_TRUE (homeDirs.replaceWithText ("XDG_DOCUMENTS_DIR=\"" + folder.getChildFile ("Home's").getFullPathName() + "\"\n"));

    struct Case { const char* config; juce::String text; juce::File expected; };
    const auto fallback = home.getChildFile ("Documents");
    // The quoted row has a backslash before each inner quote in the file, and the result must hold
    // the bare quotes. The key has to match as a whole, so XDG_DOCUMENTS_DIR_OLD does not count,
    // while leading spaces do no harm. A moved configuration folder without the file gives the
    // fallback and does not turn to ~/.config.
    const Case cases[] = {
        { "moved",    "XDG_DOCUMENTS_DIR=\"" + folder.getChildFile ("Mine").getFullPathName() + "\"\n", folder.getChildFile ("Mine") },
        { "moved",    "# comment\nXDG_MUSIC_DIR=\"$HOME/Music\"\n  XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", home.getChildFile ("Docs") },
        { "moved",    "XDG_DOCUMENTS_DIR=\"" + folder.getFullPathName() + "/Mine \\\"quoted\\\"\"\n", folder.getChildFile ("Mine \"quoted\"") },
        { "moved",    "XDG_DOCUMENTS_DIR=\"/elsewhere\"\nXDG_DOCUMENTS_DIR=\"" + folder.getChildFile ("elsewhere").getFullPathName() + "\"\n",
                      folder.getChildFile ("elsewhere") },                                 // the last one counts
        { "moved",    "XDG_DOCUMENTS_DIR=\"$HOME/Missing\"\n", fallback },                 // no such folder
        { "moved",    "XDG_DOCUMENTS_DIR=\"relative/Docs\"\n", fallback },
        { "moved",    "XDG_DOCUMENTS_DIR_OLD=\"" + folder.getChildFile ("Mine").getFullPathName() + "\"\n", fallback },
        { "moved",    {}, fallback },                                                     // no file there
        { "relative", {}, folder.getChildFile ("Home's") },                               // ignored: ~/.config
        { nullptr,    {}, folder.getChildFile ("Home's") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.config == nullptr ? "unset" : c.config) + ": " + c.text);
        // Clears what the previous row wrote, so a row with empty text finds no configuration
        // folder at all.
        moved.deleteRecursively();
        if (c.text.isNotEmpty())
        {
            ASSERT_TRUE (moved.createDirectory().wasOk());
            ASSERT_TRUE (moved.getChildFile ("user-dirs.dirs").replaceWithText (c.text));
        }
        const juce::String config (c.config == nullptr ? "" : c.config);
        if (config == "moved") ::setenv ("XDG_CONFIG_HOME", moved.getFullPathName().toRawUTF8(), 1);
        else if (config == "relative") ::setenv ("XDG_CONFIG_HOME", "moved-config", 1);
        else ::unsetenv ("XDG_CONFIG_HOME");

        EXPECT_EQ (SpecialFolders::getDocumentsFolder().getFullPathName(), c.expected.getFullPathName());
    }

    // The home folder outlives this test, and the assertion near the top fails if this file is
    // still there on a later run.
    homeDirs.deleteFile();
    home.getChildFile ("Docs").deleteRecursively();
    if (savedConfig != nullptr) ::setenv ("XDG_CONFIG_HOME", oldConfig.toRawUTF8(), 1); else ::unsetenv ("XDG_CONFIG_HOME");
}

// Runs only in the unprivileged child that NoTrashMeansNothingIsDeleted starts.
TEST (FileMovesChild, DISABLED_NoTrashOnAReadOnlyTopFolder)
{
    const auto* path = std::getenv ("K580_TRASH_ENTRY");
    ASSERT_NE (path, nullptr);
    // An unprivileged user cannot make this folder, which rules out the home trash.
    SpecialFolders::setTrashFolderOverride (juce::File ("/nonexistent-k580-home/Trash"));
    bool noTrash = false;
    const auto result = FileMoves::moveToTrash (juce::File (path), &noTrash);
    // runUnprivileged cuts the text between "outcome: " and the semicolon, so both must stay as
    // they are. "refused" stands for a failure that did not set noTrash.
    std::printf ("outcome: %s;\n", result.wasOk() ? "moved" : noTrash ? "no trash" : "refused");
    std::fflush (stdout);
}

TEST_F (FileMovesTest, AnotherFileSystemUsesItsOwnTrash)
{
    const ScopedTmpfs volume (folder.getChildFile ("volume"), "1m");
    if (! volume.ok())
        GTEST_SKIP() << "no second file system can be mounted here";

    const auto top = folder.getChildFile ("volume");
    const auto uid = juce::String ((int) ::geteuid());

    struct Case { const char* setUp; const char* trash; const char* recorded; };
    // The user id is appended to the trash column: for id 0, ".Trash-" gives .Trash-0 beside Sub,
    // and ".Trash/" gives the folder 0 inside the shared one. The recorded path is relative to the
    // top of the volume, unlike the absolute path in the home trash.
    const Case cases[] = {
        { "none",         ".Trash-",  "Sub/A.K580Preset" },   // made on first use
        { "sticky",       ".Trash/",  "Sub/A.K580Preset" },   // the administrator's shared trash
        { "not sticky",   ".Trash-",  "Sub/A.K580Preset" },   // unsafe: another user could read it
        { "link",         ".Trash-",  "Sub/A.K580Preset" },   // a link is never a trash
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.setUp);
        // Each row starts from an empty volume. A link is removed as a link, so the cleanup does
        // not reach through it into its target.
        for (const auto& f : top.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
            f.isSymbolicLink() ? (void) f.deleteFile() : (void) f.deleteRecursively();

        const juce::String setUp (c.setUp);
        const auto shared = top.getChildFile (".Trash");
        if (setUp == "sticky" || setUp == "not sticky")
        {
            ASSERT_TRUE (shared.createDirectory().wasOk());
            ::chmod (shared.getFullPathName().toRawUTF8(), setUp == "sticky" ? 01777 : 0777);
        }
        if (setUp == "link")
        {
            // The target is itself a sticky folder with mode 01777, so nothing but being reached
            // through a link speaks against it.
            ASSERT_TRUE (top.getChildFile ("elsewhere").createDirectory().wasOk());
            ::chmod (top.getChildFile ("elsewhere").getFullPathName().toRawUTF8(), 01777);
            ASSERT_TRUE (top.getChildFile ("elsewhere").createSymbolicLink (shared, false));
        }

        const auto entry = write ("volume/Sub/A.K580Preset", "a");
        ASSERT_TRUE (FileMoves::moveToTrash (entry).wasOk());
        EXPECT_FALSE (entry.exists());

        const auto trashFolder = top.getChildFile (juce::String (c.trash) + uid);
        EXPECT_EQ (trashFolder.getChildFile ("files/A.K580Preset").loadFileAsString(), "a");
        EXPECT_TRUE (trashFolder.getChildFile ("info/A.K580Preset.trashinfo").loadFileAsString()
                         .contains ("\nPath=" + juce::String (c.recorded) + "\n"));

        struct stat st {};
        // lstat does not follow links, so a link in place of the trash folder would fail the
        // directory check.
        ASSERT_EQ (::lstat (trashFolder.getFullPathName().toRawUTF8(), &st), 0);
        EXPECT_TRUE (S_ISDIR (st.st_mode));
        EXPECT_EQ (st.st_mode & 0777, 0700u);
        EXPECT_FALSE (trash.exists());   // the home trash is on another file system
        EXPECT_TRUE (top.getChildFile ("elsewhere").findChildFiles (juce::File::findFiles, true, "*").isEmpty());
    }
}

TEST_F (FileMovesTest, NamesAreTrashEntriesAndNeverShortcuts)
{
    // JUCE reads "~x" as a home folder and "/x" as an absolute path; a trash entry is named as it is.
    const ScopedHome home (folder.getChildFile ("home"));

    const char* const names[] = { "~x", "~", "-x", ".x", "x:y", "a\\b", " spaced ", "new\nline", "~x.K580Preset" };

    for (const auto* name : names)
    {
        SCOPED_TRACE (name);
        // The path is joined as text because getChildFile would take "~x" for a path of its own
        // and leave the Presets folder.
        const auto entry = juce::File (folder.getFullPathName() + "/Presets/" + name);
        ASSERT_TRUE (entry.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (entry.replaceWithText ("bytes"));

        ASSERT_TRUE (FileMoves::moveToTrash (entry).wasOk());
        EXPECT_FALSE (entry.exists());
        EXPECT_EQ (juce::File (trash.getFullPathName() + "/files/" + name).loadFileAsString(), "bytes");
        EXPECT_TRUE (juce::File (trash.getFullPathName() + "/info/" + name + ".trashinfo").existsAsFile());
    }

    // A name wrongly expanded as a home folder would have left something in this substitute home.
    EXPECT_TRUE (home.isEmpty());
}
