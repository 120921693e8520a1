// One JUCE GUI initialiser for the whole test process: timers, async updates and components need
// the message manager. Every test process also gets a fresh, empty home folder, so that no plug-in
// instance a test builds (in-process or loaded from the bundle) writes into the real one.

#include "support/XErrorHandler.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
    class JuceEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            installLoggingXErrorHandler();
            initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }

        void TearDown() override { initialiser.reset(); }

    private:
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };
}

int main (int argc, char** argv)
{
    char homeTemplate[] = "/tmp/k580-test-home-XXXXXX";
    const char* home = ::mkdtemp (homeTemplate);
    if (home != nullptr)
        ::setenv ("HOME", home, 1);

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment());
    const auto result = RUN_ALL_TESTS();

    if (home != nullptr)
        juce::File (home).deleteRecursively();

    return result;
}
