#include "platform/FileMoves.h"
#include "platform/SpecialFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    class FileMovesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            char folderTemplate[] = "/tmp/k580-moves-XXXXXX";
            ASSERT_NE (::mkdtemp (folderTemplate), nullptr);
            folder = juce::File (folderTemplate);
            trash = folder.getChildFile ("share/Trash");
            SpecialFolders::setTrashFolderOverride (trash);
        }

        void TearDown() override
        {
            SpecialFolders::setTrashFolderOverride ({});
            ::chmod (folder.getChildFile ("share").getFullPathName().toRawUTF8(), 0755);
            folder.deleteRecursively();
        }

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
    EXPECT_EQ (lines[1], "Path=" + folder.getFullPathName() + "/Presets/Lead%20100%25.K580Preset");
    EXPECT_TRUE (lines[2].startsWith ("DeletionDate="));
    EXPECT_EQ (lines[2].length(), (int) juce::String ("DeletionDate=2027-01-01T10:00:00").length());

    // A second entry of the same name gets a name of its own; whole folders go as they are.
    const auto again = write ("Presets/Lead 100%.K580Preset", "second");
    ASSERT_TRUE (FileMoves::moveToTrash (again).wasOk());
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
    folder.getChildFile ("share").deleteFile();

    // A trash on another file system: the kernel refuses the rename, nothing is copied.
    char shmTemplate[] = "/dev/shm/k580-trash-XXXXXX";
    if (::mkdtemp (shmTemplate) != nullptr)
    {
        struct stat a {}, b {};
        ::stat (shmTemplate, &a);
        ::stat (folder.getFullPathName().toRawUTF8(), &b);

        if (a.st_dev != b.st_dev)
        {
            SpecialFolders::setTrashFolderOverride (juce::File (shmTemplate).getChildFile ("Trash"));
            EXPECT_TRUE (FileMoves::moveToTrash (preset).failed());
            EXPECT_EQ (preset.loadFileAsString(), "a");
            EXPECT_TRUE (juce::File (shmTemplate).getChildFile ("Trash/info").findChildFiles (juce::File::findFiles, false).isEmpty());
        }

        juce::File (shmTemplate).deleteRecursively();
    }

    EXPECT_TRUE (FileMoves::moveToTrash (folder.getChildFile ("missing")).failed());
}

TEST (SpecialFolders, ConfigurationAndTrashFollowTheXdgVariables)
{
    // The test process runs with a home folder of its own (the test main sets HOME).
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto* savedConfig = std::getenv ("XDG_CONFIG_HOME");
    const auto* savedData = std::getenv ("XDG_DATA_HOME");
    const juce::String oldConfig = savedConfig != nullptr ? savedConfig : "", oldData = savedData != nullptr ? savedData : "";

    struct Case { const char* config; const char* data; juce::String expectedConfig, expectedTrash; };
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
