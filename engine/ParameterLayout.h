#pragma once

// The host parameters as JUCE's parameter objects, built from the parameter table in host order.

#include "engine/ParameterTexts.h"

#include <juce_audio_processors/juce_audio_processors.h>

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout (ParameterText::StepSwitchReader stepSwitch);
