#include "TestPaths.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

TEST (Host, Placeholder)
{
    EXPECT_TRUE (juce::File (K580_VST3_BINARY_DIR).getParentDirectory().getParentDirectory().isDirectory());
}
