#pragma once

// A documents folder of its own for one test: created empty, made the plug-in's documents folder for
// the test's duration, and removed afterwards (read-only folders included).

#include "engine/StateBlob.h"
#include "platform/SpecialFolders.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <map>
#include <sys/stat.h>

class TempDocuments : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp: test processes run in parallel and must never share a folder.
        char folderTemplate[] = "/tmp/k580-documents-XXXXXX";
        ASSERT_NE (::mkdtemp (folderTemplate), nullptr);
        documents = juce::File (folderTemplate);
        ::chmod (folderTemplate, 0755);
        SpecialFolders::setDocumentsFolderOverride (documents);
    }

    void TearDown() override
    {
        SpecialFolders::setDocumentsFolderOverride ({});
        makeWritable (documents);
        documents.deleteRecursively();
    }

    juce::File presetRoot() const { return documents.getChildFile ("Veltronic/K580 Morvid/Presets"); }

    /** Every file below the documents folder (links not followed) with its bytes. */
    std::map<juce::String, juce::MemoryBlock> snapshot() const
    {
        std::map<juce::String, juce::MemoryBlock> files;

        for (const auto& f : documents.findChildFiles (juce::File::findFiles | juce::File::findDirectories,
                                                       true, "*", juce::File::FollowSymlinks::no))
        {
            juce::MemoryBlock bytes;
            if (! f.isDirectory())
                f.loadFileAsData (bytes);
            files[f.getRelativePathFrom (documents)] = bytes;
        }

        return files;
    }

    /** The value a preset file stores for a setting or parameter id: "missing" when it has none,
        "unreadable" when the file holds no state blob. */
    static juce::String entryOf (const juce::File& file, const char* id)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        const auto tree = StateBlob::read (bytes);
        if (! tree.has_value())
            return "unreadable";
        for (const auto& child : *tree)
            if (child.getProperty ("id").toString() == id)
                return child.getProperty ("value").toString();
        return "missing";
    }

    static void writeFile (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    }

    static void makeWritable (const juce::File& folder)
    {
        ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
        for (const auto& f : folder.findChildFiles (juce::File::findDirectories, true, "*",
                                                    juce::File::FollowSymlinks::no))
            ::chmod (f.getFullPathName().toRawUTF8(), 0755);
    }

    juce::File documents;
};
