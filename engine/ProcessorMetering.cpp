// The processor's side of the level meters, the analyser feeds and the response request. The
// audio-thread functions here write only atomics and the FIFOs.

#include "engine/PluginProcessor.h"

void PluginProcessor::resetMeters()
{
    levelMeters.reset (getCurrentSampleRate());
}

float PluginProcessor::getRmsLevel (int which) const noexcept
{
    return levelMeters.getRmsLevel (which, getTotalNumInputChannels());
}

float PluginProcessor::getPeakLevel (int which) const noexcept
{
    return levelMeters.getPeakLevel (which, getTotalNumInputChannels());
}

void PluginProcessor::prepareAnalyserFifos()
{
    analyserFftOrder = analyserFftOrderForBlockSize (getCurrentBlockSize());

    inputFifo.reset();
    outputFifo.reset();

    juce::AudioBuffer<float> silence (1, getCurrentBlockSize());
    silence.clear();
    inputFifo.push (silence);
    outputFifo.push (silence);
}

void PluginProcessor::pushToAnalyserFifo (const juce::AudioBuffer<double>& block, AnalyserFifo& fifo) noexcept
{
    mixToMonoFloat (block, monoBuffer);

    if (mainChain.isAnalyserBypassed())
        monoBuffer.clear();

    fifo.push (monoBuffer);
}

void PluginProcessor::markResponseDirty() noexcept
{
    if (irProcessor.isReady())
        responseDirty.exchange (true);
}
