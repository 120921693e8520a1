/*
 * Checks how typed, stored and numbered preset names become paths, with the aim that a name never
 * leads out of its folder. PresetNames first turns typed text into a legal name and then into a
 * file, while PresetPaths joins a name as it stands or refuses it. A refusal shows as an empty
 * juce::File. Only the numbering test touches the disk; the others compare paths in folders they
 * never create.
 */
#include "engine/presetfolder/PresetPaths.h"
#include "presets/PresetNames.h"
#include "support/BrowserTestKit.h"

#include <gtest/gtest.h>

using browsertest::repeated;

TEST (PresetNames, TypedNamesBecomeOneComponentOfTheFolder)
{
    const juce::File folder ("/tmp/k580-names/Presets/Sub");

    struct Case { juce::String typed; juce::String fileName; };
    // Each row gives the typed text and the file name it must become; an empty second field means
    // that nothing usable is left. The long rows count bytes: the extension takes 11 of 255, which
    // leaves 244, so 244 one-byte letters or 122 two-byte ones.
    const Case cases[] = {
        { "Lead",                      "Lead.K580Preset" },
        { " ..Lead. ",                 "Lead.K580Preset" },
        { "Lead v1.2",                 "Lead v1.2.K580Preset" },     // the dot stays part of the name
        { "~x",                        "x.K580Preset" },
        { "~/x",                       "x.K580Preset" },
        { "../x",                      "x.K580Preset" },
        { "a/b",                       "ab.K580Preset" },
        { "a\\b",                      "ab.K580Preset" },
        { "con",                       "con.K580Preset" },
        { "Pad: 1?",                   "Pad 1.K580Preset" },
        { "tab\there\nline",           "tabhereline.K580Preset" },
        { "~ .~x",                     "x.K580Preset" },
        { repeated ("a", 300),         repeated ("a", 244) + ".K580Preset" },
        { repeated ("\xc3\xa9", 130),  repeated ("\xc3\xa9", 122) + ".K580Preset" },
        { "~",                         {} },
        { "",                          {} },
        { ".",                         {} },
        { "..",                        {} },
        { " . ~ ",                     {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed.substring (0, 40));
        const auto clean = PresetNames::makeLegal (c.typed);
        const auto file = PresetNames::presetFileIn (folder, clean);

        if (c.fileName.isEmpty())
        {
            EXPECT_TRUE (clean.isEmpty());
            // An empty name must give no file at all, not one called just ".K580Preset".
            EXPECT_EQ (file, juce::File());
            continue;
        }

        EXPECT_EQ (file.getFileName(), c.fileName);
        EXPECT_EQ (file.getParentDirectory(), folder);
        // Linux limits one path component to 255 bytes, not characters, so the UTF-8 length is
        // what counts.
        EXPECT_LE ((int) file.getFileName().getNumBytesAsUTF8(), 255);
    }
}

TEST (PresetNames, ChildrenNeverLeaveTheFolder)
{
    const juce::File folder ("/tmp/k580-names/Presets");

    for (const auto* name : { "", ".", "..", "a/b", "/etc/passwd" })
        EXPECT_EQ (PresetPaths::childOf (folder, name), juce::File()) << name;

    // JUCE's getChildFile would take these for a home folder.
    EXPECT_EQ (PresetPaths::childOf (folder, "~"), juce::File ("/tmp/k580-names/Presets/~"));
    EXPECT_EQ (PresetPaths::childOf (folder, "~root"), juce::File ("/tmp/k580-names/Presets/~root"));
}

TEST (PresetNames, StoredNamesStayInsideTheRoot)
{
    const juce::File root ("/tmp/k580-names/Presets");

    struct Case { const char* stored; const char* expected; };
    // Stored names separate folders with a backslash. A step upwards, an absolute path, an empty
    // component and an empty name are each refused as a whole, and none is repaired into something
    // else.
    const Case cases[] = {
        { "Default",          "/tmp/k580-names/Presets/Default.K580Preset" },
        { "Sub\\Name",        "/tmp/k580-names/Presets/Sub/Name.K580Preset" },
        // Literal components: never a home folder, never a drive.
        { "~x",               "/tmp/k580-names/Presets/~x.K580Preset" },
        { "~root\\x",         "/tmp/k580-names/Presets/~root/x.K580Preset" },
        { "Sub\\~",           "/tmp/k580-names/Presets/Sub/~.K580Preset" },
        { "C:\\x",            "/tmp/k580-names/Presets/C:/x.K580Preset" },
        { "A: B\\x:y",        "/tmp/k580-names/Presets/A: B/x:y.K580Preset" },
        { "..\\..\\x",        "" },
        { "/tmp/x",           "" },
        { "Sub\\..\\..\\x",   "" },
        { "Sub\\\\x",          "" },
        { "",                 "" },
    };

    for (const auto& c : cases)
    {
        // A refused name gives an empty File, whose full path is the empty string the table
        // expects.
        const auto file = PresetPaths::fileForStoredName (root, c.stored);
        EXPECT_EQ (file.getFullPathName(), juce::String (c.expected)) << c.stored;
    }
}

TEST (PresetNames, NumberedNamesFollowTheTakenOnes)
{
    char folderTemplate[] = "/tmp/k580-numbered-XXXXXX";
    // mkdtemp writes the final name into the array itself, so it must be a writable array and may
    // be read only after the call.
    ASSERT_NE (::mkdtemp (folderTemplate), nullptr);
    const juce::File folder (folderTemplate);

    // The function only proposes a name; the test creates each file itself so that the next call
    // finds it taken.
    EXPECT_EQ (PresetNames::firstFreePresetFile (folder, "Pad").getFileName(), "Pad.K580Preset");
    ASSERT_TRUE (folder.getChildFile ("Pad.K580Preset").create().wasOk());
    EXPECT_EQ (PresetNames::firstFreePresetFile (folder, "Pad").getFileName(), "Pad (2).K580Preset");
    ASSERT_TRUE (folder.getChildFile ("Pad (2).K580Preset").create().wasOk());
    EXPECT_EQ (PresetNames::firstFreePresetFile (folder, "Pad").getFileName(), "Pad (3).K580Preset");

    // A name at the length limit gives up characters for its number.
    const auto longName = repeated ("b", 244);
    ASSERT_TRUE (folder.getChildFile (longName + ".K580Preset").create().wasOk());
    const auto numbered = PresetNames::firstFreePresetFile (folder, longName).getFileName();
    // " (2)" takes 4 bytes, so 240 letters remain: 240 + 4 + 11 is 255 again.
    EXPECT_EQ (numbered, repeated ("b", 240) + " (2).K580Preset");

    folder.deleteRecursively();
}
