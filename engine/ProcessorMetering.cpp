// The processor's side of the level meters, the analyser feeds and the response request, forwarded
// to the metering and the response measurement.

#include "engine/PluginProcessor.h"

void PluginProcessor::resetMeters()
{
    metering.resetMeters (getCurrentSampleRate());
}

float PluginProcessor::getRmsLevel (int which) const noexcept
{
    return metering.levelMeters.getRmsLevel (which, getTotalNumInputChannels());
}

float PluginProcessor::getPeakLevel (int which) const noexcept
{
    return metering.levelMeters.getPeakLevel (which, getTotalNumInputChannels());
}

void PluginProcessor::prepareAnalyserFifos()
{
    metering.prepareAnalyser (getCurrentBlockSize());
}

void PluginProcessor::pushToAnalyserFifo (const juce::AudioBuffer<double>& block, AnalyserFifo& fifo) noexcept
{
    metering.pushToAnalyserFifo (block, fifo, mainChain.isAnalyserBypassed());
}

void PluginProcessor::markResponseDirty() noexcept
{
    response.markDirty();
}
