/*
 * Rewrites single entries inside preset state blobs, for one preset or for a whole library. Each
 * write goes through patchFile, which reads a file, lets a callback edit the parsed tree and
 * replaces the file if its bytes differ; the callers supply the callback and judge the outcome.
 * Global settings take two passes: the Default preset on the calling thread, then the library on a
 * worker started by the first request. The mutex guards pending, busy and quitting, which caller
 * and worker share; file access happens outside it.
 */
#include "engine/presetfolder/PresetFilePatcher.h"

#include "engine/ControlIds.h"
#include "engine/SettingsStore.h"
#include "engine/StateBlob.h"
#include "platform/AtomicFile.h"
#include "platform/FileAttributes.h"
#include "platform/FolderLock.h"

namespace
{
    const auto& idProperty = SettingsStore::idProperty;
    const auto& valueProperty = SettingsStore::valueProperty;

    /** First property's value of a stored element: the preset files name the entry first. */
    juce::String firstPropertyValue (const juce::ValueTree& child)
    {
        // Goes by position, whatever the property is called. A child without properties yields an
        // empty string, so it matches only an empty id.
        return child.getNumProperties() > 0 ? child.getProperty (child.getPropertyName (0)).toString()
                                            : juce::String();
    }

    std::optional<juce::ValueTree> parseState (const juce::MemoryBlock& bytes)
    {
        auto tree = StateBlob::read (bytes);

        // A blob that decodes but has another root type counts as unreadable, just like one that
        // doesn't decode.
        if (! tree.has_value() || ! tree->getType().toString().equalsIgnoreCase (stateType))
            return {};

        return tree;
    }

    std::optional<juce::ValueTree> readStateFile (const juce::File& file)
    {
        auto data = StateBlob::readFile (file);
        return data.has_value() ? parseState (*data) : std::nullopt;
    }

    void setValueOfEntries (juce::ValueTree& root, const juce::String& id, const juce::String& type,
                            const juce::String& value)
    {
        // The loop copies are handles to the shared tree data, so setting a property edits root
        // itself. Duplicates of an entry all get the value; without a match nothing happens.
        for (auto child : root)
            if (child.getType().toString().equalsIgnoreCase (type) && firstPropertyValue (child) == id)
                child.setProperty (valueProperty, value, nullptr);
    }

    bool liesWithin (const juce::File& resolvedEntry, const juce::File& resolvedRoot)
    {
        // Equality counts as inside because patchFile passes the file's parent folder, which is
        // the root itself for top-level presets. An empty File on either side is rejected.
        return resolvedEntry != juce::File() && resolvedRoot != juce::File()
               && (resolvedEntry == resolvedRoot || resolvedEntry.isAChildOf (resolvedRoot));
    }

    // Callers read skipped differently: setDefaultPresetValue reports it as not written, while the
    // global setting treats only failed as an error.
    enum class Patch { unchanged, written, skipped, failed };

    /** Reads file, lets change edit its tree (false: leave the file as it is) and writes the result
        back when its bytes differ. Only a writable regular file inside the root is touched, under
        the root's lock, and only the version that was read is replaced: a file another writer
        replaced meanwhile is read again. */
    Patch patchFile (const juce::File& file, const juce::File& resolvedRoot,
                     const std::function<bool (juce::ValueTree&)>& change)
    {
        // Held across all attempts until return. Writers that ignore the lock are caught by the
        // identity check instead.
        const FolderLock lock (resolvedRoot);

        if (! lock.locked())
            return Patch::failed;

        // Each attempt starts again from the file on disk, so change may run up to three times, on
        // a fresh tree each time, and must be repeatable.
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            const auto info = FileAttributes::read (file);
            // Taken before the bytes are read: a file replaced between the two steps then no
            // longer matches, and the replacement is refused instead of overwriting the newer
            // version.
            const auto identity = AtomicFile::identityOf (file);

            // Links (to files or through folders), read-only presets and anything that resolves
            // outside the root are the user's to keep as they are.
            if (! identity.has_value() || info.link || info.readOnly
                || ! liesWithin (FileAttributes::resolved (file.getParentDirectory()), resolvedRoot))
                return Patch::skipped;

            const auto bytes = StateBlob::readFile (file);
            if (! bytes.has_value())
                return Patch::skipped;

            auto tree = parseState (*bytes);
            if (! tree.has_value() || ! change (*tree))
                return Patch::skipped;

            const auto written = StateBlob::write (*tree);
            // An empty blob must never replace a preset.
            if (written.isEmpty())
                return Patch::failed;

            if (written == *bytes)
                return Patch::unchanged;

            const auto result = AtomicFile::replaceUnchanged (file, written, *identity);

            if (result.wasOk())
                return Patch::written;

            // The retry hangs on the ending of this message: rewording it where it is produced
            // would turn every retry into a failure.
            if (! result.getErrorMessage().endsWith ("changed meanwhile"))
                return Patch::failed;
        }

        return Patch::failed;
    }

    /** The change of one global setting in one preset: only presets that hold settings of the
        type take it, a missing entry starting from initial. */
    std::function<bool (juce::ValueTree&)> globalSettingChange (const juce::String& id, const juce::String& type,
                                                                const juce::String& value, const juce::String& initial)
    {
        // Captures copies, because callers pass temporary strings that are gone before the
        // returned function runs.
        return [=] (juce::ValueTree& tree)
        {
            bool hasType = false, hasId = false;
            for (const auto& child : tree)
            {
                hasType = hasType || child.getType().toString().equalsIgnoreCase (type);
                hasId = hasId || firstPropertyValue (child) == id;
            }

            if (! hasType)
                return false;

            if (! hasId)
            {
                juce::ValueTree entry { juce::Identifier (type) };
                // The id goes in first, since firstPropertyValue identifies an entry by its first
                // property.
                entry.setProperty (idProperty, id, nullptr);
                entry.setProperty (valueProperty, initial, nullptr);
                tree.appendChild (entry, nullptr);
            }

            setValueOfEntries (tree, id, type, value);
            return true;
        };
    }
}

//==============================================================================
PresetFilePatcher::~PresetFilePatcher()
{
    *alive = false;

    {
        // Set under the mutex so that the worker can't check its wait condition, miss the change
        // and then sleep through the notification.
        const std::lock_guard<std::mutex> guard (mutex);
        quitting = true;
    }

    wake.notify_all();

    // No thread exists if no global setting was ever queued. The join also keeps the members alive
    // until the worker has left them.
    if (worker.joinable())
        worker.join();
}

juce::var PresetFilePatcher::getDefaultPresetValue (const juce::String& id, const juce::String& type) const
{
    const juce::var invalid ("InvalidTree");

    try
    {
        const auto tree = readStateFile (folder.findRootDefaultPreset());

        if (! tree.has_value())
            return invalid;

        // The first match wins. An entry that holds only an id gives an empty string, which
        // callers can tell from "InvalidTree".
        for (const auto& child : *tree)
            if (child.getType().toString().equalsIgnoreCase (type) && firstPropertyValue (child) == id)
                return child.getNumProperties() > 1 ? child.getProperty (child.getPropertyName (1)).toString()
                                                    : juce::String();
    }
    catch (...)
    {
    }

    return invalid;
}

bool PresetFilePatcher::setDefaultPresetValue (const juce::var& value, const juce::String& id, const juce::String& type) const
{
    try
    {
        if (! SettingsStore::isUsableType (type))
            return false;

        const auto file = folder.findRootDefaultPreset();
        if (file == juce::File())
            return false;

        const auto text = value.toString();
        const auto patched = patchFile (file, FileAttributes::resolved (folder.getRootFolder()), [&] (juce::ValueTree& tree)
        {
            bool found = false;
            for (const auto& child : tree)
                found = found || (child.getType().toString().equalsIgnoreCase (type) && firstPropertyValue (child) == id);

            // Unlike globalSettingChange, this adds the entry even when the preset holds nothing
            // of the type. The value is then set as the second property, where
            // getDefaultPresetValue reads it.
            if (! found)
            {
                juce::ValueTree entry { juce::Identifier (type) };
                entry.setProperty (idProperty, id, nullptr);
                tree.appendChild (entry, nullptr);
            }

            setValueOfEntries (tree, id, type, text);
            return true;
        });

        return patched == Patch::written || patched == Patch::unchanged;
    }
    catch (...)
    {
        return false;
    }
}

bool PresetFilePatcher::setValueInAllPresets (const juce::var& value, const juce::String& id,
                                              const juce::String& type, const juce::var& initial,
                                              std::function<void (bool)> onDone)
{
    if (! SettingsStore::isUsableType (type))
        return false;

    // Only a failed patch or an exception clears this; a missing or skipped Default preset leaves
    // it true. The library pass is queued either way.
    bool defaultWritten = true;

    try
    {
        // The Default preset at once: the next window reads the setting from it.
        if (const auto file = folder.findRootDefaultPreset(); file != juce::File())
            defaultWritten = patchFile (file, FileAttributes::resolved (folder.getRootFolder()),
                                        globalSettingChange (id, type, value.toString(), initial.toString()))
                             != Patch::failed;
    }
    catch (...)
    {
        defaultWritten = false;
    }

    {
        const std::lock_guard<std::mutex> guard (mutex);
        // The type is lower-cased because types are matched ignoring case, while ids are matched
        // exactly: "Abc" and "ABC" with id "x" share one request. A later call overwrites the
        // value but keeps the earlier callbacks.
        auto& request = pending[type.toLowerCase() + "\n" + id];
        request.id = id;
        request.type = type;
        request.value = value.toString();
        request.initial = initial.toString();

        if (onDone != nullptr)
            request.onDone.push_back (std::move (onDone));

        // Started under the mutex, so two callers can't both start a thread. It stays joinable
        // until the destructor.
        if (! worker.joinable())
            worker = std::thread ([this] { run(); });
    }

    wake.notify_all();
    return defaultWritten;
}

void PresetFilePatcher::waitUntilIdle()
{
    std::unique_lock<std::mutex> guard (mutex);
    // An empty queue isn't enough, as run() empties it before patching; busy covers that stretch.
    // Callbacks may still be waiting in the message queue afterwards.
    idle.wait (guard, [this] { return pending.empty() && ! busy; });
}

bool PresetFilePatcher::patchEveryPreset (const juce::Array<juce::File>& files, const Request& request) const
{
    const auto resolvedRoot = FileAttributes::resolved (folder.getRootFolder());
    const auto change = globalSettingChange (request.id, request.type, request.value, request.initial);
    bool allWritten = true;

    for (const auto& file : files)
    {
        try
        {
            // patchFile stands left of the &&, so an earlier failure can't short-circuit the
            // remaining files.
            allWritten = patchFile (file, resolvedRoot, change) != Patch::failed && allWritten;
        }
        catch (...)
        {
            allWritten = false;
        }
    }

    return allWritten;
}

void PresetFilePatcher::run()
{
    for (;;)
    {
        std::map<juce::String, Request> work;

        {
            std::unique_lock<std::mutex> guard (mutex);
            wake.wait (guard, [this] { return quitting || ! pending.empty(); });

            // Quitting alone doesn't end the loop: with requests still pending, they are worked
            // off first and the next round returns.
            if (pending.empty())
                return;

            // Takes the whole batch, so callers can queue while files are being patched. A value
            // set meanwhile lands in the next round and is therefore written last.
            work.swap (pending);
            busy = true;
        }

        juce::Array<juce::File> files;
        try { files = folder.findAllPresetFiles(); } catch (...) {}

        for (auto& [key, request] : work)
        {
            const bool allWritten = patchEveryPreset (files, request);

            // Without a message manager there is no thread to deliver on, and the callbacks are
            // dropped.
            for (auto& callback : request.onDone)
                if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
                    juce::MessageManager::callAsync ([stillAlive = alive, callback = std::move (callback), allWritten]
                    {
                        // The lambda shares ownership of the flag, so it can be read after the
                        // patcher is gone. It is a plain bool, which requires the patcher to be
                        // destroyed on the message thread.
                        if (*stillAlive)
                            callback (allWritten);
                    });
        }

        {
            const std::lock_guard<std::mutex> guard (mutex);
            busy = false;
        }

        idle.notify_all();
    }
}
