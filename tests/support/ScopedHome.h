#pragma once

// An empty folder made the home folder (HOME) and the working directory for one test, both put back
// afterwards: whatever JUCE would resolve "~name" or a relative name to lands there, where a test can
// see that nothing did.

#include <juce_core/juce_core.h>

#include <cstdlib>

class ScopedHome
{
public:
    explicit ScopedHome (const juce::File& emptyFolder)
        : folder (emptyFolder),
          savedHome (juce::SystemStats::getEnvironmentVariable ("HOME", {})),
          savedDirectory (juce::File::getCurrentWorkingDirectory())
    {
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        folder.setAsCurrentWorkingDirectory();
    }

    ~ScopedHome()
    {
        savedDirectory.setAsCurrentWorkingDirectory();
        ::setenv ("HOME", savedHome.toRawUTF8(), 1);
    }

    /** True while nothing at all was made in the folder. */
    bool isEmpty() const  { return folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*").isEmpty(); }

private:
    juce::File folder;
    juce::String savedHome;
    juce::File savedDirectory;

    ScopedHome (const ScopedHome&) = delete;
    ScopedHome& operator= (const ScopedHome&) = delete;
};
