#include "engine/presetfolder/PresetFolder.h"

#include "engine/ControlIds.h"
#include "engine/StateBlob.h"
#include "platform/AtomicFile.h"
#include "platform/FileAttributes.h"
#include "engine/presetfolder/PresetPaths.h"
#include "engine/presetfolder/StateEntries.h"

namespace
{
    const juce::String defaultPresetFileName = juce::String ("Default") + presetExtension;

    bool isListablePreset (const juce::File& file, const FileAttributes::Info& info)
    {
        // An extension test that ignores case, as the Windows file system would match.
        return info.kind == FileAttributes::Kind::file && ! info.hidden && file.hasFileExtension (presetExtension);
    }

    void collectPresetFiles (const juce::File& folder, bool recursive, juce::Array<juce::File>& result)
    {
        // Folder links are never followed: a linked folder's presets are not this root's to
        // rewrite, a link inside the root leads to files listed under their own path, and cycles
        // cannot form. Preset files that are links are left to the root's own listing.
        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles,
                                                        false, "*", juce::File::FollowSymlinks::no))
        {
            const auto info = FileAttributes::read (entry);

            if (info.link && (recursive || info.kind != FileAttributes::Kind::file))
                continue;

            if (isListablePreset (entry, info))
                result.add (entry);
            else if (recursive && info.kind == FileAttributes::Kind::folder)
                collectPresetFiles (entry, true, result);
        }
    }

    juce::Array<juce::File> listPresetFiles (const juce::File& root, bool recursive)
    {
        juce::Array<juce::File> result;

        if (FileAttributes::read (root).kind == FileAttributes::Kind::folder)
            collectPresetFiles (root, recursive, result);

        return result;
    }
}

PresetFolder::PresetFolder()
    : rootPath (PresetPaths::getPresetRoot().getFullPathName())
{
}

PresetFolder::~PresetFolder() = default;

bool PresetFolder::isDefaultPresetFile (const juce::File& file)
{
    return file.getFileName().equalsIgnoreCase (defaultPresetFileName);
}

juce::Array<juce::File> PresetFolder::findAllPresetFiles() const
{
    return listPresetFiles (getRootFolder(), true);
}

juce::Array<juce::File> PresetFolder::findRootPresetFiles() const
{
    return listPresetFiles (getRootFolder(), false);
}

juce::File PresetFolder::findRootDefaultPreset() const
{
    auto files = findRootPresetFiles();
    files.sort();

    juce::File found;

    for (const auto& file : files)
    {
        if (file.getFileName() == defaultPresetFileName)
            return file;

        if (found == juce::File() && isDefaultPresetFile (file))
            found = file;
    }

    return found;
}

juce::Array<juce::File> PresetFolder::ensureDefaultPresetFile (juce::Array<juce::File> files)
{
    for (const auto& file : files)
        if (isDefaultPresetFile (file))
            return files;

    if (valueTreeState == nullptr)
        return files;

    const auto root = getRootFolder();

    if (! root.createDirectory().wasOk())
        return files;

    const auto file = PresetPaths::childOf (root, defaultPresetFileName);

    auto setEntry = [this] (const juce::String& id, const juce::var& value)
    {
        StateEntries::set (valueTreeState->state, id, value, undoManager);
    };

    setEntry (ExtraKeys::presetName, PresetPaths::storedNameForFile (root, file));
    setEntry (ExtraKeys::windowWidth, 372.0);
    setEntry (ExtraKeys::windowHeight, 689.0);

    // Nothing is created unless the whole blob reached the disk, so a failed first write is simply
    // tried again by the next instance.
    if (AtomicFile::write (file, StateBlob::write (valueTreeState->copyState())).failed())
        return files;

    files.add (file);
    return files;
}

void PresetFolder::loadDefaultPreset (juce::AudioProcessor& processor)
{
    juce::Array<juce::File> files;

    {
        const juce::CriticalSection unused;
        const juce::ScopedLock lock (stateLock != nullptr ? *stateLock : unused);
        files = ensureDefaultPresetFile (findRootPresetFiles());
    }

    for (const auto& file : files)
        if (isDefaultPresetFile (file))
            if (const auto bytes = StateBlob::readFile (file))
                processor.setStateInformation (bytes->getData(), (int) bytes->getSize());
}
