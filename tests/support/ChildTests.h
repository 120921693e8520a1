#pragma once

// The command that runs one disabled test of this test binary in a child process: for work that
// needs a process of its own (a second instance racing this one) or another user (root may write
// anything, so a read-only file is only read-only to an unprivileged user).

#include <juce_core/juce_core.h>

namespace childtests
{
    inline juce::File setpriv()  { return juce::File ("/usr/bin/setpriv"); }

    /** The command for the test filter (a DISABLED_ test), as the unprivileged user when asked. */
    inline juce::StringArray command (const juce::String& filter, bool unprivileged = false)
    {
        juce::StringArray args;
        if (unprivileged)
            args.addArray ({ setpriv().getFullPathName(), "--reuid=65534", "--regid=65534", "--clear-groups" });
        args.addArray ({ juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                         "--gtest_also_run_disabled_tests", "--gtest_filter=" + filter });
        return args;
    }
}
