#pragma once

// Measures the equaliser's frequency response for the editor's curve: a unit sample runs through the
// measuring chain and the result goes through an 8192-point FFT. The processor's timers 7 and 8 call
// measure() on the message thread and the response graph copies the magnitudes; both hold the
// processor's responseLock, which also guards prepare().

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <functional>
#include <vector>

class IRProcessor
{
public:
    static constexpr int fftOrder = 13;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int numMagnitudes = fftSize / 2;

    IRProcessor();
    ~IRProcessor();

    /** Caller holds responseLock. Stores the process spec and sizes the buffers for one measurement. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Caller holds responseLock. The function that runs the measuring chain over a buffer in place. */
    void setProcessingFunction (std::function<void (juce::AudioBuffer<double>&)> function);

    /** Any thread, no lock: prepared with a usable spec and a processing function in place. */
    bool isReady() const noexcept  { return ready.load(); }

    /** Caller holds responseLock. One measurement; does nothing unless ready. */
    void measure();

    /** Caller holds responseLock. |H(k)| for bins 0 to 4095; bin k is k x rate / 8192 Hz. */
    std::vector<double> getMagnitudes() const;

    /** How many measurements ran since construction (message thread). */
    int getMeasurementCount() const noexcept  { return measurementCount; }

    const juce::dsp::ProcessSpec& getSpec() const noexcept  { return spec; }

private:
    void updateReady() noexcept;

    std::function<void (juce::AudioBuffer<double>&)> processingFunction;
    juce::AudioBuffer<double> measuringBuffer;
    std::vector<juce::dsp::Complex<float>> fftInput;
    std::vector<juce::dsp::Complex<float>> fftOutput;
    juce::dsp::FFT fft { fftOrder };
    juce::dsp::ProcessSpec spec { 44100.0, 256, 1 };

    std::atomic<bool> ready { false };
    int measurementCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IRProcessor)
};
