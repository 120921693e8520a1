#include "platform/SpecialFolders.h"

namespace
{
    juce::CriticalSection& overrideLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    juce::File& overrideFolder()
    {
        static juce::File folder;
        return folder;
    }
}

namespace SpecialFolders
{
    juce::File getDocumentsFolder()
    {
        {
            const juce::ScopedLock lock (overrideLock());
            if (overrideFolder() != juce::File())
                return overrideFolder();
        }

        // Not commonDocumentsDirectory: on Linux JUCE maps that to "/opt", which users cannot write.
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    }

    void setDocumentsFolderOverride (const juce::File& folder)
    {
        const juce::ScopedLock lock (overrideLock());
        overrideFolder() = folder;
    }
}
