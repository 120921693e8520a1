#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

TEST (ParameterLayout, HasFortyTwoParameters)
{
    PluginProcessor p;
    EXPECT_EQ (p.getParameters().size(), 42);
}
