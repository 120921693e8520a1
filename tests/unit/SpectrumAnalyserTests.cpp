// The input and output spectra: a sine fed through the processor peaks on its grid line at its
// level, the ballistics rise at once and fall in the frames they promise at every rate, the FFT
// order follows the host's block size, broken input stays drawable, hidden spectra leave no ink,
// and screenshots of the panel with a signal playing.

#include "support/AnalyserPanelHarness.h"

#include <limits>

using namespace analyser_harness;

namespace
{
    constexpr int fftSize = 4096;

    float maxLevel (const SpectAnalyserEngine& engine)
    {
        const auto& levels = engine.getDisplayedLevels();
        return *std::max_element (levels.begin(), levels.end());
    }

    juce::Point<float> highestPoint (const juce::Path& path)
    {
        juce::Point<float> best { 0.0f, std::numeric_limits<float>::max() };
        for (juce::Path::Iterator it (path); it.next();)
            if (it.y1 < best.y)
                best = { it.x1, it.y1 };
        return best;
    }

    float levelAtY (float y, float height)  { return -90.0f + 90.0f * (height - y) / height; }

    // The level the display gives a bin-centred sine of the given amplitude: its level, lifted by the
    // tilt of 0.7 dB per octave below 5 kHz, lowered by the smoothing across frequency. A bin-centred
    // sine under a Blackman-Harris window shows in five bins, whose levels relative to the peak are
    // the window's coefficients a1/2, a2/2, a3/2 over a0; the upward smoothing s = 0.25 s + 0.75 v
    // then ends on the peak bin at 0.25 of the previous bin's smoothed level.
    float displayedSineLevel (float amplitude, double hz)
    {
        const double a0 = 0.35875, a1 = 0.48829, a2 = 0.14128, a3 = 0.01168;
        const auto level = 20.0 * std::log10 (amplitude);
        const auto tilt = -0.7 * std::log2 (hz / 5000.0);
        const double relative[] = { -90.0 - level - tilt, toDb (a3 / 2 / a0), toDb (a2 / 2 / a0), toDb (a1 / 2 / a0) };
        double s = relative[0];
        for (auto v : relative)
            s = 0.25 * s + 0.75 * v;
        return (float) (level + tilt + 0.25 * s);
    }

    juce::AudioBuffer<float> blockOf (int samples, const std::function<float (int)>& signal)
    {
        juce::AudioBuffer<float> block (1, samples);
        for (int i = 0; i < samples; ++i)
            block.setSample (0, i, signal (i));
        return block;
    }

    using SpectrumDisplay = analyser_harness::PanelTest;

    int inkPixels (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        {
            juce::Graphics g (image);
            c.paintEntireComponent (g, false);
        }
        auto count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;
        return count;
    }
}

TEST_F (SpectrumDisplay, ASinePeaksOnItsGridLineAtItsLevel)
{
    EmbeddedTypeface typeface;
    processor->prepareToPlay (44100.0, fftSize);
    auto& w = open();
    w.tick (*processor);

    const auto hz = 93.0 * 44100.0 / fftSize;   // 1001.3 Hz, the centre of bin 93
    play (*processor, 2 * fftSize, fftSize, sine (hz, 44100.0, 0.01f));
    w.tick (*processor);

    const auto plot = w.graph.getPlotArea().toFloat();
    const auto gridLine = w.graph.xForFrequency (1000.0f) - plot.getX();
    const auto& spectrum = w.graph.getSpectrum();

    const auto input = highestPoint (spectrum.getInputEngine().getCurrentPath());
    EXPECT_NEAR (input.x, gridLine, 2.0f);
    EXPECT_NEAR (levelAtY (input.y, plot.getHeight()), displayedSineLevel (0.01f, hz), 0.3f);

    // The output carries the chain's gain at that frequency, as the settled curve shows it (the
    // repeated measurements that follow a change).
    for (int i = 0; i < 20; ++i)
        processor->timerCallback (PluginProcessor::responseRepeatId);
    const auto magnitudes = IRGraph::responseProviderFor (*processor)();
    const auto chainGain = toDb (magnitudes[(size_t) std::lround (hz * 8192.0 / 44100.0)]);
    const auto output = highestPoint (spectrum.getOutputEngine().getCurrentPath());
    EXPECT_NEAR (output.x, gridLine, 2.0f);
    EXPECT_NEAR (levelAtY (output.y, plot.getHeight()), displayedSineLevel (0.01f, hz) + chainGain, 0.5f);

    EXPECT_TRUE (writePng (w.snapshot(), "analyser_sine_1kHz_-40dB.png"));
}

TEST (SpectAnalyserEngine, RiseIsInstantAndTheFallReachesTheFloorInTheFramesOfItsRate)
{
    // Ramps of 0.2 s of samples; a falling bin moves one step in its first frame, then 500 x k + 1
    // per frame with k = rate / 44100 (at least 1): 8820 steps at 44.1 kHz take 1 + 18 frames.
    struct Case { double rate; int frames; };
    for (const auto& c : { Case { 44100.0, 19 }, Case { 48000.0, 21 }, Case { 32000.0, 14 }, Case { 96000.0, 21 } })
    {
        SCOPED_TRACE (c.rate);
        AnalyserFifo fifo;
        fifo.reset();
        SpectAnalyserEngine engine (fifo);
        const juce::Rectangle<float> bounds (0.0f, 0.0f, 612.0f, 551.0f);

        const auto hz = 93.0 * c.rate / fftSize;
        fifo.push (blockOf (fftSize, sine (hz, c.rate, 0.5f)));
        engine.process (bounds, c.rate);
        EXPECT_NEAR (maxLevel (engine), displayedSineLevel (0.5f, hz), 0.3f);   // at once

        const auto silent = blockOf (fftSize, silence());
        auto frames = 0;
        while (maxLevel (engine) > SpectAnalyserEngine::floorDb && frames < 1000)
        {
            fifo.push (silent);
            engine.process (bounds, c.rate);
            ++frames;
        }
        EXPECT_EQ (frames, c.frames);
        EXPECT_FLOAT_EQ (engine.getCurrentPath().getBounds().getY(), bounds.getBottom());   // flat on the bottom edge
    }
}

TEST (SpectAnalyserEngine, NonFiniteInputLeavesAFinitePathAtTheFloor)
{
    AnalyserFifo fifo;
    fifo.reset();
    SpectAnalyserEngine engine (fifo);
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    fifo.push (blockOf (fftSize, [=] (int n) { return n % 3 == 0 ? nan : (n % 3 == 1 ? inf : 1.0e30f); }));
    engine.process ({ 0.0f, 0.0f, 600.0f, 500.0f }, 44100.0);

    auto points = 0;
    for (juce::Path::Iterator it (engine.getCurrentPath()); it.next(); ++points)
    {
        ASSERT_TRUE (std::isfinite (it.x1) && std::isfinite (it.y1));
        EXPECT_GE (it.y1, 0.0f);
    }
    EXPECT_GT (points, 100);
}

TEST_F (SpectrumDisplay, FftOrderFollowsTheBlockSizeAndStartsTheBallisticsAgain)
{
    auto& w = open();
    auto& spectrum = w.graph.getSpectrum();

    struct Case { int blockSize, order; };
    for (const auto& c : { Case { 512, 9 }, Case { 100, 9 }, Case { 4096, 12 }, Case { 4097, 13 }, Case { 8192, 13 } })
    {
        SCOPED_TRACE (c.blockSize);
        processor->prepareToPlay (44100.0, c.blockSize);
        w.tick (*processor);
        EXPECT_EQ (spectrum.getInputEngine().getFftOrder(), c.order);
        EXPECT_EQ (spectrum.getOutputEngine().getFftOrder(), c.order);
    }

    // A peak at 512 samples per block, then a new block size: the next frame starts at the floor
    // instead of falling from the old peak.
    processor->prepareToPlay (44100.0, 512);
    w.tick (*processor);
    play (*processor, 4096, 512, sine (1000.0, 44100.0, 0.5f));
    w.tick (*processor);
    EXPECT_GT (maxLevel (spectrum.getInputEngine()), -20.0f);

    processor->prepareToPlay (44100.0, 4096);
    w.tick (*processor);
    play (*processor, 4096, 4096, silence());
    w.tick (*processor);
    EXPECT_EQ (spectrum.getInputEngine().getFftOrder(), 12);
    EXPECT_FLOAT_EQ (maxLevel (spectrum.getInputEngine()), SpectAnalyserEngine::floorDb);
}

TEST_F (SpectrumDisplay, HiddenOrEmptySpectraDrawNoInk)
{
    processor->setExtraValue (1, ExtraKeys::inputPlot, extraType);
    processor->setExtraValue (1, ExtraKeys::outputPlot, extraType);
    processor->prepareToPlay (44100.0, 512);
    auto& w = open();
    auto& spectrum = w.graph.getSpectrum();
    juce::Random random (7);
    const auto noise = [&random] (int) { return random.nextFloat() - 0.5f; };

    play (*processor, 8192, 512, noise);
    w.tick (*processor);
    EXPECT_EQ (inkPixels (spectrum), 0);

    // Shown but still without a frame: no ink either (an empty path must not close into a triangle).
    w.click (w.graph.getInButton());
    ASSERT_FALSE (spectrum.isInputHidden());
    EXPECT_EQ (inkPixels (spectrum), 0);

    play (*processor, 8192, 512, noise);
    w.tick (*processor);
    EXPECT_GT (inkPixels (spectrum), 1000);
}

TEST_F (SpectrumDisplay, ScreenshotsOfThePanelWithNoiseAndBands)
{
    EmbeddedTypeface typeface;
    processor->prepareToPlay (48000.0, 512);
    setParameter (*processor, ControlIds::eq2Freq, 1000.0f);
    setParameter (*processor, ControlIds::eq2Gain, 6.0f);
    setParameter (*processor, ControlIds::eq4Gain, -6.0f);
    setParameter (*processor, ControlIds::hpActive, 1.0f);
    setParameter (*processor, ControlIds::hpFreq, 6.0f);

    juce::Random random (3);
    struct Shot { int width, height; const char* name; };
    for (const auto& shot : { Shot { 720, 689, "analyser_noise_design_size.png" },
                              Shot { 1080, 1033, "analyser_noise_wide_window_x1.5.png" },
                              Shot { 564, 540, "analyser_noise_small_screen.png" } })
    {
        SCOPED_TRACE (shot.name);
        auto& w = open (shot.width, shot.height);
        for (int i = 0; i < 24; ++i)
        {
            play (*processor, 2048, 512, [&random] (int) { return 0.25f * (random.nextFloat() - 0.5f); });
            w.tick (*processor);
        }
        w.press (juce::Point<float> (w.graph.xForFrequency (1000.0f), w.graph.yForLevel (6.0f)));
        EXPECT_TRUE (writePng (w.snapshot(), shot.name));
        w.release (juce::Point<float> (w.graph.xForFrequency (1000.0f), w.graph.yForLevel (6.0f)));
    }
}

TEST_F (SpectrumDisplay, APanelOffScreenDrainsItsFifosWithoutAnalysing)
{
    processor->prepareToPlay (44100.0, 512);

    // Where the panel stands, and whether the spectra are analysed there. The FIFOs are drained in
    // every case.
    struct Case { const char* name; bool onDesktop, windowVisible, panelVisible; int panelX; bool analysed; };
    const Case cases[] = {
        { "never on screen",                 false, true,  true,  0,   false },
        { "in a window on the desktop",      true,  true,  true,  0,   true  },
        { "the panel hidden",                true,  true,  false, 0,   false },
        { "the window hidden",               true,  false, true,  0,   false },
        { "beyond the window's right edge",  true,  true,  true,  800, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Component window;
        IRGraph graph (*processor, IRGraph::responseProviderFor (*processor));
        window.setSize (720, 689);
        window.addChildComponent (graph);
        graph.setBounds (c.panelX, 0, 720, 689);
        graph.setVisible (c.panelVisible);
        window.setVisible (c.windowVisible);
        if (c.onDesktop)
            window.addToDesktop (0);

        play (*processor, 44100, 512, sine (1000.0, 44100.0, 0.5f));   // a second of audio waits
        ASSERT_GT (processor->inputFifo.fifo.getNumReady(), 100);
        graph.getSpectrum().timerCallback();

        EXPECT_EQ (processor->inputFifo.fifo.getNumReady(), 0);
        EXPECT_EQ (processor->outputFifo.fifo.getNumReady(), 0);
        EXPECT_EQ (graph.getSpectrum().getInputEngine().getCurrentPath().isEmpty(), ! c.analysed);
        EXPECT_EQ (graph.getSpectrum().getOutputEngine().getCurrentPath().isEmpty(), ! c.analysed);

        if (c.onDesktop)
            window.removeFromDesktop();
    }
}

TEST_F (SpectrumDisplay, ShownAgainASpectrumShowsOnlyAudioFromWhileItIsShown)
{
    processor->prepareToPlay (44100.0, 512);
    auto& w = open();
    w.tick (*processor);   // takes the block size's FFT order
    auto& spectrum = w.graph.getSpectrum();
    if (spectrum.isInputHidden())
        w.click (w.graph.getInButton());
    if (spectrum.isOutputHidden())
        w.click (w.graph.getOutButton());
    ASSERT_FALSE (spectrum.isInputHidden());
    ASSERT_FALSE (spectrum.isOutputHidden());
    const auto loud = sine (1000.0, 44100.0, 0.5f);   // -6 dB

    // Each way a spectrum leaves the screen, and comes back.
    struct Way { const char* name; std::function<void (bool shown)> show; };
    const Way ways[] {
        { "its switches", [&] (bool shown)
          {
              if (spectrum.isInputHidden() == shown)
                  w.click (w.graph.getInButton());
              if (spectrum.isOutputHidden() == shown)
                  w.click (w.graph.getOutButton());
          } },
        { "the panel", [&] (bool shown) { w.graph.setVisible (shown); } },
        { "the window", [&] (bool shown) { w.setVisible (shown); } },
    };

    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.name);
        play (*processor, 8192, 512, loud);
        w.tick (*processor);
        ASSERT_GT (maxLevel (spectrum.getInputEngine()), -20.0f);
        ASSERT_GT (maxLevel (spectrum.getOutputEngine()), -20.0f);

        // Away: first the loud signal, then a long silence.
        way.show (false);
        play (*processor, 8192, 512, loud);
        w.tick (*processor);
        for (int i = 0; i < 30; ++i)
        {
            play (*processor, 512, 512, silence());
            w.tick (*processor);
        }

        // Back: nothing is drawn before the first frame, and the first frame of silence is at the
        // floor, with no peak from before falling out of it.
        way.show (true);
        EXPECT_EQ (inkPixels (spectrum), 0);
        play (*processor, 8192, 512, silence());
        w.tick (*processor);
        EXPECT_FLOAT_EQ (maxLevel (spectrum.getInputEngine()), SpectAnalyserEngine::floorDb);
        EXPECT_FLOAT_EQ (maxLevel (spectrum.getOutputEngine()), SpectAnalyserEngine::floorDb);

        // And what plays now shows at once.
        play (*processor, 8192, 512, loud);
        w.tick (*processor);
        EXPECT_GT (maxLevel (spectrum.getInputEngine()), -20.0f);
    }
}
