// The processor's window is made here, on the editor's side, so the engine compiles without
// knowing anything of its window.
#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return watchEditor (new PluginEditor (*this));
}
