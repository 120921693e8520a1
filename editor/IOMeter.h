#pragma once

// The two numeric level readouts under the output knobs, input on the left and output on the
// right: peak values, or RMS values that hold for a second after each rise and then fall linearly.
// A readout turns red when its peak reaches 0 dB. Its timers run on the message thread; the level
// sources read the processor's meters there without a lock.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class IOMeter : public juce::Component,
                public juce::MultiTimer
{
public:
    using Source = std::function<float()>;

    IOMeter (Source inputRmsLevel, Source inputPeakLevel, Source outputRmsLevel, Source outputPeakLevel);
    ~IOMeter() override;

    void paint (juce::Graphics& g) override;
    void timerCallback (int timerId) override;

    enum TimerIds { pollTimer = 0, inputHoldTimer = 1, outputHoldTimer = 2 };

    /** true: the held, falling RMS values; false: the peak values. Written by the panel. */
    bool rmsMode = false;

    /** The values the readouts show now. */
    float getShownInput() const noexcept   { return rmsMode ? inputSmoothed.getCurrentValue() : inputPeak; }
    float getShownOutput() const noexcept  { return rmsMode ? outputSmoothed.getCurrentValue() : outputPeak; }
    bool isInputRed() const noexcept       { return inputPeak >= 0.0f; }
    bool isOutputRed() const noexcept      { return outputPeak >= 0.0f; }

private:
    struct Side
    {
        float& rms;
        float& peak;
        juce::LinearSmoothedValue<float>& smoothed;
        bool& holdExpired;
        int holdTimer;
    };
    void poll (Side side, const Source& rmsSource, const Source& peakSource);
    void drawReadout (juce::Graphics& g, juce::Rectangle<int> area, float peak, float smoothedValue);

    struct Shown
    {
        juce::String input, output;
        bool inputRed = false, outputRed = false, rms = false;
        bool operator!= (const Shown& o) const
        {
            return input != o.input || output != o.output || inputRed != o.inputRed || outputRed != o.outputRed || rms != o.rms;
        }
    };

    Source inputRmsSource, inputPeakSource, outputRmsSource, outputPeakSource;
    float inputRms = -100.0f, outputRms = -100.0f;
    juce::LinearSmoothedValue<float> inputSmoothed, outputSmoothed;
    bool inputHoldExpired = true, outputHoldExpired = true;
    float inputPeak = -60.0f, outputPeak = -60.0f;
    Shown lastShown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IOMeter)
};
