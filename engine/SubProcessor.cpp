#include "engine/SubProcessor.h"

SubProcessor::SubProcessor (stk::DSPContext& context, const juce::String& name)
    : dspContext (context),
      isMain (name != ChainNames::iir)
{
    chainName = name;

    dryDelay = std::make_unique<CompensationDelayLine> (500);
    bypassDelay = std::make_unique<CompensationDelayLine> (500);

    startTimer (7, 50);
}

SubProcessor::~SubProcessor()
{
    stopTimer (7);
}

void SubProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    bypassBuffer.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize);

    dryDelay->prepare (spec);
    bypassDelay->prepare (spec);
}

void SubProcessor::process (juce::AudioBuffer<double>& buffer) noexcept
{
    if (bypassMirror.get() != 0.0f)
    {
        bypassDelay->process (buffer);
        return;
    }
}

Mirror* SubProcessor::mirrorFor (int index) noexcept
{
    using namespace ControlIds;

    switch (index)
    {
        case iInfoDump:      return &dumpInfoMirror;
        case iBypass:        return &bypassMirror;
        case iPolarity:      return &polarityMirror;
        case iOversampling:  return &oversamplingMirror;
        case iEq1Active: case iEq2Active: case iEq3Active: case iEq4Active:
                             return &bandSwitchMirrors[(size_t) (index - iEq1Active)];
        case iLbStep: case iLmbStep: case iHmbStep: case iHbStep:
                             return &stepSwitchMirrors[(size_t) (index - iLbStep)];
        case iEq1Freq: case iEq2Freq: case iEq3Freq: case iEq4Freq:
                             return &bandFreqMirrors[(size_t) (index - iEq1Freq)];
        case iEq1Gain: case iEq2Gain: case iEq3Gain: case iEq4Gain:
                             return &bandGainMirrors[(size_t) (index - iEq1Gain)];
        case iHammerActive:  return &hammerMirror;
        case iVoicing:       return &voicingMirror;
        case iHpActive:      return &hpSwitchMirror;
        case iHpFreq:        return &hpStepMirror;
        case iLpActive:      return &lpSwitchMirror;
        case iLpFreq:        return &lpStepMirror;
        case iTremorGain:    return &tremorGainMirror;
        case iMainOut:       return &mainOutMirror;
        case iTrimOut:       return &trimOutMirror;
        case iLbType: case iLmbType: case iHmbType: case iHbType:
                             return &bandTypeMirrors[(size_t) (index - iLbType)];
        case iLsActive:      return &lsSwitchMirror;
        case iLsFreq:        return &lsFreqMirror;
        case iLsGain:        return &lsGainMirror;
        case iHsActive:      return &hsSwitchMirror;
        case iHsFreq:        return &hsFreqMirror;
        case iHsGain:        return &hsGainMirror;
        case iMix:           return &mixMirror;
        case iDualMono:      return &dualMonoMirror;
        case iHpfPosition:   return &hpfPositionMirror;
        default:             return nullptr;
    }
}

void SubProcessor::parameterChanged (const juce::String& id, float value)
{
    const auto index = ControlIds::parameterIndex (id.toRawUTF8());

    // Dump Info only tells the host that something changed; its mirror keeps its construction value.
    if (index == ControlIds::iInfoDump)
        return;

    if (auto* mirror = mirrorFor (index))
        mirror->exchange (value);

    if (index == ControlIds::iBypass)
        analyserBypassMirror.exchange (value);
}
