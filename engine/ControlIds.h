/*
 * Ties each host parameter to one ID string and one index, and holds the tables for controls that
 * move in steps. A parameter's string leads through parameterIndex() to its place in
 * parameterOrder, which is also its ParameterIndex value. The step tables of one band or filter
 * are read side by side at the same step, so changing one list means changing its partners.
 */
#pragma once

// Every string and table that more than one part of the plug-in reads: parameter IDs, setting keys,
// chain names, band step tables, HP/LP step tables, gain-tolerance tables and the shaper trims.
//
// The ID and key strings are stored in hosts' sessions and in preset files and matched exactly:
// never change a character, however irregular ("mhb" for band 3, "lsgain" for the high shelf).
// Everything here is constant-initialised, so any thread may read it at any time.

#include <array>
#include <cstddef>
#include <string_view>

namespace ControlIds
{
    // The 42 host parameters, in the order the host sees them.
    inline constexpr const char* infoDump      = "vx_k580_infodump_btn";
    inline constexpr const char* bypass        = "vx_k580_bypass_btn";
    inline constexpr const char* polarity      = "vx_k580_pol_btn";
    inline constexpr const char* oversampling  = "vx_k580_os_btn";
    inline constexpr const char* eq1Active     = "vx_k580_eq1act_btn";
    inline constexpr const char* eq2Active     = "vx_k580_eq2act_btn";
    inline constexpr const char* eq3Active     = "vx_k580_eq3act_btn";
    inline constexpr const char* eq4Active     = "vx_k580_eq4act_btn";
    inline constexpr const char* lbStep        = "vx_k580_lbstp_btn";
    inline constexpr const char* lmbStep       = "vx_k580_lmbstp_btn";
    inline constexpr const char* hmbStep       = "vx_k580_mhbstp_btn";
    inline constexpr const char* hbStep        = "vx_k580_hbstp_btn";
    inline constexpr const char* eq1Freq       = "vx_k580_eq1freq_sldr";
    inline constexpr const char* eq2Freq       = "vx_k580_eq2freq_sldr";
    inline constexpr const char* eq3Freq       = "vx_k580_eq3freq_sldr";
    inline constexpr const char* eq4Freq       = "vx_k580_eq4freq_sldr";
    inline constexpr const char* eq1Gain       = "vx_k580_eq1gain_sldr";
    inline constexpr const char* eq2Gain       = "vx_k580_eq2gain_sldr";
    inline constexpr const char* eq3Gain       = "vx_k580_eq3gain_sldr";
    inline constexpr const char* eq4Gain       = "vx_k580_eq4gain_sldr";
    inline constexpr const char* hammerActive  = "vx_k580_hammeractv_btn";
    inline constexpr const char* voicing       = "vx_k580_voicing_sldr";
    inline constexpr const char* hpActive      = "vx_k580_hpactv_btn";
    inline constexpr const char* hpFreq        = "vx_k580_hpf_sldr";
    inline constexpr const char* lpActive      = "vx_k580_lpactv_btn";
    // The ending does not tell the kind of control: this ID ends in _btn, yet
    // ControlSnapshot::fillOrder() reads it as a value, as it does tremorGain, mainOut and the
    // four band step IDs.
    inline constexpr const char* lpFreq        = "vx_k580_lpf_btn";
    inline constexpr const char* tremorGain    = "vx_k580_trgain_btn";
    inline constexpr const char* mainOut       = "vx_k580_outgain_btn";
    inline constexpr const char* trimOut       = "vx_k580_trimout_s";
    inline constexpr const char* lbType        = "vx_k580_lbtype_sldr";
    inline constexpr const char* lmbType       = "vx_k580_lmbtype_sldr";
    inline constexpr const char* hmbType       = "vx_k580_mhbtype_sldr";
    inline constexpr const char* hbType        = "vx_k580_hbtype_sldr";
    inline constexpr const char* lsActive      = "vx_k580_lsactv_btn";
    inline constexpr const char* lsFreq        = "vx_k580_lsfreq_sldr";
    // One letter separates this from the high shelf's ID, lsfgain against lsgain, so a slip names
    // the other shelf's gain instead of matching nothing.
    inline constexpr const char* lsGain        = "vx_k580_lsfgain_sldr";
    inline constexpr const char* hsActive      = "vx_k580_hsactv_btn";
    inline constexpr const char* hsFreq        = "vx_k580_hsfreq_sldr";
    inline constexpr const char* hsGain        = "vx_k580_lsgain_sldr";   // sic: the high shelf's gain
    inline constexpr const char* mix           = "vx_k580_mix_sldr";
    inline constexpr const char* dualMono      = "vx_k580_dualmono_btn";
    inline constexpr const char* hpfPosition   = "vx_k580_hpfpos_btn";

    // Sizes parameterOrder and the lookup table in parameterIndex(). Raised without a new ID, it
    // leaves a null pointer at the end of parameterOrder, which the lookup would turn into a
    // string_view, and that is undefined. With more IDs than this the array does not compile.
    inline constexpr std::size_t numParameters = 42;

    /** Index of each parameter in host order; the router and the processor key their tables by it. */
    enum ParameterIndex : int
    {
        // Values count up from 0 without gaps: iInfoDump is 0, iHpFreq 23, iTrimOut 28 and
        // iHpfPosition 41, so they index a table of numParameters entries directly.
        iInfoDump, iBypass, iPolarity, iOversampling,
        iEq1Active, iEq2Active, iEq3Active, iEq4Active,
        iLbStep, iLmbStep, iHmbStep, iHbStep,
        iEq1Freq, iEq2Freq, iEq3Freq, iEq4Freq,
        iEq1Gain, iEq2Gain, iEq3Gain, iEq4Gain,
        iHammerActive, iVoicing, iHpActive, iHpFreq, iLpActive, iLpFreq,
        iTremorGain, iMainOut, iTrimOut,
        iLbType, iLmbType, iHmbType, iHbType,
        iLsActive, iLsFreq, iLsGain, iHsActive, iHsFreq, iHsGain,
        iMix, iDualMono, iHpfPosition
    };

    // Must keep the enumerators' order, as the compiler does not compare the two lists. Looking up
    // "vx_k580_hpf_sldr" gives its position here, 23, which equals iHpFreq.
    inline constexpr std::array<const char*, numParameters> parameterOrder {
        infoDump, bypass, polarity, oversampling,
        eq1Active, eq2Active, eq3Active, eq4Active,
        lbStep, lmbStep, hmbStep, hbStep,
        eq1Freq, eq2Freq, eq3Freq, eq4Freq,
        eq1Gain, eq2Gain, eq3Gain, eq4Gain,
        hammerActive, voicing, hpActive, hpFreq, lpActive, lpFreq,
        tremorGain, mainOut, trimOut,
        lbType, lmbType, hmbType, hbType,
        lsActive, lsFreq, lsGain, hsActive, hsFreq, hsGain,
        mix, dualMono, hpfPosition
    };

    /** The parameter index of an ID, or -1 when it names no parameter. Exact, case-sensitive match. */
    int parameterIndex (std::string_view id) noexcept;

    // Controls that are not parameters.
    inline constexpr const char* eq1StepFreq   = "vx_k580_eq1stpfreq_sldr";
    // The step frequency IDs have "stpfreq" where the parameters eq1Freq to eq4Freq have "freq".
    // They are not in parameterOrder, so parameterIndex() answers -1 for them.
    inline constexpr const char* eq2StepFreq   = "vx_k580_eq2stpfreq_sldr";
    inline constexpr const char* eq3StepFreq   = "vx_k580_eq3stpfreq_sldr";
    inline constexpr const char* eq4StepFreq   = "vx_k580_eq4stpfreq_sldr";
    inline constexpr const char* txEmuType     = "vx_k580_txemutype_sldr";
    inline constexpr const char* txEmu         = "vx_k580_txemu_sldr";
}

namespace ExtraKeys
{
    inline constexpr const char* version        = "vx_k580_version";
    inline constexpr const char* redDotState    = "vx_k580_reddotstate";
    inline constexpr const char* windowWidth    = "vx_k580_wwidth";
    inline constexpr const char* windowHeight   = "vx_k580_wheight";
    inline constexpr const char* presetName     = "vx_k580_presetname";
    inline constexpr const char* tooltip        = "vx_k580_tooltip_b";
    inline constexpr const char* globalLabels   = "vx_k580_glbl_btn";
    inline constexpr const char* iirRange       = "vx_k580_iirrange_sldr";
    inline constexpr const char* ioMeterMode    = "vx_k580_iometermode_btn";
    // The three plot keys carry k615 where the other settings have k580, so a key built from the
    // common prefix would not match them.
    inline constexpr const char* plotter        = "vx_k615_plotter_btn";
    inline constexpr const char* inputPlot      = "vx_k615_inplot_btn";
    inline constexpr const char* outputPlot     = "vx_k615_outplot_btn";
}

namespace ChainNames
{
    inline constexpr const char* main = "main";
    inline constexpr const char* iir  = "iir";
}

inline constexpr const char* stateType       = "K580";
inline constexpr const char* extraType       = "EXTRA";
inline constexpr const char* presetExtension = ".K580Preset";
inline constexpr const char* productName     = "K580 Morvid";
inline constexpr const char* makerName       = "Veltronic";

//==============================================================================
// Band step tables (Hz): the panel's nominal steps and the frequencies each band really runs at.
inline constexpr std::array<float, 14> lbStepFreqsNominal { 20, 30, 40, 50, 60, 70, 80, 100, 120, 150, 180, 200, 300, 400 };
// Entry i is what nominal step i runs at: step 0 reads 20 and runs at 21.213 Hz, step 13 reads 400
// and runs at 420 Hz. A value left out of the braces shifts the later ones and leaves 0 Hz at the
// end, without a compile error.
inline constexpr std::array<float, 14> lbStepFreqsActual  { 21.213f, 30, 42, 49, 59.113f, 69, 81.457f, 99, 117.015f, 144, 173.601f, 191, 298, 420 };
inline constexpr std::array<float, 14> lmbStepFreqsNominal { 70, 80, 90, 125, 150, 180, 200, 240, 250, 290, 400, 500, 700, 1000 };
inline constexpr std::array<float, 14> lmbStepFreqsActual  { 71, 81.01f, 91.601f, 124, 145, 182, 196.726f, 239.601f, 245.601f, 290.601f, 382.651f, 510, 690, 990 };
inline constexpr std::array<float, 10> hmbStepFreqsNominal { 800, 1000, 1500, 2000, 2500, 3000, 5000, 8000, 9500, 11500 };
// Ten steps here and nine in the high band, against fourteen in the lower two, so a step index
// valid for one band can run past the end of another's table.
inline constexpr std::array<float, 10> hmbStepFreqsActual  { 800, 1100, 1600, 1956.528f, 2460, 3150, 4980, 8200, 9500, 11500 };
inline constexpr std::array<float, 9>  hbStepFreqsNominal  { 2500, 4000, 5000, 6000, 7000, 9000, 12000, 15000, 18000 };
inline constexpr std::array<float, 9>  hbStepFreqsActual   { 2520, 3770, 5020, 6240, 6693, 8924, 11898, 14950, 18500 };

//==============================================================================
// High-pass steps (HP Freq 0..12; 0 is off) and low-pass steps (LP Freq 0..8; 8 is off).
inline constexpr std::array<const char*, 13> hpfStepLabels { "OFF", "20", "30", "40", "50", "70", "80", "90", "125", "160", "190", "250", "400" };
// Shares its index with the label, Q and tolerance tables: step 6 is "80", 79.03 Hz, Q 0.82,
// tolerance 1.55. The 0 Hz at index 0 goes with "OFF" and is no cutoff to tune a filter to.
inline constexpr std::array<float, 13> hpfStepFreqs      { 0, 20, 32, 41, 51, 70, 79.03f, 92.5f, 124, 157.181f, 187.793f, 248.725f, 392 };
// In a second-order high-pass the gain at the cutoff equals Q: 1.016 at step 1 gives about +0.1 dB
// there, while 0.7077 at step 12 gives the usual -3 dB.
inline constexpr std::array<float, 13> hpfStepQ          { 0.707f, 1.016f, 1.01f, 0.97f, 0.86f, 0.82f, 0.82f, 0.8025f, 0.78f, 0.7275f, 0.715f, 0.715f, 0.7077f };
inline constexpr std::array<float, 13> hpfStepTolerances { 0, 1.99f, 1.99f, 1.55f, 1.55f, 1.55f, 1.55f, 1.55f, 0.99f, 0.99f, 0.901f, 0.901f, 0.901f };

inline constexpr std::array<const char*, 9> lpfStepLabels { "800", "3.5K", "5K", "6K", "8K", "10K", "15K", "20K", "OFF" };
// Off is the last index here but the first in the high-pass tables, so step 0 means no high-pass
// but a low-pass at its lowest cutoff, 815.803 Hz.
inline constexpr std::array<float, 9> lpfStepFreqs      { 815.803f, 3547.531f, 5040.357f, 5972.597f, 7850, 9849.112f, 15100.415f, 19850.21f, 20000 };
inline constexpr std::array<float, 9> lpfStepQ          { 0.7114f, 0.7135f, 0.71f, 0.7077f, 0.7077f, 0.709f, 0.709f, 0.6965f, 0.707f };
inline constexpr std::array<float, 9> lpfStepTolerances { 1.99f, 1.99f, 1.99f, 1.99f, 1.55f, 1.55f, 0.99f, 0.99f, 0.99f };

//==============================================================================
// Band gain tolerances: [low, high) gain ranges in dB and the largest random deviation (percent).
inline constexpr std::array<float, 8>  lbGainToleranceRanges  { -100, 3, 3, 6, 6, 9, 9, 100 };
// Tolerance i covers the range between entries 2i and 2i+1 of the table above. At 4.5 dB the range
// is 3 to 6, index 1, so 0.25; exactly 6 dB already belongs to the next range and gives 0.15.
inline constexpr std::array<float, 4>  lbGainTolerances       { 0.35f, 0.25f, 0.15f, 0.1f };
inline constexpr std::array<float, 6>  lmbGainToleranceRanges { -100, 6, 6, 9, 9, 100 };
// Here the deviation grows with the gain instead of shrinking as in the low band: 7 dB gives 0.35.
inline constexpr std::array<float, 3>  lmbGainTolerances      { 0.25f, 0.35f, 0.4f };
inline constexpr std::array<float, 6>  hmbGainToleranceRanges { -100, 9, 9, 11, 11, 100 };
inline constexpr std::array<float, 3>  hmbGainTolerances      { 0.4f, 0.5f, 0.65f };
inline constexpr std::array<float, 14> hbGainToleranceRanges  { -100, 3, 3, 4, 4, 7, 7, 9, 9, 10, 10, 11, 11, 100 };
// 8 dB lies in 7 to 9, index 3, and gives 4.8; 10.5 dB lies in 10 to 11 and gives 7. Splitting a
// range means adding two limits and one tolerance.
inline constexpr std::array<float, 7>  hbGainTolerances       { 0.63f, 2, 4.5f, 4.8f, 6, 7, 8 };

//==============================================================================
// Output trims of the cubic and the sine shaper: 10^-0.2 and 10^0.2, in single precision.
extern const float cubicShaperTrim;
// About 1.585, or +4 dB, the inverse of cubicShaperTrim's 0.631, or -4 dB. Both come from std::pow
// in the .cpp, so neither can be used in a constant expression.
extern const float sineShaperTrim;
