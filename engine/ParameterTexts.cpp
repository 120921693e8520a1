/*
 * Turns parameter values into display texts and typed texts back into values. forRow is the entry
 * point: it looks at a row's text kind and returns a writer and a matching reader. Readers of
 * labelled parameters try findLabel first and fall back to reading a number. Both directions share
 * the same label tables, in which a label's index is the parameter value, so reordering a table
 * changes what stored values mean. Nothing here changes after initialisation; only the band gain
 * writer depends on more than its value.
 */
#include "engine/ParameterTexts.h"


#include <cmath>

namespace ParameterText
{
namespace
{
    // The order is the parameter value: typeText and parseType both rely on Punchx1 being 0,
    // Punchx2 1 and Peak 2.
    constexpr const char* typeNames[] = { "Punchx1", "Punchx2", "Peak" };

    juce::String fixed (double v, int decimals)
    {
        return juce::String (snapNearZero (v), decimals);
    }

    juce::String withoutSpaces (const juce::String& text)
    {
        return text.removeCharacters (" \t\r\n");
    }

    /** The index of the label the text names, or -1. Word labels ("OFF", "LS ON", "Peak") match
        ignoring case and spaces; labels that are numbers ("20K") only as printed, so that "20k" is
        still read as a frequency. */
    template <typename Labels>
    int findLabel (const juce::String& text, const Labels& labels)
    {
        const auto key = withoutSpaces (text);
        // Without this, blank input would equal a blank label instead of falling through to the
        // number reading.
        if (key.isEmpty())
            return -1;

        for (int i = 0; i < (int) std::size (labels); ++i)
        {
            const auto label = withoutSpaces (labels[(size_t) i]);
            // An empty label has a null first character, so it counts as a word label and cannot
            // match the non-empty key.
            const bool isNumber = juce::CharacterFunctions::isDigit (label[0]);

            if (isNumber ? key == label : key.equalsIgnoreCase (label))
                return i;
        }

        return -1;
    }

    ToText switchTexts (const char* on, const char* off)
    {
        // Only the two pointers are captured, not the characters, so the label strings must
        // outlive the returned function. The same holds for switchParser.
        return [on, off] (float v, int) { return switchText (v, on, off); };
    }

    FromText switchParser (const char* on, const char* off)
    {
        return [on, off] (const juce::String& t) { return parseSwitch (t, on, off); };
    }

    const FromText plain = [] (const juce::String& t) { return plainNumber (t); };
    const FromText frequency = [] (const juce::String& t) { return (float) parseFrequencyText (t); };
}

double snapNearZero (double v) noexcept
{
    return (v > -0.00001 && v < 0.000001) ? 0.0 : v;
}

juce::String frequencyText (float v)
{
    if (v >= 1000.0f)
        return fixed ((double) (v / 1000.0f), 1) + "K";

    return fixed ((double) v, 0);
}

juce::String bandGainText (float v, float stepSwitch)
{
    // The switch is compared with exactly 0: a gain of 2.5 shows as "2.50" at 0 and as "2.5" at
    // any other switch value.
    return fixed ((double) v, stepSwitch == 0.0f ? 2 : 1);
}

juce::String decibelText (float v)   { return fixed ((double) v, 1) + "dB"; }
juce::String shelfGainText (float v) { return fixed ((double) (v * 100.0f), 2); }
juce::String mixText (float v)       { return fixed ((double) v, 0) + "%D"; }

juce::String typeText (float v)
{
    if (v == 0.0f) return typeNames[0];
    if (v == 1.0f) return typeNames[1];
    return typeNames[2];
}

juce::String hpStepText (float v)
{
    // The fraction is cut off and the index clamped, so a value outside the table shows its first
    // or last label.
    const auto i = juce::jlimit (0, (int) hpfStepLabels.size() - 1, (int) v);
    return hpfStepLabels[(size_t) i];
}

juce::String lpStepText (float v)
{
    const auto i = juce::jlimit (0, (int) lpfStepLabels.size() - 1, (int) v);
    return lpfStepLabels[(size_t) i];
}

juce::String switchText (float v, const char* onText, const char* offText)
{
    return v > 0.5f ? onText : offText;
}

float plainNumber (const juce::String& text)
{
    return (float) text.getDoubleValue();
}

double parseFrequencyText (const juce::String& text)
{
    auto t = text.trim();

    // Accept the unit the user may add: "2.5kHz", "2.5 kHz" and "800 Hz" read as 2500 and 800.
    if (t.endsWithIgnoreCase ("hz"))
        t = t.dropLastCharacters (2).trimEnd();

    // A lone "Hz" is empty by now and reads as 0.
    if (t.isEmpty())
        return 0.0;

    // The unit is already gone, so "2.5kHz" arrives as "2.5k" and gives 2.5 * 1000 = 2500.
    const auto last = t.getLastCharacter();
    if (last == 'k' || last == 'K')
        return t.dropLastCharacters (1).getDoubleValue() * 1000.0;

    return t.getDoubleValue();
}

int findNearestStepIndex (double value) noexcept
{
    if (lpfStepFreqs.empty())
        return -1;

    int best = 0;
    auto bestDistance = std::abs ((double) lpfStepFreqs[0] - value);

    for (int i = 1; i < (int) lpfStepFreqs.size(); ++i)
    {
        const auto distance = std::abs ((double) lpfStepFreqs[(size_t) i] - value);
        if (distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }

    return best;
}

float parseSwitch (const juce::String& text, const char* onText, const char* offText)
{
    // Off comes first so that the index found is itself the switch value, 0 or 1.
    const char* labels[] = { offText, onText };
    if (const auto i = findLabel (text, labels); i >= 0)
        return (float) i;

    return plainNumber (text) != 0.0f ? 1.0f : 0.0f;
}

float parseHpStep (const juce::String& text)
{
    // Labels win over indices: a number that is also printed as a label selects that label's step.
    if (const auto i = findLabel (text, hpfStepLabels); i >= 0)
        return (float) i;

    return plainNumber (text);
}

float parseLpStep (const juce::String& text)
{
    if (const auto i = findLabel (text, lpfStepLabels); i >= 0)
        return (float) i;

    const auto hertz = parseFrequencyText (text);
    // Distances to NaN or infinity never compare as smaller, so the search would quietly return
    // step 0.
    if (! std::isfinite (hertz))
        return (float) hertz;   // left for the caller's non-finite fallback

    return (float) findNearestStepIndex (hertz);
}

float parseType (const juce::String& text)
{
    if (const auto i = findLabel (text, typeNames); i >= 0)
        return (float) i;

    return plainNumber (text);
}

float parseShelfGain (const juce::String& text)
{
    return plainNumber (text) / 100.0f;
}

// Every writer ignores the maximum length, so texts are not shortened here. A band gain row needs
// a callable stepSwitch, since calling an empty std::function throws.
Functions forRow (const ParameterTable::Row& row, StepSwitchReader stepSwitch)
{
    using ParameterTable::Text;

    switch (row.text)
    {
        // The writer shows a single space whatever the value, while typed text is still read as a
        // switch.
        case Text::infoDump:   return { [] (float, int) { return juce::String (" "); }, switchParser (row.onText, row.offText) };
        case Text::frequency:  return { [] (float v, int) { return frequencyText (v); }, frequency };
        case Text::bandGain:
            return { [stepSwitch = std::move (stepSwitch), band = row.band] (float v, int)
                     {
                         return bandGainText (v, stepSwitch (band));
                     },
                     plain };
        case Text::voicing:    return { [] (float v, int) { return juce::String ((double) v, 1); }, plain };
        case Text::hpStep:     return { [] (float v, int) { return hpStepText (v); }, parseHpStep };
        case Text::lpStep:     return { [] (float v, int) { return lpStepText (v); }, parseLpStep };
        case Text::tremor:     return { [] (float v, int) { return juce::String ((double) v, 2); }, plain };
        case Text::decibels:   return { [] (float v, int) { return decibelText (v); }, plain };
        case Text::bandType:   return { [] (float v, int) { return typeText (v); }, parseType };
        case Text::shelfGain:  return { [] (float v, int) { return shelfGainText (v); }, parseShelfGain };
        case Text::mix:        return { [] (float v, int) { return mixText (v); }, plain };
        case Text::switchLabels:
        default:               return { switchTexts (row.onText, row.offText), switchParser (row.onText, row.offText) };
    }
}
}
