/*
 * Colours a block in place: bell and high-pass first, then a drive gain, three saturating stages
 * and the inverse drive gain. The stages run at the base rate, inside one of four oversamplers, or
 * at the base rate followed by two low-passes. setVoicing leaves a drive target in atomics;
 * applyPendingSettings hands it to the ramp, advanceDrive moves the ramp and both gains, and
 * process uses them, so the calls belong in that order within a block.
 */
#include "engine/chain/HammerSection.h"

#include "engine/chain/BufferTools.h"
#include "engine/dsp/DryOversamplingTwin.h"

#include <cmath>

namespace
{
    // One row of filter settings, found by its key. Each filter's tolerance and period feed its
    // drift, the other values its tuning.
    struct TransformerEmulation
    {
        float key;
        float highPassCutoff, highPassQ, highPassTolerance, highPassPeriod;
        float bellCutoff, bellQ, bellGain, bellTolerance, bellPeriod;
    };

    constexpr TransformerEmulation transformerEmulationTable[] = {
        { 0.25f, 22.99f, 0.575f, 0.1f, 60.0f, 18.0f, 1.41f, 1.377f, 1.6f, 30.0f },
    };
}

HammerSection::HammerSection (stk::DSPContext& context)
    : hammerSaturators (context), hammerDifference (context)
{
    driveInGain = std::make_unique<RampedGain>();
    driveOutGain = std::make_unique<RampedGain>();
    hammerDrive = std::make_unique<K_714> (context);
    for (auto& f : bandLimitFilters)
        f = std::make_unique<juce::dsp::StateVariableTPTFilter<double>>();
    for (int e = 0; e < numOversamplingExponents; ++e)
    {
        oversamplers[(size_t) e] = DryOversamplingTwin::makeOversampler (e);
        oversamplers[(size_t) e]->reset();
    }
}

void HammerSection::prepare (const juce::dsp::ProcessSpec& spec, bool isMain)
{
    sampleRate = spec.sampleRate;

    transformerBell.setOutputForm (ModelledSvf<double>::bell);
    transformerHighPass.setOutputForm (ModelledSvf<double>::highPass);
    transformerBell.prepare (spec);
    transformerHighPass.prepare (spec);
    // Tunes the filters to index 0 on each prepare, replacing an index set before it.
    setTransformerEmulation (0.0f);
    transformerBell.setRampedGainEnabled (isMain);
    transformerHighPass.setRampedGainEnabled (isMain);

    // The ramp counts samples: two seconds at 48 kHz are 96000 steps.
    driveRamp.reset ((int) std::floor (2.0 * spec.sampleRate));
    driveRamp.setCurrentAndTargetValue (0.0);
    driveTarget = 0.0;
    driveInGain->setGainImmediate (1.0);
    driveOutGain->setGainImmediate (1.0);

    hammerSaturators.prepare (spec);
    hammerSaturators.setAmounts (0.023f, 0.023f);
    hammerDifference.prepare (spec);
    hammerDifference.setDrive (0.019f, 0.023f, 0.023f);
    hammerDrive->prepare (spec);
    hammerDrive->setShaperMode (K_714::sineShaper);
    hammerDrive->setFilterFrequency (11.0f);

    for (auto& os : oversamplers)
    {
        os->initProcessing ((size_t) spec.maximumBlockSize);
        os->reset();
    }

    for (auto& f : bandLimitFilters)
    {
        f->setType (juce::dsp::StateVariableTPTFilterType::lowpass);
        f->setResonance (0.707);
        f->prepare (spec);
    }
}

void HammerSection::reset() noexcept
{
    transformerBell.reset();
    transformerHighPass.reset();
    hammerSaturators.reset();
    hammerDifference.reset();
    hammerDrive->reset();
    snapDrive();

    for (auto& os : oversamplers)
        os->reset();
    for (auto& f : bandLimitFilters)
        f->reset();
}

void HammerSection::snapDrive() noexcept
{
    // The drive where it is gliding to, and its gains with it.
    driveRamp.setCurrentAndTargetValue (driveTarget.load());
    const auto d = (float) driveRamp.getCurrentValue();
    driveInGain->setGainImmediate ((double) chain::decibelsToGain (d));
    driveOutGain->setGainImmediate ((double) chain::decibelsToGain (-d));
}

void HammerSection::setVoicing (float v) noexcept
{
    // Voicing 0 gives a drive of 6 dB, and from 30 upwards it stays at 36 dB.
    const auto d = juce::jlimit (-36.0f, 36.0f, v + 6.0f);
    driveTarget = (double) d;
    // Raised after the target is stored, so the chain thread that sees the flag also sees this
    // target or a newer one.
    drivePending = true;

    // The amount follows the size of the drive, not its sign: 6 dB and -6 dB both give 0.025 +
    // 0.075 x 6 / 36 = 0.0375, and the clamp above caps it at 0.1.
    hammerDrive->setAmount (0.025f + 0.075f * std::abs (d) / 36.0f);
}

float HammerSection::transformerTypeKey (int k) noexcept
{
    // Rounding to whole hundredths gives 0.5 for k = 1 and 1.0 for k = 2, where the power is
    // almost exactly 3.
    return (float) std::round (std::pow ((double) k, 1.58496) * 25.0 + 25.0) / 100.0f;
}

void HammerSection::setTransformerEmulation (float index)
{
    transformerEmulation.exchange (index);
    tuneTransformer ((int) transformerEmulation.load());
}

void HammerSection::tuneTransformer (int emulationIndex)
{
    const auto key = transformerTypeKey (emulationIndex);

    for (const auto& row : transformerEmulationTable)
    {
        // An exact float comparison works because 0.25 has an exact binary form and index 0 yields
        // just that. With no matching row the loop ends and the filters keep their current tuning.
        if (row.key != key)
            continue;

        // Tolerance first, then a redraw, the period, another redraw and the timer restarted.
        const auto drift = [] (ModelledSvf<double>& f, float tolerance, float period)
        {
            f.setTolerance (tolerance);
            f.timerCallback (ModelledSvf<double>::driftTimerId);
            f.setDriftPeriod (period);
            f.timerCallback (ModelledSvf<double>::driftTimerId);
            f.restartDriftTimer();
        };

        transformerHighPass.setCutoffFrequency (row.highPassCutoff);
        transformerHighPass.setQ (row.highPassQ);
        drift (transformerHighPass, row.highPassTolerance, row.highPassPeriod);

        transformerBell.setCutoffFrequency (row.bellCutoff);
        transformerBell.setQ (row.bellQ);
        transformerBell.setGain (row.bellGain);
        drift (transformerBell, row.bellTolerance, row.bellPeriod);
        return;
    }
}

//==============================================================================
void HammerSection::applyPendingSettings (bool settle) noexcept
{
    // A target that changes between these two calls is picked up at once; its flag then merely
    // sets the same target again next block.
    if (drivePending.exchange (false))
        driveRamp.setTargetValue (driveTarget.load());

    if (settle)
    {
        // The settings replayed after a prepare are the session's, not a change: no glide to them.
        snapDrive();
        hammerSaturators.reset();
        hammerDifference.reset();
        hammerDrive->reset();
    }
}

void HammerSection::advanceDrive (int numSamples) noexcept
{
    // The drive glides over two seconds; its gains follow block by block.
    if (driveRamp.isSmoothing())
        driveRamp.skip (numSamples);
    // The ramp runs in decibels. From 0 to 6 dB at 48 kHz, a block of 480 samples moves it by 6 x
    // 480 / 96000 = 0.03 dB.
    const auto d = (float) driveRamp.getCurrentValue();
    driveInGain->setGain ((double) chain::decibelsToGain (d));
    driveOutGain->setGain ((double) chain::decibelsToGain (-d));
}

void HammerSection::runSaturators (juce::AudioBuffer<double>& b) noexcept
{
    // Stereo goes through in one joint call, mono as channel 0. A block without channels skips
    // this stage.
    if (b.getNumChannels() >= 2)
        hammerDrive->processStereo (b.getWritePointer (0), b.getWritePointer (1), b.getNumSamples());
    else if (b.getNumChannels() == 1)
        hammerDrive->processChannel (b.getWritePointer (0), b.getNumSamples(), 0);

    hammerSaturators.process (b);
    hammerDifference.process (b);
}

void HammerSection::process (juce::AudioBuffer<double>& block, bool driveOn, Rate rate, int exponent) noexcept
{
    transformerBell.process (block);
    transformerHighPass.process (block);

    if (driveOn)
        driveInGain->process (block);

    if (rate == Rate::oversampled)
    {
        // The exponent indexes the array unchecked, so it must be 0 to 3.
        auto& os = *oversamplers[(size_t) exponent];
        juce::dsp::AudioBlock<double> base (block);
        auto up = os.processSamplesUp (base);
        auto view = chain::viewOf (up, block.getNumChannels());
        // Has to work in place on the upsampled data: processSamplesDown is given only the
        // destination and takes its input from the oversampler itself.
        runSaturators (view);
        os.processSamplesDown (base);
    }
    else if (rate == Rate::baseBandLimited)
    {
        // At 48 kHz this is about 22857 Hz, just below Nyquist. Both filters are always set
        // together, so checking the first is enough, and the coefficients are recomputed only when
        // the rate has changed.
        const auto cutoff = sampleRate / 2.1;
        if (bandLimitFilters[0]->getCutoffFrequency() != cutoff)
            for (auto& f : bandLimitFilters)
                f->setCutoffFrequency (cutoff);

        runSaturators (block);

        for (auto& f : bandLimitFilters)
            chain::runInPlace (*f, block);
    }
    else
    {
        runSaturators (block);
    }

    // Takes back the gain applied before the saturators, so the drive changes how hard they are
    // hit while a signal they barely bend keeps its level.
    if (driveOn)
        driveOutGain->process (block);
}

void HammerSection::clearNonFiniteState (int exponent) noexcept
{
    // Without this, a NaN held in the filters' feedback would spoil the blocks that follow.
    for (auto& f : bandLimitFilters)
        f->reset();
    oversamplers[(size_t) exponent]->reset();
}
