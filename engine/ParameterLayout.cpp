/*
 * Turns each row of the parameter table into a JUCE float or bool parameter, adding them in table
 * order. The row's text functions are wrapped to fit the parameter's type, and a missing one
 * leaves JUCE's own text conversion in place.
 */
#include "engine/ParameterLayout.h"

#include <cmath>

namespace
{
    std::unique_ptr<juce::RangedAudioParameter> makeNumber (const ParameterTable::Row& row, ParameterText::Functions texts)
    {
        // JUCE 7 asserts on a default outside the range instead of limiting it.
        const auto defaultValue = juce::jlimit (row.start, row.end, row.defaultValue);

        auto attributes = juce::AudioParameterFloatAttributes();
        if (texts.toText)
            attributes = attributes.withStringFromValueFunction (std::move (texts.toText));
        if (texts.fromText)
        {
            // A typed "nan" or "inf" must never reach the parameter: it falls back to the default.
            attributes = attributes.withValueFromStringFunction (
                [parse = std::move (texts.fromText), defaultValue] (const juce::String& text)
                {
                    const auto v = parse (text);
                    return std::isfinite (v) ? v : defaultValue;
                });
        }

        // A skew below 1 gives the low end more of the control's travel: for 20 to 420 with skew
        // 0.4, the halfway position is 20 + 400 x 0.5^2.5, about 91. With symmetric skew the curve
        // is mirrored around the centre, so a gain of 0 dB stays at halfway.
        juce::NormalisableRange<float> range (row.start, row.end, row.interval, row.skew, row.symmetricSkew);

        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { row.id, 1 }, row.name, range,
                                                            defaultValue, attributes);
    }

    std::unique_ptr<juce::RangedAudioParameter> makeSwitch (const ParameterTable::Row& row, ParameterText::Functions texts)
    {
        auto attributes = juce::AudioParameterBoolAttributes();
        // The table's text functions work on floats, so the switch state is passed as 1 or 0 and
        // any parsed value other than 0 means on.
        if (texts.toText)
            attributes = attributes.withStringFromValueFunction (
                [toText = std::move (texts.toText)] (bool on, int length) { return toText (on ? 1.0f : 0.0f, length); });
        if (texts.fromText)
            attributes = attributes.withValueFromStringFunction (
                [parse = std::move (texts.fromText)] (const juce::String& text) { return parse (text) != 0.0f; });

        return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { row.id, 1 }, row.name,
                                                           row.defaultValue != 0.0f, attributes);
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout (ParameterText::StepSwitchReader stepSwitch)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& row : ParameterTable::rows)
    {
        // Fresh functions are built for each row because the maker moves them into the parameter's
        // attributes.
        auto texts = ParameterText::forRow (row, stepSwitch);
        layout.add (row.isSwitch ? makeSwitch (row, std::move (texts)) : makeNumber (row, std::move (texts)));
    }

    return layout;
}
