#include "platform/SpecialFolders.h"

#include <cstdlib>

namespace
{
    enum Which { documents, config, trash, numFolders };

    juce::CriticalSection& overrideLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    juce::File& overrideFolder (Which which)
    {
        static juce::File folders[numFolders];
        return folders[which];
    }

    juce::File readOverride (Which which)
    {
        const juce::ScopedLock lock (overrideLock());
        return overrideFolder (which);
    }

    void setOverride (Which which, const juce::File& folder)
    {
        const juce::ScopedLock lock (overrideLock());
        overrideFolder (which) = folder;
    }

    /** An XDG base directory: the variable when it holds an absolute path (XDG's rules say relative
        values are to be ignored), else the fallback below the home folder. */
    juce::File xdgFolder (const char* variable, const char* fallbackBelowHome)
    {
        if (const auto* value = std::getenv (variable))
        {
            const juce::String path = juce::CharPointer_UTF8 (value);
            if (path.startsWithChar ('/'))
                return juce::File (path);
        }

        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (fallbackBelowHome);
    }
}

namespace SpecialFolders
{
    juce::File getDocumentsFolder()
    {
        if (const auto folder = readOverride (documents); folder != juce::File())
            return folder;

        // Not commonDocumentsDirectory: on Linux JUCE maps that to "/opt", which users cannot write.
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    }

    void setDocumentsFolderOverride (const juce::File& folder)  { setOverride (documents, folder); }

    juce::File getConfigFolder()
    {
        if (const auto folder = readOverride (config); folder != juce::File())
            return folder;

        return xdgFolder ("XDG_CONFIG_HOME", ".config");
    }

    void setConfigFolderOverride (const juce::File& folder)  { setOverride (config, folder); }

    juce::File getTrashFolder()
    {
        if (const auto folder = readOverride (trash); folder != juce::File())
            return folder;

        return xdgFolder ("XDG_DATA_HOME", ".local/share").getChildFile ("Trash");
    }

    void setTrashFolderOverride (const juce::File& folder)  { setOverride (trash, folder); }
}
