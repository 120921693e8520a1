/*
 * Runs real processors against preset files on disk and checks both the processor's answers and
 * the bytes left behind. Most tests build a preset tree, take a snapshot of the documents folder,
 * change a setting through the processor and compare a second snapshot with the first.
 * Constructing a processor is itself a step with side effects, because it can create the root's
 * default preset and applies one it finds. A rewrite of all presets has to be followed by the wait
 * call before the files are read. The later tests make writes fail and expect a reported failure
 * with unchanged files.
 */
#include "engine/PluginProcessor.h"
#include "engine/StateBlob.h"
#include "platform/AtomicFile.h"
#include "support/DiskFaults.h"
#include "support/TempDocuments.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
    juce::MemoryBlock stateOf (PluginProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    // The id must name an existing parameter, because the pointer that JUCE returns is
    // dereferenced without a check.
    float valueOf (PluginProcessor& p, const char* id)
    {
        return p.getValueTreeState().getRawParameterValue (id)->load();
    }

    /** A preset as the plug-in saves it, with Band 1 gain at gainDb. */
    juce::MemoryBlock presetWithGain (float gainDb)
    {
        PluginProcessor p;
        auto* gain = p.getValueTreeState().getParameter (ControlIds::eq1Gain);
        // The parameter takes a normalised value from 0 to 1, so the decibel figure goes through
        // the parameter's own range first.
        gain->setValueNotifyingHost (gain->convertTo0to1 (gainDb));
        return stateOf (p);
    }

    // Creates missing parent folders, then writes the bytes. The checks are EXPECT rather than
    // ASSERT because GoogleTest's ASSERT macros can only be used in functions that return void.
    juce::File put (const juce::File& folder, const juce::String& relative, const juce::MemoryBlock& bytes)
    {
        const auto file = folder.getChildFile (relative);
        EXPECT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    // Returns 0 when stat fails. The tests use the inode to tell whether a file was replaced: a
    // rename over the old file brings a new inode, even if the bytes are equal, while a skipped
    // write keeps it.
    ino_t inodeOf (const juce::File& file)
    {
        struct stat st {};
        return ::stat (file.getFullPathName().toRawUTF8(), &st) == 0 ? st.st_ino : 0;
    }
}

using PresetFiles = TempDocuments;

// The first processor lives in its own scope so that it is gone before the folders are deleted and
// the AAX case starts from nothing.
TEST_F (PresetFiles, FirstUseCreatesTheRootAndDefaultOutsideAax)
{
    {
        PluginProcessor p;
        const auto defaultFile = presetRoot().getChildFile ("Default.K580Preset");
        ASSERT_TRUE (defaultFile.existsAsFile());
        EXPECT_EQ (p.getExtraValue (ExtraKeys::presetName, extraType).toString(), "Default");
        EXPECT_DOUBLE_EQ ((double) p.getExtraValue (ExtraKeys::windowWidth, extraType), 372.0);
        EXPECT_DOUBLE_EQ ((double) p.getExtraValue (ExtraKeys::windowHeight, extraType), 689.0);
        EXPECT_EQ (entryOf (defaultFile, ExtraKeys::presetName), "Default");
        EXPECT_EQ (p.presetFolder.findAllPresetFiles(), juce::Array<juce::File> { defaultFile });
    }

    // Removes the folder two levels above the preset root, so the check below shows that the AAX
    // processor created none of the levels.
    presetRoot().getParentDirectory().getParentDirectory().deleteRecursively();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    PluginProcessor aax;
    // JUCE reads this setting while a processor is being constructed, so it is put back at once;
    // otherwise later processors on this thread would be built as AAX too.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    EXPECT_FALSE (presetRoot().getParentDirectory().getParentDirectory().exists());
    EXPECT_FALSE (PluginProcessor::stateHasExtra (aax.getValueTreeState()));
}

// Only a visible file directly in the root counts as the default, and its name matches without
// regard to case. A copy in a subfolder or one with a leading dot leaves the gain at 0.
TEST_F (PresetFiles, ConstructionAppliesTheRootsDefaultOnly)
{
    struct Case { const char* path; bool applied; };
    const Case cases[] = {
        { "Default.K580Preset",      true },
        { "default.k580preset",      true },
        { "Sub/Default.K580Preset",  false },
        { ".Default.K580Preset",     false },
    };

    const auto preset = presetWithGain (5.5f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        // Clears the previous case's files, and also the default that the processor inside
        // presetWithGain may have created; a leftover default would decide the result instead of
        // the file under test.
        presetRoot().deleteRecursively();
        writeFile (presetRoot().getChildFile (c.path), preset);

        PluginProcessor p;
        EXPECT_FLOAT_EQ (valueOf (p, ControlIds::eq1Gain), c.applied ? 5.5f : 0.0f);
        // An existing lower-case default is used as it is, with no second file beside it. In the
        // other three cases the properly spelled file is there afterwards, either written by the
        // test or created by the constructor.
        EXPECT_EQ (presetRoot().getChildFile ("Default.K580Preset").existsAsFile(),
                   juce::String (c.path) != "default.k580preset");
    }
}

TEST_F (PresetFiles, DefaultPresetSettingsPatchOnlyTheRootsDefault)
{
    PluginProcessor p;
    const auto rootDefault = presetRoot().getChildFile ("Default.K580Preset");
    const auto userDefault = presetRoot().getChildFile ("Sub/Default.K580Preset");
    writeFile (userDefault, presetWithGain (-4.0f));
    // Taken after the subfolder's preset is written, so that file is part of the comparison and
    // the size check below counts only files added by the settings calls.
    const auto before = snapshot();

    // "InvalidTree" is the answer when the value cannot be found: here the key is not stored yet,
    // further down the key differs in case, and at the end the file is gone.
    EXPECT_EQ (p.getDefaultPresetValue (ExtraKeys::tooltip, extraType).toString(), "InvalidTree");
    EXPECT_TRUE (p.setDefaultPresetValue (2, ExtraKeys::tooltip, extraType));
    // A second write replaces the first, so the read below gives 1 and not 2.
    EXPECT_TRUE (p.setDefaultPresetValue (1, ExtraKeys::tooltip, extraType));
    EXPECT_EQ (p.getDefaultPresetValue (ExtraKeys::tooltip, extraType).toString(), "1");
    EXPECT_EQ (p.getDefaultPresetValue (juce::String (ExtraKeys::tooltip).toUpperCase(), extraType).toString(), "InvalidTree");
    EXPECT_EQ (p.getDefaultPresetValue (ExtraKeys::presetName, extraType).toString(), "Default");

    auto after = snapshot();
    EXPECT_EQ (after[userDefault.getRelativePathFrom (documents)], before.at (userDefault.getRelativePathFrom (documents)));
    EXPECT_EQ (after.size(), before.size());

    // Unchanged content is not rewritten.
    const auto inode = inodeOf (rootDefault);
    EXPECT_TRUE (p.setDefaultPresetValue (1, ExtraKeys::tooltip, extraType));
    EXPECT_EQ (inodeOf (rootDefault), inode);

    // With the default deleted, setting a value reports failure and does not bring the file back.
    rootDefault.deleteFile();
    EXPECT_EQ (p.getDefaultPresetValue (ExtraKeys::tooltip, extraType).toString(), "InvalidTree");
    EXPECT_FALSE (p.setDefaultPresetValue (2, ExtraKeys::tooltip, extraType));
    EXPECT_FALSE (rootDefault.exists());
}

// Covers one preset of each kind that must be skipped: no settings node, a different root type,
// unreadable bytes, a hidden name and another extension. The presets that do get the value lie at
// three depths, and one has a lower-case extension.
TEST_F (PresetFiles, AllPresetsRewriteTouchesOnlyPresetsWithSettings)
{
    PluginProcessor p;
    const auto root = presetRoot();

    juce::MemoryBlock noSettings;
    {
        auto tree = StateBlob::read (presetWithGain (1.0f)).value();
        // Counts down because removing a child shifts the indices of those after it; going
        // backwards, the shifted ones have already been visited.
        for (int i = tree.getNumChildren(); --i >= 0;)
            if (tree.getChild (i).hasType ("EXTRA"))
                tree.removeChild (i, nullptr);
        noSettings = StateBlob::write (tree);
    }

    auto otherRoot = StateBlob::read (presetWithGain (2.0f)).value();
    // A ValueTree's type is fixed when it is made, so a different root type needs a new tree that
    // takes over the properties and children.
    juce::ValueTree otherTree { "OTHER" };
    otherTree.copyPropertiesAndChildrenFrom (otherRoot, nullptr);

    writeFile (root.getChildFile ("Sub/A.K580Preset"), presetWithGain (3.0f));
    writeFile (root.getChildFile ("Sub/Deeper/B.k580preset"), presetWithGain (4.0f));
    writeFile (root.getChildFile ("NoSettings.K580Preset"), noSettings);
    writeFile (root.getChildFile ("Other.K580Preset"), StateBlob::write (otherTree));
    writeFile (root.getChildFile ("Garbage.K580Preset"), juce::MemoryBlock ("not a preset", 12));
    writeFile (root.getChildFile ("Sub/.hidden.K580Preset"), presetWithGain (5.0f));
    writeFile (root.getChildFile ("Notes.txt"), juce::MemoryBlock ("notes", 5));

    const auto before = snapshot();
    EXPECT_TRUE (p.setValueInAllPresets (2, ExtraKeys::globalLabels, extraType, 1));
    // Patching may still be under way when the call above returns, so the files are read only
    // after this wait.
    p.waitForPresetPatches();

    const auto after = snapshot();
    for (const auto& [path, bytes] : before)
    {
        SCOPED_TRACE (path);
        const bool patched = path.endsWith ("Default.K580Preset") || path.endsWith ("A.K580Preset")
                          || path.endsWith ("B.k580preset");
        // Checks both directions: a patched preset must differ from before, and any other file
        // must be identical.
        EXPECT_EQ (after.at (path) != bytes, patched);
        if (patched)
        {
            EXPECT_EQ (entryOf (documents.getChildFile (path), ExtraKeys::globalLabels), "2");
        }
    }
    // Equal counts, together with the lookup of each old path, show that no file was added, such
    // as a leftover temporary one.
    EXPECT_EQ (after.size(), before.size());

    const auto inode = inodeOf (root.getChildFile ("Sub/A.K580Preset"));
    // Repeating the same value must succeed without replacing the file, which the unchanged inode
    // shows.
    EXPECT_TRUE (p.setValueInAllPresets (2, ExtraKeys::globalLabels, extraType, 1));
    p.waitForPresetPatches();
    EXPECT_EQ (inodeOf (root.getChildFile ("Sub/A.K580Preset")), inode);
}

TEST_F (PresetFiles, AllPresetsRewriteLeavesLinksReadOnlyPresetsAndOutsideFilesAlone)
{
    PluginProcessor p;
    const auto root = presetRoot();
    const auto elsewhere = documents.getChildFile ("Elsewhere");
    const auto preset = presetWithGain (1.0f);

    const auto mine = put (root, "Sub/Mine.K580Preset", preset);
    const auto readOnly = put (root, "Sub/Kept.K580Preset", preset);
    // Replacing a file by rename needs write permission on its folder, not on the file, so this
    // mode alone would not stop a patch. The preset stays as it is only if the patcher looks at
    // the mode.
    ASSERT_EQ (::chmod (readOnly.getFullPathName().toRawUTF8(), 0444), 0);
    const auto outsideFile = put (elsewhere, "Single.K580Preset", preset);
    put (elsewhere, "Folder/Outside.K580Preset", preset);

    struct Link { const char* at; juce::File to; };
    const Link links[] = {
        { "Ext",                   elsewhere.getChildFile ("Folder") },   // a folder out of the root
        { "Sub/Linked.K580Preset", outsideFile },                         // a preset out of the root
        { "Sub/Alias.K580Preset",  mine },                                // a preset inside the root
        { "Again",                 root.getChildFile ("Sub") },           // a folder inside the root
    };
    // JUCE calls this on the target and passes the place of the new link, so each target has to
    // exist by now.
    for (const auto& l : links)
        ASSERT_TRUE (l.to.createSymbolicLink (root.getChildFile (l.at), false)) << l.at;

    const auto before = snapshot();
    EXPECT_TRUE (p.setValueInAllPresets (2, ExtraKeys::globalLabels, extraType, 1));
    p.waitForPresetPatches();

    // Only the two regular, writable presets of the root take the value (the alias reads through
    // to one of them); everything else, the links themselves included, is as it was.
    const juce::StringArray patched { "Veltronic/K580 Morvid/Presets/Default.K580Preset",
                                      "Veltronic/K580 Morvid/Presets/Sub/Mine.K580Preset",
                                      "Veltronic/K580 Morvid/Presets/Sub/Alias.K580Preset" };
    const auto after = snapshot();
    ASSERT_EQ (after.size(), before.size());
    for (const auto& [path, bytes] : before)
    {
        SCOPED_TRACE (path);
        EXPECT_EQ (after.at (path) != bytes, patched.contains (path));
    }
    // The value reached the real file, and the checks below show that each link is still a link
    // and was not replaced by a regular file.
    EXPECT_EQ (entryOf (mine, ExtraKeys::globalLabels), "2");
    for (const auto& l : links)
        EXPECT_TRUE (root.getChildFile (l.at).isSymbolicLink()) << l.at;

    struct stat st {};
    ASSERT_EQ (::stat (readOnly.getFullPathName().toRawUTF8(), &st), 0);
    EXPECT_EQ (st.st_mode & 0777, 0444u);
}

TEST_F (PresetFiles, APatchNeverLandsOnAVersionItDidNotRead)
{
    // Another writer (the browser, another instance) replaces the preset between the patcher's
    // read and its rename: the rename is refused and the other writer's bytes stay.
    const auto file = put (presetRoot(), "A.K580Preset", presetWithGain (1.0f));
    const auto identity = AtomicFile::identityOf (file);
    // ASSERT, because the optional is dereferenced below.
    ASSERT_TRUE (identity.has_value());

    const auto theirs = presetWithGain (7.0f);
    ASSERT_TRUE (AtomicFile::write (file, theirs).wasOk());
    EXPECT_TRUE (AtomicFile::replaceUnchanged (file, presetWithGain (2.0f), *identity).failed());

    juce::MemoryBlock now;
    file.loadFileAsData (now);
    EXPECT_EQ (now, theirs);
    // The same replacement succeeds with a freshly read identity, so the refusal above came from
    // the outdated identity and not from the file or the new bytes.
    EXPECT_TRUE (AtomicFile::replaceUnchanged (file, presetWithGain (2.0f), *AtomicFile::identityOf (file)).wasOk());
}

//==============================================================================
// Faults injected for real. Each leaves every existing file byte for byte as it was and reports
// the failed write to the caller.
namespace
{
    // Call this with the fault already in place and with no tooltip value stored in the default
    // preset. The last check then shows that the refused value is not readable afterwards either.
    void expectPresetWritesFail()
    {
        PluginProcessor p;
        EXPECT_FALSE (p.setDefaultPresetValue (2, ExtraKeys::tooltip, extraType));
        EXPECT_FALSE (p.setValueInAllPresets (2, ExtraKeys::globalLabels, extraType, 1));
        EXPECT_EQ (p.getDefaultPresetValue (ExtraKeys::tooltip, extraType).toString(), "InvalidTree");
    }

    // Needs a writable folder, so it runs before any fault is set up. A failed ASSERT in here
    // leaves only this helper, not the test that called it.
    void setUpPresets (const juce::File& root)
    {
        {
            PluginProcessor p; // creates the root and its Default preset
        }
        ASSERT_TRUE (root.getChildFile ("Default.K580Preset").existsAsFile());

        juce::MemoryBlock preset;
        root.getChildFile ("Default.K580Preset").loadFileAsData (preset);
        ASSERT_TRUE (root.getChildFile ("Sub").createDirectory().wasOk());
        ASSERT_TRUE (root.getChildFile ("Sub/A.K580Preset").replaceWithData (preset.getData(), preset.getSize()));
    }

    // Uses lchown for the entries and does not follow links, so a link changes owner itself and
    // nothing outside the folder is touched.
    void chownTree (const juce::File& folder, uid_t user, gid_t group)
    {
        ASSERT_EQ (::chown (folder.getFullPathName().toRawUTF8(), user, group), 0);
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                                    juce::File::FollowSymlinks::no))
            ASSERT_EQ (::lchown (f.getFullPathName().toRawUTF8(), user, group), 0);
    }
}

// Runs only in the unprivileged child process that the read-only test starts.
TEST (PresetFilesChild, DISABLED_WritesFailInReadOnlyFolder)
{
    const auto* folder = std::getenv ("K580_READONLY_DOCUMENTS");
    ASSERT_NE (folder, nullptr);
    // The child has no fixture to choose its documents folder, so it takes the one its parent
    // prepared from the environment.
    SpecialFolders::setDocumentsFolderOverride (juce::File (folder));
    expectPresetWritesFail();
    SpecialFolders::setDocumentsFolderOverride ({});
}

// Mode bits do not stop root, so a run as root repeats the checks in a child process under user
// 65534, while an ordinary user runs them directly. The presets and the first snapshot are made
// while the folders are still writable.
TEST_F (PresetFiles, ReadOnlyFolderKeepsEveryFile)
{
    setUpPresets (presetRoot());
    const auto before = snapshot();

    const bool asRoot = ::geteuid() == 0;
    const juce::File setpriv ("/usr/bin/setpriv");

    if (asRoot && ! setpriv.existsAsFile())
        GTEST_SKIP() << "root cannot be refused a write and setpriv is missing";

    // Owned by the unprivileged user, so only the folder's mode stands in the way.
    if (asRoot)
        chownTree (documents, 65534, 65534);

    ::chmod (presetRoot().getFullPathName().toRawUTF8(), 0555);
    ::chmod (presetRoot().getChildFile ("Sub").getFullPathName().toRawUTF8(), 0555);

    if (asRoot)
    {
        ::setenv ("K580_READONLY_DOCUMENTS", documents.getFullPathName().toRawUTF8(), 1);
        juce::ChildProcess child;
        // Starts this same test binary again, limited to the one disabled test. The child inherits
        // the environment variable, which therefore has to be set before the start.
        ASSERT_TRUE (child.start (juce::StringArray {
            setpriv.getFullPathName(), "--reuid=65534", "--regid=65534", "--clear-groups",
            juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
            "--gtest_also_run_disabled_tests", "--gtest_filter=PresetFilesChild.DISABLED_WritesFailInReadOnlyFolder" }));
        // Reads until the child closes its output, so the variable is removed and the exit code
        // fetched only after that.
        const auto output = child.readAllProcessOutput();
        ::unsetenv ("K580_READONLY_DOCUMENTS");

        // An exit code of 0 is not enough, since GoogleTest can also return it when the filter
        // matches no test. The output must therefore name the test and report one pass.
        EXPECT_EQ (child.getExitCode(), 0u) << output;
        EXPECT_TRUE (output.contains ("WritesFailInReadOnlyFolder")) << output;
        EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
    }
    else
    {
        expectPresetWritesFail();
    }

    EXPECT_EQ (snapshot(), before);
}

// The presets are written before the limit applies, and the inner scope ends the limit before the
// second snapshot.
TEST_F (PresetFiles, FileSizeLimitKeepsEveryFile)
{
    setUpPresets (presetRoot());
    const auto before = snapshot();

    {
        const ScopedFileSizeLimit fullDisk;
        expectPresetWritesFail();
    }

    EXPECT_EQ (snapshot(), before);
}

// A plain file stands where the first folder of the preset path belongs, so the root cannot be
// created. Construction must still complete, the listing is empty and both ways of writing report
// failure.
TEST_F (PresetFiles, PathComponentThatIsAFileKeepsEveryFile)
{
    writeFile (documents.getChildFile ("Veltronic"), juce::MemoryBlock ("a file, not a folder", 20));
    const auto before = snapshot();

    PluginProcessor p;
    EXPECT_TRUE (p.presetFolder.findAllPresetFiles().isEmpty());
    EXPECT_FALSE (p.setDefaultPresetValue (2, ExtraKeys::tooltip, extraType));
    EXPECT_EQ (p.getDefaultPresetValue (ExtraKeys::tooltip, extraType).toString(), "InvalidTree");

    const auto target = documents.getChildFile ("Veltronic/K580 Morvid/Presets/Default.K580Preset");
    EXPECT_TRUE (AtomicFile::write (target, juce::MemoryBlock ("x", 1)).failed());

    EXPECT_EQ (snapshot(), before);
}

// One link leads back to the preset root and the other to its own folder, so a search that
// followed them would meet the same presets again under ever longer paths such as
// Sub/loop/Sub/loop.
TEST_F (PresetFiles, SymlinkLoopIsListedOnce)
{
    setUpPresets (presetRoot());
    const auto sub = presetRoot().getChildFile ("Sub");
    ASSERT_TRUE (presetRoot().createSymbolicLink (sub.getChildFile ("loop"), false));
    ASSERT_TRUE (sub.createSymbolicLink (sub.getChildFile ("self"), false));

    PluginProcessor p;
    auto listed = p.presetFolder.findAllPresetFiles();
    // The order in which a folder search returns files is not fixed, so both sides are compared in
    // sorted order.
    listed.sort();
    EXPECT_EQ (listed, (juce::Array<juce::File> { presetRoot().getChildFile ("Default.K580Preset"),
                                                  sub.getChildFile ("A.K580Preset") }));

    EXPECT_TRUE (p.setValueInAllPresets (2, ExtraKeys::globalLabels, extraType, 1));
    p.waitForPresetPatches();
    EXPECT_EQ (entryOf (sub.getChildFile ("A.K580Preset"), ExtraKeys::globalLabels), "2");
    EXPECT_TRUE (sub.getChildFile ("loop").isSymbolicLink());
}
