/*
 * Runs a unit sample through the installed processing function and keeps the FFT of the first
 * channel, from which magnitudes are computed on request. prepare() and setProcessingFunction()
 * may come in either order, because each re-evaluates the ready flag that gates a measurement.
 */
#include "engine/IRProcessor.h"

#include <cmath>

IRProcessor::IRProcessor() = default;
IRProcessor::~IRProcessor() = default;

void IRProcessor::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    measuringBuffer.setSize ((int) spec.numChannels, fftSize);
    fftInput.resize ((size_t) fftSize, {});
    fftOutput.resize ((size_t) fftSize, {});
    updateReady();
}

void IRProcessor::setProcessingFunction (std::function<void (juce::AudioBuffer<double>&)> function)
{
    processingFunction = std::move (function);
    updateReady();
}

void IRProcessor::updateReady() noexcept
{
    // A missing processing function counts as not ready, so measure() can never call an empty one.
    ready = spec.numChannels != 0 && spec.sampleRate != 0.0 && spec.maximumBlockSize != 0
            && measuringBuffer.getNumSamples() != 0 && measuringBuffer.getNumChannels() != 0
            && processingFunction != nullptr;
}

void IRProcessor::measure()
{
    if (! ready.load())
        return;

    // The function works in place, so the previous response is still here and would add to the new
    // one.
    measuringBuffer.clear();
    measuringBuffer.setSample (0, 0, 1.0);

    processingFunction (measuringBuffer);

    const auto* response = measuringBuffer.getReadPointer (0);
    for (size_t j = 0; j < (size_t) fftSize; ++j)
        fftInput[j] = { (float) response[j], 0.0f };

    fft.perform (fftInput.data(), fftOutput.data(), false);
    ++measurementCount;
}

std::vector<double> IRProcessor::getMagnitudes() const
{
    // The input is real, so the upper half of the spectrum only mirrors the lower.
    std::vector<double> magnitudes (fftOutput.size() / 2);

    for (size_t k = 0; k < magnitudes.size(); ++k)
        magnitudes[k] = std::hypot ((double) fftOutput[k].real(), (double) fftOutput[k].imag());

    return magnitudes;
}
