#pragma once

// Value texts and text parsing of the 42 parameters: what hosts and the editor's slider text boxes
// show for a value, and what a typed text becomes. Hosts may call these on any thread; they read only
// constant tables and (band gains) the step switch of the audio chain, and allocate only the
// returned string.

#include "engine/ParameterTable.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace ParameterText
{
    using ToText   = std::function<juce::String (float value, int maximumLength)>;
    using FromText = std::function<float (const juce::String& text)>;

    /** Any thread, no lock: the current step switch of a band (0..3). */
    using StepSwitchReader = std::function<float (int band)>;

    /** The pair of text functions that a parameter's row asks for. The band gain texts keep the
        reader to look up their band's step switch at each call. */
    struct Functions
    {
        ToText toText;
        FromText fromText;
    };
    Functions forRow (const ParameterTable::Row& row, StepSwitchReader stepSwitch);

    // Writing ----------------------------------------------------------------------------------------
    /** A value a float error away from zero prints as zero, never as "-0". */
    double snapNearZero (double v) noexcept;

    juce::String frequencyText (float v);                  // 20, 999, 1.0K, 2.5K, 18.5K
    juce::String bandGainText (float v, float stepSwitch); // two decimals when the step switch is off
    juce::String decibelText (float v);                    // 0.0dB, -12.0dB
    juce::String shelfGainText (float v);                  // 0.5 -> 50.00
    juce::String mixText (float v);                        // 30%D
    juce::String typeText (float v);                       // Punchx1, Punchx2, Peak
    juce::String hpStepText (float v);
    juce::String lpStepText (float v);
    juce::String switchText (float v, const char* onText, const char* offText);

    // Reading ----------------------------------------------------------------------------------------
    /** JUCE's leading-number reading: "50%D" is 50, "3.5dB" 3.5, "ON" 0. */
    float plainNumber (const juce::String& text);

    /** Hertz from "800", "2.5k", "2.5 K", "2.5kHz", "2.5 kHz", "800 Hz"; empty or no number gives 0. */
    double parseFrequencyText (const juce::String& text);

    /** Index of the LP step frequency nearest to the value (ties keep the lower index), -1 when empty. */
    int findNearestStepIndex (double value) noexcept;

    /** 1 when the text is the switch's on label, 0 for its off label, else whether its number is non-zero. */
    float parseSwitch (const juce::String& text, const char* onText, const char* offText);
    float parseHpStep (const juce::String& text);    // a step label, else the step index
    float parseLpStep (const juce::String& text);    // a step label, else the nearest step to a frequency
    float parseType (const juce::String& text);      // a type name, else the type index
    float parseShelfGain (const juce::String& text); // "50" -> 0.5
}
