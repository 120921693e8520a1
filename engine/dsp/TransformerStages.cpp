/*
 * Adds transformer-style saturation in two ways: one stage saturates the block in place, the other
 * saturates a scaled copy and adds it to the untouched input. Both wrap fixed gains around two
 * saturators run in series. prepare has to run before process, because it sets up those saturators
 * and sizes the copy; reset reaches the saturators and leaves the copy's size alone.
 */
#include "engine/dsp/TransformerStages.h"

#include <cmath>

namespace
{
    const double inputPadDown = std::pow (10.0, -18.0 / 20.0);
    // The inverse of inputPadDown, about 7.94 against 0.126, so the two pads cancel and what
    // changes is the level the saturators see.
    const double inputPadUp   = std::pow (10.0, 18.0 / 20.0);
    const double colourDrive  = std::pow (10.0, -1.15);
    const double colourMakeUp = std::pow (10.0, 1.15);
    // Sets how much of the copy is added: about 0.00056, or 65 dB down, since colourDrive and
    // colourMakeUp cancel each other.
    const double colourLevel  = std::pow (10.0, -3.25);
    constexpr float transformerCorner = 25.0f;
}

InputTransformerStage::InputTransformerStage (stk::DSPContext& ctx)
    : voicingSaturator (ctx), drivePair (ctx)
{
}

void InputTransformerStage::prepare (const juce::dsp::ProcessSpec& spec, float voicingRangeMinimum)
{
    voicingSaturator.prepare (spec, voicingRangeMinimum);
    voicingSaturator.setMode (true);
    drivePair.prepare (spec);
    drivePair.setAmount (0.0005f);
    voicingSaturator.setFilterFrequency (transformerCorner);
    drivePair.setFilterFrequency (transformerCorner);
}

void InputTransformerStage::reset() noexcept
{
    voicingSaturator.reset();
    drivePair.reset();
}

void InputTransformerStage::process (const juce::dsp::AudioBlock<double>& block) noexcept
{
    block.multiplyBy (inputPadDown);
    voicingSaturator.process (block);
    drivePair.process (block);
    block.multiplyBy (inputPadUp);
}

void InputTransformerStage::process (juce::AudioBuffer<double>& buffer) noexcept
{
    process (juce::dsp::AudioBlock<double> (buffer));
}

//==============================================================================
TransformerColourStage::TransformerColourStage (stk::DSPContext& ctx)
    : voicingSaturator (ctx), differenceSaturator (ctx)
{
}

void TransformerColourStage::prepare (const juce::dsp::ProcessSpec& spec, float voicingRangeMinimum)
{
    voicingSaturator.prepare (spec, voicingRangeMinimum);
    voicingSaturator.setMode (false);
    differenceSaturator.prepare (spec);
    colourBuffer.setSize (juce::jmax (1, (int) spec.numChannels), juce::jmax (1, (int) spec.maximumBlockSize));
    colourBuffer.clear();
    voicingSaturator.setFilterFrequency (transformerCorner);
    differenceSaturator.setFilterFrequency (transformerCorner);
}

void TransformerColourStage::reset() noexcept
{
    voicingSaturator.reset();
    differenceSaturator.reset();
}

void TransformerColourStage::process (juce::AudioBuffer<double>& buffer) noexcept
{
    const auto numChannels = juce::jmin (buffer.getNumChannels(), colourBuffer.getNumChannels());
    const auto capacity = colourBuffer.getNumSamples();
    const auto total = buffer.getNumSamples();

    // Also covers a call before prepare, when the copy holds no samples: a capacity of 0 would
    // keep start at 0 and the loop would not end.
    if (numChannels == 0 || capacity == 0)
        return;

    // Longer blocks than prepared run in pieces, so the colour copy never reallocates.
    for (int start = 0; start < total; start += capacity)
    {
        // With 512 samples prepared and 1200 given, the pieces are 512, 512 and 176 long.
        const auto length = juce::jmin (capacity, total - start);

        for (int ch = 0; ch < numChannels; ++ch)
            colourBuffer.copyFrom (ch, 0, buffer, ch, start, length);

        auto colour = juce::dsp::AudioBlock<double> (colourBuffer).getSubsetChannelBlock (0, (size_t) numChannels)
                                                                  .getSubBlock (0, (size_t) length);
        colour.multiplyBy (colourDrive);
        voicingSaturator.process (colour);
        differenceSaturator.process (colour);
        colour.multiplyBy (colourMakeUp);
        colour.multiplyBy (colourLevel);

        for (int ch = 0; ch < numChannels; ++ch)
            buffer.addFrom (ch, start, colourBuffer, ch, 0, length);
    }
}
