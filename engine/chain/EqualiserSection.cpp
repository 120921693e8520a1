/*
 * Runs the four bands and two shelves over a block in place, and turns parameter changes into the
 * values the bands work with. Band frequency, step switch and gain are stored as set;
 * routeFrequency and routeGain derive each band's effective value from them, so releasing the step
 * switch or ending a hunt brings back the user's own setting. The chain calls applyPendingSettings
 * before each block, and endSettling after a settling one. Bands count from 0 here, except in
 * setHuntingBand, which counts from 1.
 */
#include "engine/chain/EqualiserSection.h"

#include "engine/ParameterTable.h"

#include <cmath>

EqualiserSection::EqualiserSection (stk::DSPContext& context)
    : colourStage (context)
{
    // routeFrequency reads both frequency and step switch whichever one changed, so both need a
    // value beforehand: a switch arriving first snaps the default frequency. The index sums rely
    // on the four bands' parameters being consecutive.
    for (int b = 0; b < numBands; ++b)
    {
        frequencySettings[(size_t) b] = ParameterTable::rows[(size_t) (ControlIds::iEq1Freq + b)].defaultValue;
        stepSwitchSettings[(size_t) b] = ParameterTable::rows[(size_t) (ControlIds::iLbStep + b)].defaultValue;
        gainSettings[(size_t) b] = ParameterTable::rows[(size_t) (ControlIds::iEq1Gain + b)].defaultValue;
    }
}

void EqualiserSection::prepare (const juce::dsp::ProcessSpec& spec, float voicingMinimum, bool isMain)
{
    for (auto* b : bands)
        b->prepare (spec);

    colourStage.prepare (spec, voicingMinimum);

    lowShelf.setOutputForm (ModelledSvf<double>::lowShelf);
    highShelf.setOutputForm (ModelledSvf<double>::highShelf);
    lowShelf.prepare (spec);
    highShelf.prepare (spec);
    lowShelf.setRampedGainEnabled (isMain);
    highShelf.setRampedGainEnabled (isMain);

    if (! isMain)
        for (auto* b : bands)
            b->setRampsEnabled (false);   // the measuring chain shows every setting at once
}

void EqualiserSection::reset() noexcept
{
    for (auto* b : bands)
        b->reset();
    colourStage.reset();
    lowShelf.reset();
    highShelf.reset();
}

//==============================================================================
void EqualiserSection::setBandActive (int b, bool on) noexcept
{
    bandAt (b).off = ! on;   // the band applies it at its next filter update
}

void EqualiserSection::setBandStepSwitch (int b, float stepSwitch) noexcept
{
    stepSwitchSettings[(size_t) b] = stepSwitch;
    routeFrequency (b);
}

void EqualiserSection::setBandFrequency (int b, float hertz) noexcept
{
    frequencySettings[(size_t) b] = hertz;
    routeFrequency (b);
}

void EqualiserSection::setBandGain (int b, float decibels) noexcept
{
    gainSettings[(size_t) b] = decibels;
    routeGain (b);
}

void EqualiserSection::setBandType (int b, int type) noexcept
{
    auto& eq = bandAt (b);
    eq.type = type;
    eq.setCascade (type != EqBand::peakType);
    eq.updateFilters();
}

void EqualiserSection::setDualMono (bool dual) noexcept
{
    for (auto* b : bands)
        b->dualMono = dual;   // applied at each band's next filter update
}

void EqualiserSection::setVoicing (float v, float voicingMinimum, float voicingMaximum) noexcept
{
    colourStage.voicingSaturator.setVoicing (0.0f);
    // Maps the voicing range to 0..1, so the two limits must differ. The control's value reaches
    // only differenceSaturator; voicingSaturator is held at 0.
    const auto n = (v - voicingMinimum) / (voicingMaximum - voicingMinimum);
    colourStage.differenceSaturator.setDrive (n, colourStage.voicingSaturator.getAmountB(),
                                              colourStage.voicingSaturator.getAmountA());
}

float EqualiserSection::findNearestStep (const float* table, int size, int frequency) noexcept
{
    // An empty table has no entry 0 to start the search from.
    if (size <= 0)
        return (float) frequency;

    int best = 0;
    for (int i = 1; i < size; ++i)
        if (std::abs (table[i] - (float) frequency) < std::abs (table[best] - (float) frequency))
            best = i;

    return table[best];
}

void EqualiserSection::routeFrequency (int b) noexcept
{
    auto f = frequencySettings[(size_t) b].load();

    if (stepSwitchSettings[(size_t) b].load() != 0.0f)
    {
        // The fraction is dropped before the search: with steps 100 and 200, 150.9 becomes 150, a
        // tie, and gives 100.
        const auto hz = (int) f;
        switch (b)
        {
            case 0:  f = findNearestStep (lbStepFreqsActual.data(), (int) lbStepFreqsActual.size(), hz); break;
            case 1:  f = findNearestStep (lmbStepFreqsActual.data(), (int) lmbStepFreqsActual.size(), hz); break;
            case 2:  f = findNearestStep (hmbStepFreqsActual.data(), (int) hmbStepFreqsActual.size(), hz); break;
            default: f = findNearestStep (hbStepFreqsActual.data(), (int) hbStepFreqsActual.size(), hz); break;
        }
    }

    bandAt (b).frequency = f;
    bandAt (b).updateFilters();
}

void EqualiserSection::routeGain (int b) noexcept
{
    auto g = gainSettings[(size_t) b].load();

    // The forced gain replaces only the local copy. Any mode but 0 or 1 leaves the user's gain in
    // force.
    if (huntingBand.load() == b + 1)
    {
        if (huntingMode.load() == 0)       g = 12.0f;
        else if (huntingMode.load() == 1)  g = -12.0f;
    }

    bandAt (b).gain = g;
    bandAt (b).updateFilters();
}

void EqualiserSection::setHuntingBand (int b, int mode) noexcept
{
    huntingBand = b;
    huntingMode = mode;

    // Both hunting fields must be stored first, because routeGain reads them. A band outside 1..4
    // matches no band there.
    if (b >= 1 && b <= numBands)
        routeGain (b - 1);
}

void EqualiserSection::clearHunting() noexcept
{
    // No band matches -1, so rerouting restores every stored gain, whichever band was forced.
    huntingBand = -1;
    huntingMode = 2;

    for (int b = 0; b < numBands; ++b)
        routeGain (b);
}

//==============================================================================
void EqualiserSection::setBandTolerances (int b, float left, float right, float jitter, float period) noexcept
{
    auto& eq = bandAt (b);
    eq.gainToleranceLeft = left;
    eq.gainToleranceRight = right;
    eq.driftJitter = jitter;
    eq.driftPeriod = period;
}

void EqualiserSection::applyPendingSettings (bool settle) noexcept
{
    if (settle)
    {
        // Ramps stay off for the whole settling block, until endSettling.
        for (auto* b : bands)
            b->setRampsEnabled (false);
        colourStage.reset();
    }
}

void EqualiserSection::endSettling() noexcept
{
    // Only the main chain ever settles, so this never undoes the ramps-off state prepare gives the
    // measuring chain.
    for (auto* b : bands)
        b->setRampsEnabled (true);
}

void EqualiserSection::processBands (juce::AudioBuffer<double>& block, const std::array<bool, numBands>& bandOn) noexcept
{
    // The bands run in series, each on the previous one's output; a disabled band passes the block
    // on untouched.
    for (int b = 0; b < numBands; ++b)
        if (bandOn[(size_t) b])
            bandAt (b).process (block);
}

void EqualiserSection::processShelves (juce::AudioBuffer<double>& block, bool lowEnabled, bool highEnabled) noexcept
{
    // A shelf needs both its own switch and its control flags.
    if (lowShelfOn.load() && lowEnabled)
        lowShelf.process (block);
    if (highShelfOn.load() && highEnabled)
        highShelf.process (block);
}
