#pragma once

// The equaliser: the four peaking bands (LB, LMB, MHB, HB) with their step tables and frequency
// hunting, the colour layer after them, and the low and high shelves. The bands' gain tolerances
// come from the tolerance drift.
//
// Threads: the setters and hunting run on whatever thread made the change and only record targets
// (the bands recompute at the chain's next block); prepare on the prepare thread; process and the
// settling calls on the thread that runs the chain.

#include "engine/dsp/DSPContext.h"
#include "engine/dsp/EqBand.h"
#include "engine/dsp/ModelledSvf.h"
#include "engine/dsp/TransformerStages.h"

#include <array>
#include <atomic>

class EqualiserSection
{
public:
    static constexpr int numBands = 4;

    explicit EqualiserSection (stk::DSPContext& context);

    void prepare (const juce::dsp::ProcessSpec& spec, float voicingMinimum, bool isMain);
    void reset() noexcept;

    // Any thread ------------------------------------------------------------------------------------
    void setBandActive (int band, bool on) noexcept;
    void setBandStepSwitch (int band, float stepSwitch) noexcept;
    void setBandFrequency (int band, float hertz) noexcept;
    void setBandGain (int band, float decibels) noexcept;
    void setBandType (int band, int type) noexcept;
    void setDualMono (bool dual) noexcept;
    void setVoicing (float voicing, float voicingMinimum, float voicingMaximum) noexcept;
    void setLowShelfFrequency (float hertz) noexcept    { lowShelf.setCutoffFrequency (hertz); }
    void setLowShelfGain (float gain) noexcept          { lowShelf.setGain (gain); }
    void setHighShelfFrequency (float hertz) noexcept   { highShelf.setCutoffFrequency (hertz); }
    void setHighShelfGain (float gain) noexcept         { highShelf.setGain (gain); }
    void setLowShelfActive (bool on) noexcept           { lowShelfOn = on; }
    void setHighShelfActive (bool on) noexcept          { highShelfOn = on; }

    /** Forces one band's gain (band 1..4; mode 0 = +12 dB, 1 = -12 dB) until clearHunting. */
    void setHuntingBand (int band, int mode) noexcept;
    void clearHunting() noexcept;
    /** The band being hunted (1..4), or 0 / -1 when none is. */
    int getHuntingBand() const noexcept   { return huntingBand.load(); }

    /** A band's gain as its parameter sets it (hunting aside): the drift's tolerance follows it. */
    float gainSetting (int band) const noexcept   { return gainSettings[(size_t) band].load(); }

    /** The entry of a step table nearest to the frequency; the first of equal distances wins. */
    static float findNearestStep (const float* table, int size, int frequency) noexcept;

    // Chain thread ----------------------------------------------------------------------------------
    /** The drift's draws for one band: its left and right gain tolerance and its redraw period. */
    void setBandTolerances (int band, float left, float right, float jitter, float period) noexcept;

    /** Settling: the bands jump to their settings and the colour layer starts at rest. */
    void applyPendingSettings (bool settle) noexcept;
    void endSettling() noexcept;

    /** The bands whose entry in `bandOn` is true. */
    void processBands (juce::AudioBuffer<double>& block, const std::array<bool, numBands>& bandOn) noexcept;
    void processColour (juce::AudioBuffer<double>& block) noexcept   { colourStage.process (block); }
    /** The shelves switched on and enabled. */
    void processShelves (juce::AudioBuffer<double>& block, bool lowEnabled, bool highEnabled) noexcept;

    /** For tests that follow a band's settings. */
    const EqBand& band (int index) const noexcept   { return *bands[(size_t) index]; }

private:
    EqBand& bandAt (int index) noexcept   { return *bands[(size_t) index]; }
    void routeFrequency (int band) noexcept;
    void routeGain (int band) noexcept;

    EqBand lowBand { DualBiquad::peak, "LB" };
    EqBand lowMidBand { DualBiquad::peak, "LMB" };
    EqBand highMidBand { DualBiquad::nyquistPeak, "MHB" };
    EqBand highBand { DualBiquad::nyquistPeak, "HB" };
    const std::array<EqBand*, numBands> bands { &lowBand, &lowMidBand, &highMidBand, &highBand };

    TransformerColourStage colourStage;
    ModelledSvf<double> lowShelf { "lowShelf" }, highShelf { "highShelf" };

    std::array<std::atomic<float>, numBands> frequencySettings, stepSwitchSettings, gainSettings;
    std::atomic<bool> lowShelfOn { true }, highShelfOn { true };
    std::atomic<int> huntingBand { 0 }, huntingMode { 2 };
};
