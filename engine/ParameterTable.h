#pragma once

// The 42 host parameters, one row each in host order: ID, name, range, default, how the value is
// written and read as text, and which setting of the chain it drives. The parameter layout, the value
// texts, the chains' defaults and the chains' router all read this table and nothing else, so a
// parameter's facts live in one place. Constant-initialised: any thread may read it at any time.

#include "engine/ControlIds.h"

#include <array>

namespace ParameterTable
{
    // Ranges that the editor also draws (its scales), kept here once.
    inline constexpr float bandGainMin = -12.0f, bandGainMax = 12.0f;
    inline constexpr float voicingMin = -100.0f, voicingMax = 100.0f;

    /** How a value is written as text (and read back). */
    enum class Text
    {
        switchLabels,   // the row's on and off labels
        infoDump,       // always " "
        frequency,      // 20, 999, 1.0K, 18.5K
        bandGain,       // two decimals while the row's band has its step switch off, else one
        voicing,        // one decimal
        tremor,         // two decimals
        decibels,       // 0.0dB
        hpStep,         // the high-pass step's label
        lpStep,         // the low-pass step's label
        bandType,       // Punchx1, Punchx2, Peak
        shelfGain,      // 0.5 -> 50.00
        mix             // 30%D
    };

    /** The chain setting a parameter drives; `band` in the row says which band (0..3) where it matters. */
    enum class Setting
    {
        none,                  // Dump Info: only tells the host that something changed
        bypass, polarity, oversampling, hammerSwitch,
        bandActive, bandStepSwitch, bandFrequency, bandGain, bandType, dualMono,
        voicing, tremorGain,
        highPassActive, highPassStep, lowPassActive, lowPassStep, highPassPosition,
        lowShelfActive, lowShelfFrequency, lowShelfGain,
        highShelfActive, highShelfFrequency, highShelfGain,
        mainOut, trimOut, mix
    };

    struct Row
    {
        const char* id;
        const char* name;
        bool isSwitch;
        float start, end, interval, skew;   // numbers only
        bool symmetricSkew;
        float defaultValue;                 // plain value; 1 or 0 for a switch
        Text text;
        const char* onText;                 // switches only
        const char* offText;
        Setting setting;
        int band;
    };

    constexpr Row toggle (const char* id, const char* name, bool on, Setting setting, int band = 0,
                          const char* onText = "ON", const char* offText = "OFF", Text text = Text::switchLabels)
    {
        return { id, name, true, 0.0f, 1.0f, 1.0f, 1.0f, false, on ? 1.0f : 0.0f, text, onText, offText, setting, band };
    }

    constexpr Row number (const char* id, const char* name, float start, float end, float interval, float skew,
                          float defaultValue, Text text, Setting setting, int band = 0, bool symmetricSkew = false)
    {
        return { id, name, false, start, end, interval, skew, symmetricSkew, defaultValue, text, "", "", setting, band };
    }

    using ControlIds::numParameters;

    constexpr std::array<Row, numParameters> makeRows()
    {
        using enum Setting;
        namespace id = ControlIds;

        return {
            toggle (id::infoDump,     "Dump Info",   false, none, 0, "ON", "OFF", Text::infoDump),
            toggle (id::bypass,       "Bypass",      false, bypass),
            toggle (id::polarity,     "Polarity",    false, polarity),
            toggle (id::oversampling, "OS",          false, oversampling),
            toggle (id::eq1Active,    "LB SW",       true,  bandActive, 0),
            toggle (id::eq2Active,    "LMB SW",      true,  bandActive, 1),
            toggle (id::eq3Active,    "HMB SW",      true,  bandActive, 2),
            toggle (id::eq4Active,    "HB SW",       true,  bandActive, 3),
            toggle (id::lbStep,       "LB Step SW",  true,  bandStepSwitch, 0),
            toggle (id::lmbStep,      "LMB Step SW", true,  bandStepSwitch, 1),
            toggle (id::hmbStep,      "HMB Step SW", true,  bandStepSwitch, 2),
            toggle (id::hbStep,       "HB Step SW",  true,  bandStepSwitch, 3),
            number (id::eq1Freq, "LB Freq",  20.0f,   420.0f,   1.0f, 0.4f,  20.0f,   Text::frequency, bandFrequency, 0),
            number (id::eq2Freq, "LMB Freq", 70.0f,   1000.0f,  1.0f, 0.5f,  70.0f,   Text::frequency, bandFrequency, 1),
            number (id::eq3Freq, "HMB Freq", 800.0f,  11500.0f, 1.0f, 0.65f, 800.0f,  Text::frequency, bandFrequency, 2),
            number (id::eq4Freq, "HB Freq",  2500.0f, 18500.0f, 1.0f, 0.7f,  2500.0f, Text::frequency, bandFrequency, 3),
            number (id::eq1Gain, "LB Gain",  bandGainMin, bandGainMax, 0.01f, 0.6f, 0.0f, Text::bandGain, bandGain, 0, true),
            number (id::eq2Gain, "LMB Gain", bandGainMin, bandGainMax, 0.01f, 0.6f, 0.0f, Text::bandGain, bandGain, 1, true),
            number (id::eq3Gain, "HMB Gain", bandGainMin, bandGainMax, 0.01f, 0.6f, 0.0f, Text::bandGain, bandGain, 2, true),
            number (id::eq4Gain, "HB Gain",  bandGainMin, bandGainMax, 0.01f, 0.6f, 0.0f, Text::bandGain, bandGain, 3, true),
            toggle (id::hammerActive, "Hammer SW",   false, hammerSwitch),
            number (id::voicing, "Voicing", voicingMin, voicingMax, 0.1f, 1.0f, 0.0f, Text::voicing, voicing),
            toggle (id::hpActive,     "HP SW",       true,  highPassActive),
            number (id::hpFreq,  "HP Freq", 0.0f, 12.0f, 1.0f, 1.0f, 0.0f, Text::hpStep, highPassStep),
            toggle (id::lpActive,     "LP SW",       false, lowPassActive),
            number (id::lpFreq,  "LP Freq", 0.0f, 8.0f, 1.0f, 1.0f, 8.0f, Text::lpStep, lowPassStep),
            number (id::tremorGain, "Tremor Gain", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f, Text::tremor, tremorGain),
            number (id::mainOut, "Main Out", -12.0f, 12.0f, 0.01f, 1.0f, 0.0f, Text::decibels, mainOut),
            number (id::trimOut, "Trim Out", -12.0f, 12.0f, 0.01f, 1.0f, 0.0f, Text::decibels, trimOut),
            number (id::lbType,  "LB Type",  0.0f, 2.0f, 1.0f, 1.0f, 0.0f, Text::bandType, bandType, 0),
            number (id::lmbType, "LMB Type", 0.0f, 2.0f, 1.0f, 1.0f, 0.0f, Text::bandType, bandType, 1),
            number (id::hmbType, "HMB Type", 0.0f, 2.0f, 1.0f, 1.0f, 0.0f, Text::bandType, bandType, 2),
            number (id::hbType,  "HB Type",  0.0f, 2.0f, 1.0f, 1.0f, 0.0f, Text::bandType, bandType, 3),
            toggle (id::lsActive,     "LS SW",       true,  lowShelfActive, 0, "LS ON", "LS OFF"),
            number (id::lsFreq,  "LS Freq", 20.0f, 5000.0f, 1.0f, 0.6f, 100.0f, Text::frequency, lowShelfFrequency),
            number (id::lsGain,  "LS Gain", -0.5f, 1.0f, 0.0001f, 0.6f, 0.0f, Text::shelfGain, lowShelfGain),
            toggle (id::hsActive,     "HS SW",       true,  highShelfActive, 0, "HS ON", "HS OFF"),
            number (id::hsFreq,  "HS Freq", 60.0f, 18000.0f, 1.0f, 1.0f, 10000.0f, Text::frequency, highShelfFrequency),
            number (id::hsGain,  "HS Gain", -0.5f, 1.0f, 0.0001f, 0.6f, 0.0f, Text::shelfGain, highShelfGain),
            number (id::mix,     "Mix", 0.0f, 100.0f, 1.0f, 1.0f, 0.0f, Text::mix, mix),
            toggle (id::dualMono,     "Dual Mono",   true,  dualMono),
            toggle (id::hpfPosition,  "HPF Pos",     true,  highPassPosition, 0, "Post Hammer", "Pre Hammer"),
        };
    }

    inline constexpr std::array<Row, numParameters> rows = makeRows();

    constexpr bool rowsAreInHostOrder()
    {
        for (std::size_t i = 0; i < numParameters; ++i)
            if (rows[i].id != ControlIds::parameterOrder[i])
                return false;
        return true;
    }
    static_assert (rowsAreInHostOrder(), "one row per parameter, in the order the host sees them");
}
