#pragma once

// Settings kept in preset files: reads and patches the root's Default preset, and patches every
// preset that holds settings of a type. A file is rewritten (atomically) only when its bytes change,
// and only when it is a writable regular file of this plug-in inside the root: links, read-only
// presets and anything that resolves outside the root are left as they are. Each rewrite holds the
// root's advisory lock and lands only on the version it read, so a save by the browser or by another
// process in between is never undone.
// The Default preset is patched at once on the message thread; the other presets of a global setting
// by a worker thread of this object, requests for the same setting merged so that the last value
// wins and the window never waits for a large library. The worker finishes its queue before the
// object goes.

#include "engine/presetfolder/PresetFolder.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class PresetFilePatcher
{
public:
    explicit PresetFilePatcher (const PresetFolder& presetFolder) noexcept : folder (presetFolder) {}
    ~PresetFilePatcher();

    /** The value stored for id in the root's Default preset, or the string "InvalidTree". */
    juce::var getDefaultPresetValue (const juce::String& id, const juce::String& type) const;

    /** Patches the root's Default preset; false when it is missing, unreadable or not rewritten
        (a read-only or linked Default preset is left alone and reported as not rewritten). */
    bool setDefaultPresetValue (const juce::var& value, const juce::String& id, const juce::String& type) const;

    /** Patches the root's Default preset at once when it holds settings of that type, and queues
        every other preset for the worker. False when the type is unusable or the Default preset
        could not be rewritten. onDone, when given, is called on the message thread once the worker
        has passed over every preset with this value or a later one: false when a rewrite failed. */
    bool setValueInAllPresets (const juce::var& value, const juce::String& id, const juce::String& type,
                               const juce::var& initial, std::function<void (bool allWritten)> onDone = {});

    /** Blocks until the worker's queue is empty (tests, benchmarks). */
    void waitUntilIdle();

private:
    struct Request
    {
        juce::String id, type, value, initial;
        std::vector<std::function<void (bool)>> onDone;
    };

    void run();
    bool patchEveryPreset (const juce::Array<juce::File>& files, const Request& request) const;

    const PresetFolder& folder;

    std::mutex mutex;
    std::condition_variable wake, idle;
    std::map<juce::String, Request> pending;   // by type and id
    bool busy = false, quitting = false;
    std::thread worker;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (PresetFilePatcher)
};
