// The 42 host parameters in the order hosts see them. Defaults are not written here: each parameter
// takes the construction value of its mirror in the "main" chain, so chain and layout share one set
// of numbers.

#include "engine/ParameterTexts.h"
#include "engine/PluginProcessor.h"

#include <cmath>

using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

juce::AudioProcessorValueTreeState::ParameterLayout PluginProcessor::createParameterLayout()
{
    using namespace ControlIds;
    Layout layout;

    const auto texts = [this] (int index) { return ParameterText::forParameter (index, this); };

    const auto sw = [&] (int index, const char* name)
    {
        const auto t = texts (index);
        addSwitchParameter (layout, parameterOrder[(size_t) index], name, mainChain.mirrorFor (index), t.toText, t.fromText);
    };

    const auto fl = [&] (int index, const char* name, float start, float end, float interval, float skew, bool symmetric = false)
    {
        const auto t = texts (index);
        addFloatParameter (layout, parameterOrder[(size_t) index], name, mainChain.mirrorFor (index),
                           start, end, interval, skew, symmetric, t.toText, t.fromText);
    };

    sw (iInfoDump, "Dump Info");
    sw (iBypass, "Bypass");
    sw (iPolarity, "Polarity");
    sw (iOversampling, "OS");
    sw (iEq1Active, "LB SW");
    sw (iEq2Active, "LMB SW");
    sw (iEq3Active, "HMB SW");
    sw (iEq4Active, "HB SW");
    sw (iLbStep, "LB Step SW");
    sw (iLmbStep, "LMB Step SW");
    sw (iHmbStep, "HMB Step SW");
    sw (iHbStep, "HB Step SW");
    fl (iEq1Freq, "LB Freq", 20.0f, 420.0f, 1.0f, 0.4f);
    fl (iEq2Freq, "LMB Freq", 70.0f, 1000.0f, 1.0f, 0.5f);
    fl (iEq3Freq, "HMB Freq", 800.0f, 11500.0f, 1.0f, 0.65f);
    fl (iEq4Freq, "HB Freq", 2500.0f, 18500.0f, 1.0f, 0.7f);
    fl (iEq1Gain, "LB Gain", bandGainRangeMin, bandGainRangeMax, 0.01f, 0.6f, true);
    fl (iEq2Gain, "LMB Gain", bandGainRangeMin, bandGainRangeMax, 0.01f, 0.6f, true);
    fl (iEq3Gain, "HMB Gain", bandGainRangeMin, bandGainRangeMax, 0.01f, 0.6f, true);
    fl (iEq4Gain, "HB Gain", bandGainRangeMin, bandGainRangeMax, 0.01f, 0.6f, true);
    sw (iHammerActive, "Hammer SW");
    fl (iVoicing, "Voicing", voicingRangeMin, voicingRangeMax, 0.1f, 1.0f);
    sw (iHpActive, "HP SW");
    fl (iHpFreq, "HP Freq", 0.0f, 12.0f, 1.0f, 1.0f);
    sw (iLpActive, "LP SW");
    fl (iLpFreq, "LP Freq", 0.0f, 8.0f, 1.0f, 1.0f);
    fl (iTremorGain, "Tremor Gain", 0.0f, 1.0f, 0.001f, 1.0f);
    fl (iMainOut, "Main Out", -12.0f, 12.0f, 0.01f, 1.0f);
    fl (iTrimOut, "Trim Out", -12.0f, 12.0f, 0.01f, 1.0f);
    fl (iLbType, "LB Type", 0.0f, 2.0f, 1.0f, 1.0f);
    fl (iLmbType, "LMB Type", 0.0f, 2.0f, 1.0f, 1.0f);
    fl (iHmbType, "HMB Type", 0.0f, 2.0f, 1.0f, 1.0f);
    fl (iHbType, "HB Type", 0.0f, 2.0f, 1.0f, 1.0f);
    sw (iLsActive, "LS SW");
    fl (iLsFreq, "LS Freq", 20.0f, 5000.0f, 1.0f, 0.6f);
    fl (iLsGain, "LS Gain", -0.5f, 1.0f, 0.0001f, 0.6f);
    sw (iHsActive, "HS SW");
    fl (iHsFreq, "HS Freq", 60.0f, 18000.0f, 1.0f, 1.0f);
    fl (iHsGain, "HS Gain", -0.5f, 1.0f, 0.0001f, 0.6f);
    fl (iMix, "Mix", 0.0f, 100.0f, 1.0f, 1.0f);
    sw (iDualMono, "Dual Mono");
    sw (iHpfPosition, "HPF Pos");

    return layout;
}

void PluginProcessor::addFloatParameter (Layout& layout, const juce::String& id, const juce::String& name,
                                         const Mirror* mirror, float start, float end, float interval,
                                         float skew, bool symmetricSkew,
                                         std::function<juce::String (float, int)> stringFromValue,
                                         std::function<float (const juce::String&)> valueFromString)
{
    parameterIds.add (id);

    // JUCE 7 asserts on a default outside the range instead of limiting it: the band frequencies'
    // construction value 0 becomes their range start here.
    const auto defaultValue = juce::jlimit (start, end, mirror != nullptr ? mirror->get() : start);

    auto attributes = juce::AudioParameterFloatAttributes();
    if (stringFromValue)
        attributes = attributes.withStringFromValueFunction (std::move (stringFromValue));
    if (valueFromString)
    {
        // A typed "nan" or "inf" must never reach the parameter: it falls back to the default.
        attributes = attributes.withValueFromStringFunction (
            [parse = std::move (valueFromString), defaultValue] (const juce::String& text)
            {
                const auto v = parse (text);
                return std::isfinite (v) ? v : defaultValue;
            });
    }

    juce::NormalisableRange<float> range (start, end, interval, skew, symmetricSkew);

    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, range,
                                                             defaultValue, attributes));
}

void PluginProcessor::addSwitchParameter (Layout& layout, const juce::String& id, const juce::String& name,
                                          const Mirror* mirror,
                                          std::function<juce::String (float, int)> stringFromValue,
                                          std::function<float (const juce::String&)> valueFromString)
{
    auto attributes = juce::AudioParameterBoolAttributes();
    if (stringFromValue)
        attributes = attributes.withStringFromValueFunction (
            [toText = std::move (stringFromValue)] (bool on, int length) { return toText (on ? 1.0f : 0.0f, length); });
    if (valueFromString)
        attributes = attributes.withValueFromStringFunction (
            [parse = std::move (valueFromString)] (const juce::String& text) { return parse (text) != 0.0f; });

    parameterIds.add (id);

    const auto mirrorValue = mirror != nullptr ? mirror->get() : 0.0f;
    const bool defaultOn = mirrorValue != 0.0f;   // NaN compares unequal, so it counts as on

    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name, defaultOn, attributes));
}
