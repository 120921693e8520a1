// The state blob that hosts store with the session: the parameter tree of type "K580" in JUCE's
// binary XML form.

#include "engine/PluginProcessor.h"

void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock lock (stateLock);

    if (auto xml = valueTreeState.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return;

    const juce::ScopedLock lock (stateLock);

    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->getTagName().equalsIgnoreCase (stateType))
            valueTreeState.replaceState (juce::ValueTree::fromXml (*xml));
}
