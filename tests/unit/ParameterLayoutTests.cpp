/*
 * Pins down the plugin's parameter list as a host sees it. A table holds the expected name, id,
 * kind, range and default of each parameter, and the first test walks that table and a fresh
 * processor side by side, by index. The second test writes plain values through the parameter
 * objects and reads them back, so limiting, step snapping and skew are checked in action and not
 * only as declared numbers. Each test builds its own processor, so values set in one do not reach
 * the other.
 */
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
    // One expected parameter. The range fields are in plain units and count only when isSwitch is
    // false.
    struct Row
    {
        const char* name;
        const char* id;
        bool isSwitch;
        float start, end, interval, skew;
        bool symmetric;
        float defaultValue;   // plain value; 1/0 for switches
    };

    constexpr float sw = 0.0f;   // unused range fields of a switch

    // Order counts: row i is compared with parameter i, so a parameter added, removed or moved in
    // the processor needs the same change here. The kind comes from isSwitch, not from the ending
    // of the id: LP Freq ends in _btn but is a float parameter with steps 0 to 8.
    const Row rows[] = {
        { "Dump Info",   "vx_k580_infodump_btn",   true,  sw, sw, sw, sw, false, 0 },
        { "Bypass",      "vx_k580_bypass_btn",     true,  sw, sw, sw, sw, false, 0 },
        { "Polarity",    "vx_k580_pol_btn",        true,  sw, sw, sw, sw, false, 0 },
        { "OS",          "vx_k580_os_btn",         true,  sw, sw, sw, sw, false, 0 },
        { "LB SW",       "vx_k580_eq1act_btn",     true,  sw, sw, sw, sw, false, 1 },
        { "LMB SW",      "vx_k580_eq2act_btn",     true,  sw, sw, sw, sw, false, 1 },
        { "HMB SW",      "vx_k580_eq3act_btn",     true,  sw, sw, sw, sw, false, 1 },
        { "HB SW",       "vx_k580_eq4act_btn",     true,  sw, sw, sw, sw, false, 1 },
        { "LB Step SW",  "vx_k580_lbstp_btn",      true,  sw, sw, sw, sw, false, 1 },
        { "LMB Step SW", "vx_k580_lmbstp_btn",     true,  sw, sw, sw, sw, false, 1 },
        { "HMB Step SW", "vx_k580_mhbstp_btn",     true,  sw, sw, sw, sw, false, 1 },
        { "HB Step SW",  "vx_k580_hbstp_btn",      true,  sw, sw, sw, sw, false, 1 },
        { "LB Freq",     "vx_k580_eq1freq_sldr",   false, 20, 420, 1, 0.4f, false, 20 },
        { "LMB Freq",    "vx_k580_eq2freq_sldr",   false, 70, 1000, 1, 0.5f, false, 70 },
        { "HMB Freq",    "vx_k580_eq3freq_sldr",   false, 800, 11500, 1, 0.65f, false, 800 },
        { "HB Freq",     "vx_k580_eq4freq_sldr",   false, 2500, 18500, 1, 0.7f, false, 2500 },
        { "LB Gain",     "vx_k580_eq1gain_sldr",   false, -12, 12, 0.01f, 0.6f, true, 0 },
        { "LMB Gain",    "vx_k580_eq2gain_sldr",   false, -12, 12, 0.01f, 0.6f, true, 0 },
        { "HMB Gain",    "vx_k580_eq3gain_sldr",   false, -12, 12, 0.01f, 0.6f, true, 0 },
        { "HB Gain",     "vx_k580_eq4gain_sldr",   false, -12, 12, 0.01f, 0.6f, true, 0 },
        { "Hammer SW",   "vx_k580_hammeractv_btn", true,  sw, sw, sw, sw, false, 0 },
        { "Voicing",     "vx_k580_voicing_sldr",   false, -100, 100, 0.1f, 1, false, 0 },
        { "HP SW",       "vx_k580_hpactv_btn",     true,  sw, sw, sw, sw, false, 1 },
        { "HP Freq",     "vx_k580_hpf_sldr",       false, 0, 12, 1, 1, false, 0 },
        { "LP SW",       "vx_k580_lpactv_btn",     true,  sw, sw, sw, sw, false, 0 },
        { "LP Freq",     "vx_k580_lpf_btn",        false, 0, 8, 1, 1, false, 8 },
        { "Tremor Gain", "vx_k580_trgain_btn",     false, 0, 1, 0.001f, 1, false, 0 },
        { "Main Out",    "vx_k580_outgain_btn",    false, -12, 12, 0.01f, 1, false, 0 },
        { "Trim Out",    "vx_k580_trimout_s",      false, -12, 12, 0.01f, 1, false, 0 },
        { "LB Type",     "vx_k580_lbtype_sldr",    false, 0, 2, 1, 1, false, 0 },
        { "LMB Type",    "vx_k580_lmbtype_sldr",   false, 0, 2, 1, 1, false, 0 },
        { "HMB Type",    "vx_k580_mhbtype_sldr",   false, 0, 2, 1, 1, false, 0 },
        { "HB Type",     "vx_k580_hbtype_sldr",    false, 0, 2, 1, 1, false, 0 },
        { "LS SW",       "vx_k580_lsactv_btn",     true,  sw, sw, sw, sw, false, 1 },
        { "LS Freq",     "vx_k580_lsfreq_sldr",    false, 20, 5000, 1, 0.6f, false, 100 },
        { "LS Gain",     "vx_k580_lsfgain_sldr",   false, -0.5f, 1, 0.0001f, 0.6f, false, 0 },
        { "HS SW",       "vx_k580_hsactv_btn",     true,  sw, sw, sw, sw, false, 1 },
        { "HS Freq",     "vx_k580_hsfreq_sldr",    false, 60, 18000, 1, 1, false, 10000 },
        { "HS Gain",     "vx_k580_lsgain_sldr",    false, -0.5f, 1, 0.0001f, 0.6f, false, 0 },
        { "Mix",         "vx_k580_mix_sldr",       false, 0, 100, 1, 1, false, 0 },
        { "Dual Mono",   "vx_k580_dualmono_btn",   true,  sw, sw, sw, sw, false, 1 },
        { "HPF Pos",     "vx_k580_hpfpos_btn",     true,  sw, sw, sw, sw, false, 1 },
    };
}

// Works on a processor that nothing has changed yet, which is why the current value can be
// compared with the default at the end of each pass. A failing ASSERT leaves the whole test, while
// a failing EXPECT lets the remaining checks run.
TEST (ParameterLayout, EveryParameterAsTheHostSeesIt)
{
    PluginProcessor processor;
    const auto& params = processor.getParameters();
    // The sizes come first because the loop indexes rows and parameterIds with i; a longer
    // parameter list would read past the end of the table.
    ASSERT_EQ (params.size(), (int) std::size (rows));
    ASSERT_EQ (processor.parameterIds.size(), (int) std::size (rows));

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.id);

        // The processor's list holds base class pointers, and the id and range are reached through
        // the ranged type.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), row.id);
        EXPECT_EQ (processor.parameterIds[i], row.id);
        EXPECT_EQ (p->getName (100), row.name);
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        // Units are part of the value text itself, such as "0.0dB", so a label would make a host
        // that appends it show the unit twice.
        EXPECT_TRUE (p->getLabel().isEmpty());

        const auto& range = p->getNormalisableRange();
        // JUCE keeps the default as a 0 to 1 position. For Main Out that is 0.5, and 0.5 x 24 - 12
        // gives the 0 dB of the table.
        const auto defaultPlain = range.convertFrom0to1 (p->getDefaultValue());

        // A switch has only placeholders in its range fields, so just its type is checked here;
        // its default is still compared below.
        if (row.isSwitch)
        {
            EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr);
        }
        else
        {
            ASSERT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr);
            EXPECT_FLOAT_EQ (range.start, row.start);
            EXPECT_FLOAT_EQ (range.end, row.end);
            EXPECT_FLOAT_EQ (range.interval, row.interval);
            EXPECT_FLOAT_EQ (range.skew, row.skew);
            EXPECT_EQ (range.symmetricSkew, row.symmetric);
        }

        // The tolerance is absolute. Near HS Freq's 10000 neighbouring floats are about 0.001
        // apart, so there it demands an exact match.
        EXPECT_NEAR (defaultPlain, row.defaultValue, 1e-4f);
        // A fresh state holds the defaults.
        EXPECT_NEAR (range.convertFrom0to1 (p->getValue()), row.defaultValue, 1e-4f);
    }
}

TEST (ParameterLayout, RangesSnapAndSkewAsDeclared)
{
    PluginProcessor processor;
    auto& state = processor.getValueTreeState();

    // Returns the plain value a parameter holds after being set. The conversion to 0 to 1 limits
    // and snaps the input, and the conversion back snaps again, which removes rounding picked up
    // on the way.
    const auto plainAfterSetting = [&] (const char* id, float plain)
    {
        auto* p = state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
        return p->convertFrom0to1 (p->getValue());
    };

    EXPECT_FLOAT_EQ (plainAfterSetting (ControlIds::eq1Freq, 5000.0f), 420.0f);     // limited to the range
    EXPECT_FLOAT_EQ (plainAfterSetting (ControlIds::eq1Freq, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ (plainAfterSetting (ControlIds::hpFreq, 3.4f), 3.0f);           // snapped to the step
    // 1.234 lies 1323.4 steps of 0.01 above -12; the nearest whole step, 1323, gives 1.23.
    EXPECT_NEAR (plainAfterSetting (ControlIds::mainOut, 1.234f), 1.23f, 1e-5f);

    // Band gains: 0 dB at the middle of the travel (symmetric skew); Main Out linear in dB.
    EXPECT_NEAR (state.getParameter (ControlIds::eq1Gain)->convertFrom0to1 (0.5f), 0.0f, 1e-5f);
    // Without skew, three quarters of the 24 dB span is 18, and 18 - 12 = 6.
    EXPECT_NEAR (state.getParameter (ControlIds::mainOut)->convertFrom0to1 (0.75f), 6.0f, 1e-5f);
    // HS Freq linear, LS Freq skewed.
    EXPECT_NEAR (state.getParameter (ControlIds::hsFreq)->convertFrom0to1 (0.5f), 9030.0f, 0.5f);
    // A linear range would give 2510 at the middle. With skew 0.6 the position becomes 0.5 to the
    // power 1/0.6, about 0.315, so the value is near 1589, well under the limit of 2010.
    EXPECT_LT (state.getParameter (ControlIds::lsFreq)->convertFrom0to1 (0.5f), 2510.0f - 500.0f);
}
