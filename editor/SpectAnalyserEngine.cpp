#include "editor/SpectAnalyserEngine.h"

#include "editor/Graph.h"

#include <algorithm>
#include <cmath>
#include <cstring>

SpectAnalyserEngine::SpectAnalyserEngine (AnalyserFifo& fifo)
    : source (&fifo)
{
    setFftOrder (12);
}

SpectAnalyserEngine::~SpectAnalyserEngine() = default;

float SpectAnalyserEngine::yForLevel (float levelDb, float height) noexcept
{
    return height - height * (levelDb - floorDb) / (topDb - floorDb);
}

void SpectAnalyserEngine::setFftOrder (int order)
{
    prepareFft (juce::jlimit (minOrder, maxOrder, order));
    window.setSize (1, 1 << fftOrder);
    window.clear();
}

void SpectAnalyserEngine::prepareFft (int order)
{
    const auto size = 1 << order;
    fftOrder = order;
    fft = std::make_unique<juce::dsp::FFT> (order);
    windowing = std::make_unique<juce::dsp::WindowingFunction<float>> ((size_t) size,
                                                                       juce::dsp::WindowingFunction<float>::blackmanHarris,
                                                                       true);
    fftWorkBuffer.assign ((size_t) (2 * size), 0.0f);
    frame.assign ((size_t) (size / 2), floorDb);
    displayed.assign ((size_t) (size / 2), floorDb);
}

void SpectAnalyserEngine::process (juce::Rectangle<float> bounds, double sampleRate, bool analyse)
{
    auto& positions = source->fifo;
    const auto ready = positions.getNumReady();

    if (! analyse)
    {
        if (ready > 0)
            positions.finishedRead (ready);
        forget();
        return;
    }

    forgotten = false;
    if (ready <= 0)
        return;

    // Only the newest N samples reach the window, so older blocks are released unread: after the
    // panel was hidden for a while the FIFO may hold hundreds of them.
    const auto size = window.getNumSamples();
    const auto blocksForWindow = (size + AnalyserFifo::blockSize - 1) / AnalyserFifo::blockSize;
    const auto blocksToSkip = juce::jmax (0, ready - blocksForWindow);

    auto taken = 0;
    for (int b = 0; b < ready; ++b)
    {
        int start1, size1, start2, size2;
        positions.prepareToRead (1, start1, size1, start2, size2);
        if (size1 + size2 == 0)
            break;

        if (b >= blocksToSkip)
        {
            const auto& slot = source->slots[(size_t) (size1 > 0 ? start1 : start2)];
            if (slot.getNumChannels() > 0)
                slideIntoWindow (slot.getReadPointer (0), slot.getNumSamples());
        }

        positions.finishedRead (size1 + size2);
        ++taken;
    }

    if (taken == 0 || ! std::isfinite (sampleRate) || sampleRate <= 2.0 * minFrequency)
        return;

    computeSpectrum ((float) sampleRate);
    buildPath (bounds, size, (float) (sampleRate / size), (int) sampleRate);
}

void SpectAnalyserEngine::forget()
{
    if (forgotten)
        return;

    window.clear();
    std::fill (frame.begin(), frame.end(), floorDb);
    std::fill (displayed.begin(), displayed.end(), floorDb);
    ballistics.clear();   // set up at the floor again by the next frame
    currentPath.clear();
    forgotten = true;
}

void SpectAnalyserEngine::slideIntoWindow (const float* samples, int count) noexcept
{
    const auto size = window.getNumSamples();
    auto* data = window.getWritePointer (0);

    if (count >= size)
    {
        std::memcpy (data, samples + (count - size), sizeof (float) * (size_t) size);
        return;
    }

    std::memmove (data, data + count, sizeof (float) * (size_t) (size - count));
    std::memcpy (data + (size - count), samples, sizeof (float) * (size_t) count);
}

void SpectAnalyserEngine::computeSpectrum (float sampleRate)
{
    const auto size = window.getNumSamples();
    const auto bins = size / 2;

    std::fill (fftWorkBuffer.begin(), fftWorkBuffer.end(), 0.0f);
    std::memcpy (fftWorkBuffer.data(), window.getReadPointer (0), sizeof (float) * (size_t) size);
    windowing->multiplyWithWindowingTable (fftWorkBuffer.data(), (size_t) size);
    fft->performFrequencyOnlyForwardTransform (fftWorkBuffer.data(), true);

    for (int i = 0; i < bins; ++i)
    {
        const auto magnitude = fftWorkBuffer[(size_t) i];
        const auto m = std::isfinite (magnitude) ? (float) ((double) magnitude / (bins)) : 0.0f;
        frame[(size_t) i] = m > 0.0f ? juce::jmax (floorDb, 20.0f * std::log10 (m)) : floorDb;
    }

    // Music carries less energy per octave towards the top; the tilt of 0.7 dB per octave around
    // 5 kHz makes a balanced mix read roughly level. Bins at the floor stay there.
    for (int i = 1; i < bins; ++i)
    {
        const auto f = (float) i / (float) size * sampleRate;
        auto& value = frame[(size_t) i];
        if (f > 0.0f && value > floorDb)
            value -= 0.7f * std::log2 (f / 5000.0f);
    }
}

void SpectAnalyserEngine::buildPath (juce::Rectangle<float> bounds, int fftSize, float binWidthHz, int sampleRate)
{
    pathSampleRate = sampleRate;

    // Smoothing across frequency, upwards.
    auto s = frame[0];
    for (size_t i = 1; i < frame.size(); ++i)
    {
        s = 0.25f * s + 0.75f * frame[i];
        frame[i] = s;
    }

    applyBallistics();

    const auto width = bounds.getWidth();
    const auto height = bounds.getHeight();
    const auto bins = fftSize / 2;

    currentPath.clear();
    currentPath.preallocateSpace (3 * ((int) width + 4));

    // The path begins at the left edge with the lowest bin above 0 Hz: the DC bin is no frequency of
    // the axis, and standing at 10 Hz it would draw a slope that no signal has.
    const auto firstY = yForLevel (displayed[bins > 1 ? 1 : 0], height);
    currentPath.startNewSubPath (bounds.getX(), bounds.getY() + (std::isfinite (firstY) ? firstY : height));

    // Many bins share a pixel column at the top of the axis: each column keeps its highest bin, so
    // a peak is never lost between two neighbours and the path holds one point per column.
    auto column = -1;
    auto bestX = 0.0f, bestY = 0.0f;
    auto pending = false;

    for (int k = 1; k < bins; ++k)
    {
        const auto y = yForLevel (displayed[(size_t) k], height);
        if (! std::isfinite (y))
            continue;

        const auto x = width * (float) Graph::logFrequencyPosition ((double) k * binWidthHz, minFrequency, sampleRate);
        const auto thisColumn = (int) x;

        if (pending && thisColumn != column)
        {
            currentPath.lineTo (bounds.getX() + bestX, bounds.getY() + bestY);
            pending = false;
        }

        if (! pending || y < bestY)
        {
            bestX = x;
            bestY = y;
        }

        column = thisColumn;
        pending = true;
    }

    if (pending)
        currentPath.lineTo (bounds.getX() + bestX, bounds.getY() + bestY);
}

void SpectAnalyserEngine::applyBallistics()
{
    if (ballistics.size() != frame.size() || ballisticsSampleRate != pathSampleRate)
    {
        ballistics.resize (frame.size());
        ballisticsSampleRate = pathSampleRate;
        for (auto& state : ballistics)
        {
            state.reset ((int) std::floor (0.2 * pathSampleRate));
            state.setCurrentAndTargetValue (floorDb);
        }
    }

    // The ramps are 0.2 s of samples long and advance faster at higher rates, so a peak falls in
    // about 0.6 s at every rate; below 44.1 kHz the speed stays 1, or peaks would never fall.
    const auto speed = juce::jmax (1, pathSampleRate / 44100);

    for (size_t i = 0; i < frame.size(); ++i)
    {
        auto& state = ballistics[i];
        const auto v = frame[i];

        if (v > state.getCurrentValue())
        {
            state.skip (1000 * speed);
            state.setCurrentAndTargetValue (v);
        }
        else
        {
            state.skip (500 * speed);
            if (! juce::approximatelyEqual (state.getTargetValue(), floorDb))
                state.setTargetValue (floorDb);
        }

        displayed[i] = state.getNextValue();
    }
}
