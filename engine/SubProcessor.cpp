#include "engine/SubProcessor.h"

#include "engine/chain/BufferTools.h"

#include <cmath>

namespace
{
    constexpr const char* controlFlagIds[] = {
        "vx_k580_mix_sldr", "vx_k580_lpf_btn",
        "vx_k580_eq4freq_sldr", "vx_k580_eq4stpfreq_sldr", "vx_k580_eq4gain_sldr",
        "vx_k580_eq3freq_sldr", "vx_k580_eq3stpfreq_sldr", "vx_k580_eq3gain_sldr",
        "vx_k580_eq2freq_sldr", "vx_k580_eq2stpfreq_sldr", "vx_k580_eq2gain_sldr",
        "vx_k580_eq1freq_sldr", "vx_k580_eq1stpfreq_sldr", "vx_k580_eq1gain_sldr",
        "vx_k580_hpf_sldr", "vx_k580_lsfreq_sldr", "vx_k580_lsfgain_sldr",
        "vx_k580_hsfreq_sldr", "vx_k580_lsgain_sldr", "vx_k580_trgain_btn", "vx_k580_voicing_sldr",
    };
    static_assert (std::size (controlFlagIds) == SubProcessor::numControlFlags);
}

//==============================================================================
SubProcessor::SubProcessor (stk::DSPContext& context, const juce::String& name,
                            const juce::CriticalSection* lock)
    : chainName (name),
      isMain (name != ChainNames::iir),
      dspContext (context),
      oversamplingLock (lock != nullptr ? *lock : ownLock)
{
    for (size_t i = 0; i < ControlIds::numParameters; ++i)
        mirrors[i].exchange (ParameterTable::rows[i].defaultValue);

    for (auto& f : controlEnabled)
        f = 1;
}

SubProcessor::~SubProcessor() = default;

//==============================================================================
void SubProcessor::prepare (const juce::dsp::ProcessSpec& requested)
{
    auto spec = requested;
    spec.numChannels = juce::jlimit (1u, 2u, spec.numChannels);

    processSpec = spec;
    const auto channels = (int) spec.numChannels;
    const auto blockSize = (int) spec.maximumBlockSize;
    workBuffer.setSize (channels, blockSize);

    input.prepare (spec, voicingRangeMin, isMain);
    equaliser.prepare (spec, voicingRangeMin, isMain);
    filters.prepare (spec, isMain);
    hammer.prepare (spec, isMain);
    output.prepare (spec);

    updateOversampling();

    // Whatever the processor replays after this prepare applies at once in the first block of
    // "main"; the measuring chain shows every setting at once anyway.
    if (isMain)
        settleOnNextBlock = true;

    // Nothing of the audio before this prepare is left in any stage.
    reset();
}

void SubProcessor::reset() noexcept
{
    input.reset();
    equaliser.reset();
    filters.reset();
    hammer.reset();
    output.reset();

    // The audio chain's coefficient ramps and mix snap to their settings at its next block.
    if (isMain)
        settleOnNextBlock = true;
}

//==============================================================================
const Mirror* SubProcessor::mirrorFor (int index) const noexcept
{
    return index >= 0 && index < (int) ControlIds::numParameters ? &mirrors[(size_t) index] : nullptr;
}

//==============================================================================
void SubProcessor::parameterChanged (const juce::String& id, float value)
{
    const auto index = ControlIds::parameterIndex (id.toRawUTF8());

    if (index >= 0)
    {
        parameterChanged (index, value);
    }
    else if (id == ControlIds::txEmu)
    {
        // The transformer emulation, which the chain routes to itself when prepared.
        hammer.setTransformerEmulation (value);
    }
}

void SubProcessor::parameterChanged (int index, float newValue) noexcept
{
    if (index < 0 || index >= (int) ControlIds::numParameters)
        return;

    const auto& row = ParameterTable::rows[(size_t) index];
    const auto b = row.band;

    if (row.setting == ParameterTable::Setting::none)
        return;

    mirrors[(size_t) index].exchange (newValue);

    using enum ParameterTable::Setting;
    switch (row.setting)
    {
        case bypass:
            updateOversampling();
            analyserBypassMirror.exchange (newValue);
            break;

        case oversampling:
        case hammerSwitch:
            updateOversampling();
            break;

        case bandStepSwitch:  equaliser.setBandStepSwitch (b, newValue); break;
        case bandFrequency:   equaliser.setBandFrequency (b, newValue); break;
        case bandActive:      equaliser.setBandActive (b, newValue != 0.0f); break;
        case bandGain:        equaliser.setBandGain (b, newValue); break;
        case bandType:        equaliser.setBandType (b, (int) newValue); break;

        case voicing:
            routeVoicing (newValue);
            break;

        case highPassActive:  filters.setHighPassActive (newValue != 0.0f); break;
        case highPassStep:    filters.setHighPassStep (newValue); break;
        case lowPassActive:   filters.setLowPassActive (newValue != 0.0f); break;
        case lowPassStep:     filters.setLowPassStep (newValue); break;

        case lowShelfActive:      equaliser.setLowShelfActive (newValue != 0.0f); break;
        case lowShelfFrequency:   equaliser.setLowShelfFrequency (newValue); break;
        case lowShelfGain:        equaliser.setLowShelfGain (newValue); break;
        case highShelfActive:     equaliser.setHighShelfActive (newValue != 0.0f); break;
        case highShelfFrequency:  equaliser.setHighShelfFrequency (newValue); break;
        case highShelfGain:       equaliser.setHighShelfGain (newValue); break;

        case mix:
            output.setMix (newValue);
            break;

        case dualMono:
            equaliser.setDualMono (newValue != 0.0f);
            break;

        case mainOut:   output.setMainOut (newValue); break;
        case trimOut:   output.setTrimOut (newValue); break;
        case polarity:  output.setPolarity (newValue != 0.0f); break;

        case none: case tremorGain: case highPassPosition:
            break;   // read by the block process
    }
}

void SubProcessor::routeVoicing (float v)
{
    input.setVoicing (v, voicingRangeMax);

    equaliser.setVoicing (v, voicingRangeMin, voicingRangeMax);

    hammer.setVoicing (v);
}

//==============================================================================
int SubProcessor::controlFlagIndex (const juce::String& id) noexcept
{
    for (int i = 0; i < numControlFlags; ++i)
        if (id == controlFlagIds[i])
            return i;
    return -1;
}

void SubProcessor::setControlEnabled (const juce::String& id, int enabled)
{
    const auto i = controlFlagIndex (id);
    if (i < 0)
        return;

    controlEnabled[(size_t) i] = enabled;

    // The input oversampler runs (and counts in the latency) only while tremor or voicing does.
    if (i == flagTremorGain || i == flagVoicing)
        updateOversampling();
}

bool SubProcessor::isControlEnabled (const juce::String& id) const
{
    const auto i = controlFlagIndex (id);
    return i < 0 || controlEnabled[(size_t) i].load() != 0;
}

void SubProcessor::setHuntingBand (int b, int mode)
{
    equaliser.setHuntingBand (b, mode);
}

void SubProcessor::clearHunting()
{
    equaliser.clearHunting();
}

void SubProcessor::updateOversampling()
{
    if (! isMain)
    {
        // The measuring chain runs no oversampler and delays nothing (its latency stays 0), so its
        // choice touches nothing a measurement reads. It takes no lock: host automation calls this
        // from the audio thread, which must never wait for a measurement in progress.
        plan.setExponent (OversamplingPlan::exponentFor (value (ControlIds::iOversampling) != 0.0f, processSpec.sampleRate));
        return;
    }

    const juce::ScopedLock lock (oversamplingLock);

    const auto rate = processSpec.sampleRate;
    const bool osOn = value (ControlIds::iOversampling) != 0.0f;
    const auto exponent = OversamplingPlan::exponentFor (osOn, rate);

    if (plan.setExponent (exponent))
    {
        hammer.resetOversampler (exponent);
        input.resetOversampler (exponent);
    }

    // Only oversamplers that really run are counted, and only counted ones run: the input one is
    // skipped while neither tremor nor voicing is enabled, since nothing would run inside it.
    const bool inputRuns = osOn && isMain && (flag (flagTremorGain) || flag (flagVoicing));
    const bool hammerRuns = osOn && isMain && value (ControlIds::iHammerActive) != 0.0f;

    // The whole number of samples nearest the real delay of the oversamplers that run (their
    // fractional latencies, truncated and added, fall short of it by a sample or more).
    const auto latency = output.delayOf (exponent, (inputRuns ? 1 : 0) + (hammerRuns ? 1 : 0));

    plan.setRunning (inputRuns, hammerRuns, latency);
    output.setLatency (latency);
}

//==============================================================================
void SubProcessor::applyPendingSettings() noexcept
{
    const auto settle = settleOnNextBlock.exchange (false);
    // Settling, the settings replayed after a prepare are the session's, not a change: no glide to them.
    input.applyPendingSettings (settle);
    equaliser.applyPendingSettings (settle);
    filters.applyPendingSettings (settle);
    hammer.applyPendingSettings (settle);
    output.applyPendingSettings (settle);
    settling = settling || settle;
}

//==============================================================================
void SubProcessor::process (juce::AudioBuffer<double>& buffer) noexcept
{
    // The oversampling choice may change from another thread only between blocks.
    const juce::ScopedLock lock (oversamplingLock);

    const auto numChannels = juce::jmin (buffer.getNumChannels(), (int) processSpec.numChannels);
    const auto chunkSize = (int) processSpec.maximumBlockSize;

    for (int start = 0; numChannels > 0 && start < buffer.getNumSamples(); start += chunkSize)
    {
        juce::AudioBuffer<double> chunk (buffer.getArrayOfWritePointers(), numChannels, start,
                                         juce::jmin (chunkSize, buffer.getNumSamples() - start));
        processBlock (chunk);
    }
}

void SubProcessor::processHostBypass (juce::AudioBuffer<double>& block) noexcept
{
    // Oversampling on, the host's bypass keeps the latency the host compensates.
    if (value (ControlIds::iOversampling) != 0.0f)
        output.delayByLatency (block);
}

void SubProcessor::processBlock (juce::AudioBuffer<double>& block) noexcept
{
    applyPendingSettings();

    hammer.advanceDrive (block.getNumSamples());

    if (value (ControlIds::iBypass) != 0.0f)
    {
        output.processBypass (block);
    }
    else
    {
        processChain (block);
        clearNonFiniteState();
    }

    if (settling)
    {
        settling = false;
        input.endSettling();
        filters.endSettling();
        equaliser.endSettling();
    }
}

void SubProcessor::processChain (juce::AudioBuffer<double>& buffer) noexcept
{
    chain::copyInto (workBuffer, buffer);

    // The dry copy is kept only while the mix lets it be heard. It passes an up/down pair for each
    // oversampler the wet path passes, so that the two agree in phase and a blend cannot comb.
    const bool dryHeard = isMain && flag (flagMix) && output.isDryHeard();
    if (dryHeard)
        output.takeDry (workBuffer, plan.exponent(), plan.pairs());
    else
        output.restDry();

    drift.update (equaliser, input, filters, value (ControlIds::iTremorGain));

    input.process (workBuffer, flag (flagTremorGain), flag (flagVoicing), plan.inputRuns(), plan.exponent());

    // A band runs while any of its controls is enabled.
    const auto bandOn = [this] (ControlFlag a, ControlFlag b, ControlFlag c) { return flag (a) || flag (b) || flag (c); };
    equaliser.processBands (workBuffer, { bandOn (flagEq1Freq, flagEq1StepFreq, flagEq1Gain),
                                          bandOn (flagEq2Freq, flagEq2StepFreq, flagEq2Gain),
                                          bandOn (flagEq3Freq, flagEq3StepFreq, flagEq3Gain),
                                          bandOn (flagEq4Freq, flagEq4StepFreq, flagEq4Gain) });
    equaliser.processColour (workBuffer);
    equaliser.processShelves (workBuffer, flag (flagLsFreq) && flag (flagLsGain), flag (flagHsFreq) && flag (flagHsGain));

    filters.processLowPass (workBuffer, flag (flagLpf));

    const auto hpPosition = (int) value (ControlIds::iHpfPosition);
    if (hpPosition == 0)
        filters.processHighPass (workBuffer, flag (flagHpf));

    filters.processAntiAlias (workBuffer);

    output.applyMainOut (workBuffer);

    if (value (ControlIds::iHammerActive) != 0.0f)
    {
        // "main" runs the saturators oversampled once the oversampler has joined (with the latency
        // report, a moment after Hammer is switched on); the measuring chain stays at the base rate
        // and band-limits as the oversampler would.
        using Rate = HammerSection::Rate;
        const auto rate = value (ControlIds::iOversampling) == 0.0f ? Rate::base
                        : ! isMain                              ? Rate::baseBandLimited
                        : plan.hammerRuns()                     ? Rate::oversampled
                                                                : Rate::base;
        hammer.process (workBuffer, flag (flagVoicing), rate, plan.exponent());
    }

    if (hpPosition == 1)
        filters.processHighPass (workBuffer, flag (flagHpf));

    output.finish (workBuffer, buffer, isMain && (dryHeard || ! flag (flagMix)), flag (flagMix));
}

void SubProcessor::clearNonFiniteState() noexcept
{
    // A block of NaN or infinity must not leave the JUCE filters and the oversamplers producing NaN
    // for ever: their state is cleared once the block is through. (Our own stages guard themselves.)
    for (int ch = 0; ch < workBuffer.getNumChannels(); ++ch)
    {
        const auto* data = workBuffer.getReadPointer (ch);
        for (int i = 0; i < workBuffer.getNumSamples(); ++i)
        {
            if (! std::isfinite (data[i]))
            {
                filters.clearNonFiniteState();
                hammer.clearNonFiniteState (plan.exponent());
                input.resetOversampler (plan.exponent());
                return;
            }
        }
    }
}
