/*
 * Checks the conversion between parameter values and the texts a user reads and types. The
 * fixture's helpers go through the real parameters of a processor, so each result includes the
 * limiting and snapping of the parameter's range as well as the text functions. Tables cover
 * printing and typing separately, and a round trip over the whole parameter list ties the two
 * together. The last tests call the parsing helpers directly, without a processor.
 */
#include "engine/ParameterTexts.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // GoogleTest builds a new fixture for each test, so a switch changed by set() is back at its
    // default in the next one.
    class ParameterTextTest : public ::testing::Test
    {
    protected:
        // The id must belong to an existing parameter, since the lookup returns null for an
        // unknown one and the result is dereferenced.
        juce::RangedAudioParameter& param (const char* id) { return *processor.getValueTreeState().getParameter (id); }

        // Formats a value without storing it in the parameter. The value is limited and snapped
        // first, so the text describes a legal value.
        juce::String textFor (const char* id, float plain)
        {
            auto& p = param (id);
            return p.getText (p.convertTo0to1 (plain), 100);
        }

        /** What a typed text becomes once the parameter has limited and snapped it. */
        float valueFor (const char* id, const juce::String& text)
        {
            auto& p = param (id);
            return p.convertFrom0to1 (p.getValueForText (text));
        }

        // Changes the live value, unlike textFor and valueFor. It is needed where one parameter's
        // text depends on another's current value.
        void set (const char* id, float plain)
        {
            auto& p = param (id);
            p.setValueNotifyingHost (p.convertTo0to1 (plain));
        }

        PluginProcessor processor;
    };

    // In both structs value is in plain units, not 0 to 1; for stepped parameters it is the step
    // index.
    struct TextCase { const char* id; float value; const char* text; };
    struct ParseCase { const char* id; const char* text; float value; };
}

TEST_F (ParameterTextTest, ValueTexts)
{
    using namespace ControlIds;
    // Edges worth keeping: 999 stays in plain hertz while 1000 turns into "1.0K", a tiny negative
    // gain must not print as "-0.0dB", and OFF sits at opposite ends, step 0 for hpFreq but step 8
    // for lpFreq. The shelf gains print as percentages, so 0.5 reads "50.00".
    const TextCase cases[] = {
        { eq1Freq, 20, "20" },            { eq3Freq, 2520, "2.5K" },        { eq3Freq, 1000, "1.0K" },
        { hsFreq, 10000, "10.0K" },       { eq4Freq, 18500, "18.5K" },      { eq2Freq, 999, "999" },
        { lsFreq, 100, "100" },
        { mainOut, 0, "0.0dB" },          { trimOut, -12, "-12.0dB" },      { mainOut, -0.0000005f, "0.0dB" },
        { lsGain, 0.5f, "50.00" },        { hsGain, -0.5f, "-50.00" },      { lsGain, 0, "0.00" },
        { mix, 30, "30%D" },              { mix, 0, "0%D" },                { mix, 100, "100%D" },
        { lbType, 0, "Punchx1" },         { lmbType, 1, "Punchx2" },        { hbType, 2, "Peak" },
        { hpFreq, 0, "OFF" },             { hpFreq, 3, "40" },              { hpFreq, 12, "400" },
        { lpFreq, 0, "800" },             { lpFreq, 1, "3.5K" },            { lpFreq, 8, "OFF" },
        { voicing, -100, "-100.0" },      { voicing, 12.3f, "12.3" },       { tremorGain, 0.5f, "0.50" },
        { tremorGain, 1, "1.00" },
        { bypass, 1, "ON" },              { bypass, 0, "OFF" },             { dualMono, 1, "ON" },
        { lsActive, 1, "LS ON" },         { lsActive, 0, "LS OFF" },
        { hsActive, 1, "HS ON" },         { hsActive, 0, "HS OFF" },
        { hpfPosition, 1, "Post Hammer" }, { hpfPosition, 0, "Pre Hammer" },
        { infoDump, 0, " " },             { infoDump, 1, " " },
        { eq1Gain, 3.46f, "3.5" },        { eq4Gain, -12, "-12.0" },        { eq2Gain, 0, "0.0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " = " + juce::String (c.value));
        EXPECT_EQ (textFor (c.id, c.value), c.text);
    }
}

TEST_F (ParameterTextTest, BandGainTextFollowsItsStepSwitchAtOnce)
{
    // Relies on the step switch being on by default: on gives one decimal, off gives two.
    EXPECT_EQ (textFor (ControlIds::eq1Gain, 3.46f), "3.5");

    set (ControlIds::lbStep, 0.0f);
    EXPECT_EQ (textFor (ControlIds::eq1Gain, 3.46f), "3.46");
    EXPECT_EQ (textFor (ControlIds::eq2Gain, 3.46f), "3.5");   // other bands keep their own switch

    set (ControlIds::lbStep, 1.0f);
    EXPECT_EQ (textFor (ControlIds::eq1Gain, 3.46f), "3.5");
}

TEST_F (ParameterTextTest, TypedTexts)
{
    using namespace ControlIds;
    // A number may be a frequency or a step. For hpFreq "80" is the frequency of step 6, while "3"
    // is step 3 itself and "99" ends at the last step, 12. For lpFreq case matters: "20K" is step
    // 7, but "20k" gives 8, the step nearest to 20000. Unreadable text counts as 0 and is then
    // limited, so "k" becomes 20 for lsFreq.
    const ParseCase cases[] = {
        { eq1Freq, "5k", 420 },           { eq3Freq, "2.5k", 2500 },        { eq3Freq, "2.5 K", 2500 },
        { eq3Freq, "2.5kHz", 2500 },      { eq3Freq, "2.5 kHz", 2500 },     { eq3Freq, "  800 Hz ", 800 },
        { eq3Freq, "2.5K", 2500 },        { hsFreq, "10.0K", 10000 },       { lsFreq, "k", 20 },
        { lpFreq, "3.5k", 1 },            { lpFreq, "10000", 5 },           { lpFreq, "20k", 8 },
        { lpFreq, "OFF", 8 },             { lpFreq, "off", 8 },             { lpFreq, "800", 0 },
        { lpFreq, "20K", 7 },             { lpFreq, "15K", 6 },
        { hpFreq, "OFF", 0 },             { hpFreq, "80", 6 },              { hpFreq, "400", 12 },
        { hpFreq, "3", 3 },               { hpFreq, "99", 12 },
        { mix, "30%D", 30 },              { mix, "30", 30 },
        { lsGain, "50", 0.5f },           { lsGain, "-50", -0.5f },         { hsGain, "50.00", 0.5f },
        { mainOut, "3.5dB", 3.5f },       { mainOut, "-12.0dB", -12 },      { trimOut, "0.0dB", 0 },
        { lbType, "Punchx2", 1 },         { lbType, "peak", 2 },            { lbType, "1", 1 },
        { voicing, "12.3", 12.3f },       { tremorGain, "0.50", 0.5f },
        { bypass, "1", 1 },               { bypass, "0", 0 },               { bypass, "ON", 1 },
        { bypass, "off", 0 },             { polarity, "yes", 0 },
        { lsActive, "LS ON", 1 },         { lsActive, "ls off", 0 },        { hsActive, "HS ON", 1 },
        { hpfPosition, "Pre Hammer", 0 }, { hpfPosition, "Post Hammer", 1 }, { hpfPosition, "1", 1 },
        { eq1Gain, "3.5", 3.5f },         { eq1Gain, "garbage", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " <- \"" + c.text + "\"");
        EXPECT_NEAR (valueFor (c.id, c.text), c.value, 1e-4f);
    }
}

// NaN fails every comparison, so ordinary limiting would let it through into the parameter;
// "1e999" is included because it overflows to infinity.
TEST_F (ParameterTextTest, NonFiniteTextsFallBackToTheDefault)
{
    for (const auto* text : { "nan", "inf", "-inf", "NaN", "1e999" })
    {
        SCOPED_TRACE (text);
        for (auto* p : processor.getParameters())
        {
            const auto normalised = p->getValueForText (text);
            ASSERT_TRUE (std::isfinite (normalised));
            // Switches only have to stay finite; the fallback to the default is required of float
            // parameters.
            if (dynamic_cast<juce::AudioParameterFloat*> (p) != nullptr)
            {
                EXPECT_FLOAT_EQ (normalised, p->getDefaultValue()) << p->getName (100);
            }
        }
    }
}

TEST_F (ParameterTextTest, EveryParameterReadsBackTheTextItPrints)
{
    for (auto* base : processor.getParameters())
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (base);
        ASSERT_NE (p, nullptr);
        SCOPED_TRACE (p->getParameterID());

        const auto& range = p->getNormalisableRange();
        // Positions from 0 to 1: both ends, the default and three points between. For hpFreq 0.25
        // is step 3, which prints "40" and must read back as a value that prints "40" again.
        const float probes[] = { 0.0f, 1.0f, p->getDefaultValue(), 0.25f, 0.5f, 0.8f };

        for (auto normalised : probes)
        {
            // Start from a legal value, as the host would see it.
            const auto plain = range.snapToLegalValue (range.convertFrom0to1 (normalised));
            const auto text = p->getText (range.convertTo0to1 (plain), 100);
            const auto back = p->getValueForText (text);

            // The text may round (one decimal for a two-decimal range), so compare the texts.
            EXPECT_EQ (p->getText (back, 100), text) << "plain " << plain;
        }
    }
}

// Frequencies beyond either end of the table go to the first or last index, 0 or 8.
TEST (ParameterTextFunctions, FindNearestStepIndex)
{
    EXPECT_EQ (ParameterText::findNearestStepIndex (815.803), 0);
    EXPECT_EQ (ParameterText::findNearestStepIndex (20000.0), 8);
    EXPECT_EQ (ParameterText::findNearestStepIndex (0.0), 0);
    EXPECT_EQ (ParameterText::findNearestStepIndex (1e9), 8);

    // Exactly midway between two entries: the lower index wins.
    const auto mid = ((double) lpfStepFreqs[4] + (double) lpfStepFreqs[5]) / 2.0;
    // The sum is taken in double so that the midpoint is exact; rounding to float could move it
    // nearer to one entry and there would be no tie to test.
    EXPECT_EQ (ParameterText::findNearestStepIndex (mid), 4);
}

// Spaces, letter case and a trailing Hz make no difference, and a k multiplies by 1000. Text
// without a number gives 0, which leaves it to the caller's range to limit the result.
TEST (ParameterTextFunctions, ParseFrequencyText)
{
    EXPECT_DOUBLE_EQ (ParameterText::parseFrequencyText (""), 0.0);
    EXPECT_DOUBLE_EQ (ParameterText::parseFrequencyText ("   "), 0.0);
    EXPECT_DOUBLE_EQ (ParameterText::parseFrequencyText ("k"), 0.0);
    EXPECT_DOUBLE_EQ (ParameterText::parseFrequencyText ("Hz"), 0.0);
    EXPECT_DOUBLE_EQ (ParameterText::parseFrequencyText ("800 Hz"), 800.0);
    EXPECT_DOUBLE_EQ (ParameterText::parseFrequencyText ("2.5k"), 2500.0);
    EXPECT_DOUBLE_EQ (ParameterText::parseFrequencyText (" 2.5 K "), 2500.0);
    EXPECT_DOUBLE_EQ (ParameterText::parseFrequencyText ("2.5KHZ"), 2500.0);
}
