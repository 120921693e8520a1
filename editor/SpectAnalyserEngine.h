#pragma once

// One spectrum of the analyser panel: drains one of the processor's analyser FIFOs into a sliding
// window, takes a Blackman-Harris windowed FFT, turns it into a smoothed, tilted level spectrum with
// peak-fall ballistics and builds the path that the panel fills. The path uses the response graph's
// own axes: the logarithmic frequency axis from minFrequency to half the sample rate, and levels
// from 0 dB at the top edge to the floor at the bottom edge. Message thread only; the FIFO's reader
// side is the only contact with the audio thread.

#include "engine/AnalyserFifo.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class SpectAnalyserEngine
{
public:
    static constexpr float floorDb = -90.0f;
    static constexpr float topDb = 0.0f;
    static constexpr int minOrder = 9;
    static constexpr int maxOrder = 13;

    explicit SpectAnalyserEngine (AnalyserFifo& source);
    ~SpectAnalyserEngine();

    /** One tick: takes every block the FIFO holds into the window and, when any arrived and
        `analyse` is set, computes one frame and builds the path for bounds. Without `analyse` (the
        spectrum is not on screen) the FIFO is drained unread and the spectrum forgets everything
        it had: shown again, it starts from the floor with audio from while it is shown, instead of
        bringing back a peak from before. */
    void process (juce::Rectangle<float> bounds, double sampleRate, bool analyse = true);

    /** Prepares the transform for 2^order points (clamped to 9..13) and clears the window. */
    void setFftOrder (int order);
    int getFftOrder() const noexcept  { return fftOrder; }

    const juce::Path& getCurrentPath() const noexcept  { return currentPath; }

    /** The level of bin i of the newest displayed frame (after smoothing and ballistics). */
    const std::vector<float>& getDisplayedLevels() const noexcept  { return displayed; }

    /** y of a level on the spectrum scale: topDb at 0, floorDb at height. */
    static float yForLevel (float levelDb, float height) noexcept;

    float minFrequency = 10.0f;

private:
    void prepareFft (int order);
    void slideIntoWindow (const float* samples, int count) noexcept;
    void computeSpectrum (float sampleRate);
    void buildPath (juce::Rectangle<float> bounds, int fftSize, float binWidthHz, int sampleRate);
    void applyBallistics();
    void forget();

    juce::AudioBuffer<float> window { 1, 1 << 12 };
    int fftOrder = 12;
    std::vector<float> fftWorkBuffer;
    std::unique_ptr<juce::dsp::FFT> fft;
    std::unique_ptr<juce::dsp::WindowingFunction<float>> windowing;
    std::vector<float> frame;      // the newest spectrum, 2N values (the upper half stays unused)
    std::vector<float> displayed;  // frame after smoothing and ballistics
    AnalyserFifo* source;
    std::vector<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>> ballistics;
    int pathSampleRate = 44100;
    int ballisticsSampleRate = 22050;
    juce::Path currentPath;
    bool forgotten = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectAnalyserEngine)
};
