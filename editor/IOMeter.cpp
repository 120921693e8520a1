/*
 * Polls four level sources every 50 ms and draws them as two numbers. A rise jumps the side's
 * smoother up and restarts its hold timer; the smoother falls only once that timer has set the
 * expired flag. The tick then repaints if the texts, colours or mode differ from the last ones.
 */
#include "editor/IOMeter.h"

namespace
{
    constexpr int rampSteps = 220;        // a whole fall takes 11 ticks of 50 ms
    constexpr int fallStepsPerTick = 20;
    constexpr float floorDb = -60.0f, ceilingDb = 12.0f;
}

IOMeter::IOMeter (Source inputRmsLevel, Source inputPeakLevel, Source outputRmsLevel, Source outputPeakLevel)
    : inputRmsSource (std::move (inputRmsLevel)), inputPeakSource (std::move (inputPeakLevel)),
      outputRmsSource (std::move (outputRmsLevel)), outputPeakSource (std::move (outputPeakLevel))
{
    for (auto* s : { &inputSmoothed, &outputSmoothed })
    {
        s->reset (rampSteps);
        s->setCurrentAndTargetValue (floorDb);
    }
    startTimer (pollTimer, 50);
}

IOMeter::~IOMeter()
{
    stopTimer (pollTimer);
    stopTimer (inputHoldTimer);
    stopTimer (outputHoldTimer);
}

void IOMeter::poll (Side side, const Source& rmsSource, const Source& peakSource)
{
    // The 3 dB are added before the clamp, so a source at -63 dB or lower reads -60.
    side.rms = juce::jlimit (floorDb, ceilingDb, rmsSource() + 3.0f);
    side.peak = juce::jlimit (floorDb, ceilingDb, peakSource());

    // An equal level counts as a rise, so a steady signal keeps renewing the hold.
    if (side.rms >= side.smoothed.getCurrentValue())
    {
        // A rise shows at once and holds for a second.
        side.smoothed.setTargetValue (side.rms);
        // 300 steps exceed the ramp's 220, so the value lands on its target at once.
        side.smoothed.skip (rampSteps + 80);
        side.holdExpired = false;
        startTimer (side.holdTimer, 1000);
    }
    else if (side.holdExpired)
    {
        // A new target restarts the 220 steps from the current value. With the target steady at
        // -60 dB, a fall from 0 moves 60 * 20 / 220 = 5.45 dB a tick.
        side.smoothed.setTargetValue (side.rms);
        side.smoothed.skip (fallStepsPerTick);
    }
}

void IOMeter::timerCallback (int timerId)
{
    if (timerId == pollTimer)
    {
        poll ({ inputRms, inputPeak, inputSmoothed, inputHoldExpired, inputHoldTimer }, inputRmsSource, inputPeakSource);
        poll ({ outputRms, outputPeak, outputSmoothed, outputHoldExpired, outputHoldTimer }, outputRmsSource, outputPeakSource);

        // Repainting costs the panel behind the readouts too: only when what they show changed.
        const Shown now { juce::String (getShownInput(), 1), juce::String (getShownOutput(), 1), isInputRed(), isOutputRed(), rmsMode };
        if (now != lastShown)
        {
            lastShown = now;
            repaint();
        }
    }
    else if (timerId == inputHoldTimer || timerId == outputHoldTimer)
    {
        // The timer repeats, so stopping it makes the hold fire once; the flag stays set until the
        // next rise.
        stopTimer (timerId);
        (timerId == inputHoldTimer ? inputHoldExpired : outputHoldExpired) = true;
    }
}

void IOMeter::drawReadout (juce::Graphics& g, juce::Rectangle<int> area, float peak, float smoothedValue)
{
    // A colour replaces the fill's opacity, so the readout's opacity is set after it.
    g.setColour (peak >= 0.0f ? juce::Colour (0xffff0000) : juce::Colour (0xffffffff));
    g.setOpacity (0.75f);
    // The colour follows the peak even when the RMS value is printed.
    g.drawText (juce::String (rmsMode ? smoothedValue : peak, 1), area, juce::Justification::centred, true);
}

void IOMeter::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    g.setFont (juce::Font (14.0f).withHorizontalScale (0.8f)
                                 .withHeight (juce::jlimit (0.1f, 10000.0f, 0.6f * (float) getHeight())));
    drawReadout (g, { (int) (w * 0.55f), 0, (int) (w * 0.45f), getHeight() }, outputPeak, outputSmoothed.getCurrentValue());
    drawReadout (g, { 0, 0, (int) (w * 0.45f), getHeight() }, inputPeak, inputSmoothed.getCurrentValue());
}
