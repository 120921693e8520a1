// The response graph in a real window over a prepared processor: the curve on its axes, the grids,
// the waiting text, the press-and-drag read-out, the zoom range with its stored settings and limit
// pictures, the IN/OUT switches and their persistence, and screenshots of the whole panel.

#include "support/AnalyserPanelHarness.h"

#include <limits>

using namespace analyser_harness;

namespace
{
    // Fixture for the graph tests. The processor and the window come from the base class; a test
    // that replaces the processor closes the window first, since the graph works on that
    // processor.
    class ResponseGraph : public analyser_harness::PanelTest
    {
    protected:
        juce::File defaultPreset() const  { return presetRoot().getChildFile ("Default.K580Preset"); }
    };

    // The y a curve through (frequency of bin k, level of bin k) has at pixel x, computed from the
    // magnitudes with the plot's log axis, independently of the graph's own mapping.
    double expectedCurveY (const std::vector<double>& magnitudes, double rate, juce::Rectangle<int> plot,
                           double bottomDb, double topDb, double x)
    {
        // The axis starts at 10 Hz and ends at half the sample rate; at 44100 Hz that is 1.0 to
        // about 4.343 in log10 units.
        const auto low = std::log10 (10.0), high = std::log10 (rate / 2.0);
        // Bin k stands for k x rate / (2 x bins), about 5.38 Hz per bin for 4096 bins at 44100 Hz.
        // Bin 0 has no place on a log axis, so x must lie at or beyond the frequency of bin 1.
        const auto xOfBin = [&] (double bin) { return plot.getX() + plot.getWidth() * (std::log10 (bin * rate / (2.0 * (double) magnitudes.size())) - low) / (high - low); };
        const auto yOfBin = [&] (size_t bin)
        {
            // The floor keeps a silent bin from giving minus infinity; the limit below then holds
            // the point inside the plot. On a range of ±26 dB, 13 dB lands a quarter of the height
            // below the top.
            const auto db = juce::jmax (-100.0, toDb (magnitudes[bin]));
            return plot.getY() + plot.getHeight() * juce::jlimit (0.0, 1.0, 1.0 - (db - bottomDb) / (topDb - bottomDb));
        };

        const auto frequency = std::pow (10.0, low + (high - low) * (x - plot.getX()) / plot.getWidth());
        // Inverts xOfBin: 1000 Hz at 44100 Hz with 4096 bins gives 185.76, so the column lies
        // between bins 185 and 186. The bin after it is read as well, so x has to stay clear of
        // the last bin.
        const auto bin = frequency * 2.0 * (double) magnitudes.size() / rate;
        const auto a = (size_t) bin;
        // The fraction is taken in pixels and not in bins, because the curve is a straight line on
        // screen between two bins that are spaced logarithmically.
        const auto t = (x - xOfBin ((double) a)) / (xOfBin ((double) a + 1.0) - xOfBin ((double) a));
        return yOfBin (a) + t * (yOfBin (a + 1) - yOfBin (a));
    }

    // Centroid of the bright green curve in one pixel column, rows within `window` of `around`.
    std::optional<double> curveRowInColumn (const juce::Image& image, int column, double around, int window)
    {
        // Averages the rows weighted by how green they are, which finds an antialiased line to a
        // fraction of a pixel: equal weights in rows 100 and 101 give 101.0, the border between
        // them. Returns nothing if no pixel in the window is green enough.
        double sum = 0.0, weight = 0.0;
        for (int y = juce::jmax (0, (int) around - window); y < juce::jmin (image.getHeight(), (int) around + window); ++y)
        {
            const auto c = image.getPixelAt (column, y);
            // Pure green scores 255 - 190 = 65. A grid line scores about 184 - 190, which is
            // negative and is dropped, as are white and grey, where the channels cancel out.
            const auto w = (double) c.getGreen() - juce::jmax (c.getRed(), c.getBlue()) - 190.0;   // the level grid (0xcc green at 0.9) stays below
            if (w > 0.0)
            {
                sum += w * (y + 0.5);
                weight += w;
            }
        }
        if (weight <= 0.0)
            return std::nullopt;
        return sum / weight;
    }

    // The right and bottom edges are exclusive, as in juce::Rectangle, so adjoining areas count no
    // pixel twice.
    int countPixels (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& test)
    {
        auto count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += test (image.getPixelAt (x, y)) ? 1 : 0;
        return count;
    }

    bool isWhite (juce::Colour c)  { return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200; }

    // A zoom button at its limit uses frame 0 as its on image. Image equality in JUCE asks whether
    // both share the same pixel data, so a lookalike copy would not match.
    bool showsLimit (const LAFs::ButtonLAF& laf)  { return laf.getOnImage() == laf.getFrame (0); }
}

TEST_F (ResponseGraph, CurveSitsAtTheMeasuredLevelInEachTestedColumn)
{
    EmbeddedTypeface typeface;
    processor->prepareToPlay (44100.0, 512);
    setParameter (*processor, ControlIds::eq1Gain, 12.0f);
    setParameter (*processor, ControlIds::eq4Gain, -6.0f);
    setParameter (*processor, ControlIds::hpActive, 1.0f);
    setParameter (*processor, ControlIds::hpFreq, 6.0f);   // 80 Hz

    // The sizes are one reference, one larger and one smaller, so a mapping with fixed pixel
    // offsets would fail on at least one of them.
    for (const auto size : { juce::Point<int> (720, 689), juce::Point<int> (1080, 1033), juce::Point<int> (564, 540) })
    {
        SCOPED_TRACE (size.toString());
        auto& w = open (size.x, size.y);
        w.tick (*processor);

        // Asks the same provider the graph uses, after the tick, so the expected curve and the
        // drawn one come from the same settings.
        const auto magnitudes = IRGraph::responseProviderFor (*processor)();
        ASSERT_EQ (magnitudes.size(), 4096u);
        const auto image = w.snapshot();
        const auto plot = w.graph.getPlotArea();

        for (double hz : { 30.0, 80.0, 150.0, 1000.0, 5000.0, 12000.0, 20000.0 })
        {
            SCOPED_TRACE (hz);
            // The cast picks the column that holds this frequency; the expected level is then
            // taken at the column's centre, half a pixel further on. 1 kHz lies at 2 / 3.343,
            // about 60 % of the width.
            const auto column = (int) (plot.getX() + plot.getWidth() * std::log10 (hz / 10.0) / std::log10 (22050.0 / 10.0));
            const auto expected = expectedCurveY (magnitudes, 44100.0, plot, -26.0, 26.0, column + 0.5);
            // The search covers 12 rows either way, far more than the one pixel allowed below: a
            // curve slightly off is reported with its distance, and one further away as not found.
            const auto measured = curveRowInColumn (image, column, expected, 12);
            ASSERT_TRUE (measured.has_value());
            EXPECT_NEAR (*measured, expected, 1.0);
        }
    }
}

TEST_F (ResponseGraph, BinZeroOnTheLeftEdgeFloorAndNonFiniteValuesClamped)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // A fixed response of six bins takes the place of the measurement, each bin standing for one
    // case: unity, silence, far too low, far too high, not a number, and an ordinary level.
    IRGraph graph (*processor, [nan] { return std::vector<double> { 1.0, 0.0, 1.0e-9, 1.0e9, nan, 2.0 }; });
    graph.setBounds (0, 0, 720, 689);
    graph.setSampleRate (48000.0f);

    juce::Array<juce::Point<float>> points;
    // For the start of a path and for straight lines the iterator puts the end point in x1 and y1,
    // so this collects the vertices in drawing order.
    for (juce::Path::Iterator it (graph.getCurve()); it.next();)
        points.add ({ it.x1, it.y1 });

    const auto plot = graph.getPlotArea().toFloat();
    ASSERT_EQ (points.size(), 7);                       // the anchor and six bins
    // The anchor comes before the bins, so bin k is found at points[k + 1].
    EXPECT_EQ (points[0], plot.getTopLeft());
    EXPECT_FLOAT_EQ (points[1].x, plot.getX());         // bin 0 at x = 0
    EXPECT_FLOAT_EQ (points[1].y, plot.getCentreY());   // 0 dB in the middle of ±26
    EXPECT_FLOAT_EQ (points[2].y, plot.getBottom());    // silence
    EXPECT_FLOAT_EQ (points[3].y, plot.getBottom());    // -180 dB, floored
    EXPECT_FLOAT_EQ (points[4].y, plot.getY());         // +180 dB, clamped
    EXPECT_FLOAT_EQ (points[5].y, plot.getCentreY());   // NaN counts as 0 dB
    // A magnitude of 2 is about 6.02 dB, which puts the point 38.4 % of the height below the top.
    EXPECT_NEAR (points[6].y, plot.getY() + plot.getHeight() * (1.0 - (toDb (2.0) + 26.0) / 52.0), 0.01);
    // Bin k stands for k x rate / (2 x bins): bin 5 is 20 kHz at 48 kHz.
    EXPECT_NEAR (points[6].x, plot.getX() + plot.getWidth() * std::log10 (2000.0) / std::log10 (2400.0), 0.01);
}

TEST_F (ResponseGraph, WaitsForInputUntilTheFirstMeasurement)
{
    auto& w = open();
    w.tick (*processor);   // not prepared: nothing is measured

    // A curve without width stands for no measurement yet, and that is the state in which the
    // waiting text shows.
    EXPECT_EQ (w.graph.getCurve().getBounds().getWidth(), 0.0f);
    // A band of 24 rows around the middle of the 689-pixel panel, where the waiting text is drawn
    // in white.
    const auto centreBand = juce::Rectangle<int> (0, 689 / 2 - 12, 720, 24);
    EXPECT_GT (countPixels (w.snapshot(), centreBand, isWhite), 20);

    // A press shows no read-out over a missing curve and reads nothing.
    w.press (w.graph.getPlotArea().getCentre().toFloat());
    EXPECT_GT (countPixels (w.snapshot(), centreBand, isWhite), 20);
    w.release (w.graph.getPlotArea().getCentre().toFloat());

    processor->prepareToPlay (44100.0, 512);
    w.tick (*processor);
    EXPECT_GT (w.graph.getCurve().getBounds().getWidth(), 600.0f);
    // No white at all is left in the band, so the text is gone and neither the curve nor the grid
    // counts as white.
    EXPECT_EQ (countPixels (w.snapshot(), centreBand, isWhite), 0);
}

TEST_F (ResponseGraph, FrequencyGridAtTheCommonRates)
{
    auto& w = open();
    w.graph.setSampleRate (44100.0f);
    EXPECT_EQ (w.graph.getMinorFrequencies().size(), 24);
    EXPECT_EQ (w.graph.getDecadeFrequencies(), juce::Array<float> ({ 10.0f, 100.0f, 1000.0f, 10000.0f }));

    // At 192 kHz the axis ends at 96 kHz: no decade line stands outside the plot.
    w.graph.setSampleRate (192000.0f);
    EXPECT_EQ (w.graph.getDecadeFrequencies(), juce::Array<float> ({ 10.0f, 100.0f, 1000.0f, 10000.0f }));
    // The axis ends at 96 kHz, so 90 kHz is the last multiple that still fits.
    EXPECT_EQ (w.graph.getMinorFrequencies().getLast(), 90000.0f);

    // The decade lines stand where the log axis puts them: in a row of the plot between two level
    // lines, the lit columns include each decade's column.
    w.graph.setSampleRate (44100.0f);
    const auto image = w.snapshot();
    const auto plotArea = w.graph.getPlotArea();
    const auto row = (int) w.graph.yForLevel (20.0f);
    for (double hz : { 100.0, 1000.0, 10000.0 })
    {
        SCOPED_TRACE (hz);
        const auto x = plotArea.getX() + plotArea.getWidth() * std::log10 (hz / 10.0) / std::log10 (2205.0);
        auto brightest = 0;
        // Looks one column to either side, since the line may be rounded to a neighbour of the
        // computed position.
        for (int column = (int) x - 1; column <= (int) x + 1; ++column)
            brightest = juce::jmax (brightest, (int) (image.getPixelAt (column, row).getBrightness() * 255.0f));
        EXPECT_GT (brightest, 60);
        EXPECT_LT (image.getPixelAt ((int) x + 4, row).getBrightness(), 0.1f);   // and not beside it
    }

    // 1 kHz lies where the log axis puts it; the level grid spans the range.
    w.graph.setSampleRate (192000.0f);
    const auto plot = w.graph.getPlotArea().toFloat();
    // 1 kHz is two decades above the 10 Hz start, so it lies at 2 / 3.982, about half the width,
    // when the axis ends at 96 kHz.
    EXPECT_NEAR (w.graph.xForFrequency (1000.0f), plot.getX() + plot.getWidth() * 2.0f / std::log10 (9600.0f), 0.01f);
    EXPECT_FLOAT_EQ (w.graph.yForLevel (26.0f), plot.getY());
    EXPECT_FLOAT_EQ (w.graph.yForLevel (-26.0f), plot.getBottom());
}

TEST_F (ResponseGraph, ReadoutFollowsAPressThatBeganInsideThePlot)
{
    processor->prepareToPlay (44100.0, 512);
    auto& w = open();
    w.tick (*processor);

    // The text format: frequency and level with one decimal.
    const auto xNorm = (float) (std::log10 (100.0) / std::log10 (2205.0));
    // The fraction counts down from the top, where 26 dB is 0 and -26 dB is 1; -3.5 dB therefore
    // sits at 29.5 / 52, about 0.567.
    const auto yNorm = (26.0f + 3.5f) / 52.0f;
    EXPECT_EQ (w.graph.getReadoutText (xNorm, yNorm), "Freq: 1000.0Hz | Amp: -3.5dB");

    const auto plot = w.graph.getPlotArea();
    const auto marker = [] (juce::Colour c) { return c.getBlue() > 200 && c.getGreen() > 160 && c.getRed() < 40; };

    // Five pixels left of the plot is still on the panel, so this proves that the start of the
    // press decides and not merely a press on the component.
    w.press ({ (float) plot.getX() - 5.0f, (float) plot.getCentreY() });   // outside: nothing
    EXPECT_FALSE (w.graph.isReadoutShown());
    w.release ({ (float) plot.getX() - 5.0f, (float) plot.getCentreY() });

    w.press (plot.getCentre().toFloat());
    EXPECT_TRUE (w.graph.isReadoutShown());
    EXPECT_GT (countPixels (w.snapshot(), plot, marker), 20);
    const juce::Rectangle<int> textStrip (240, 0, 270, 68);   // between the zoom and IN buttons
    EXPECT_GT (countPixels (w.snapshot(), textStrip, isWhite), 20);

    // Right of the plot and above it, so the drag leaves it on both axes at once.
    const juce::Point<float> outside ((float) plot.getRight() + 30.0f, (float) plot.getY() - 20.0f);
    w.drag (outside);
    EXPECT_TRUE (w.graph.isReadoutShown());
    // The position is kept as given and not pulled back into the plot; the marker alone goes to
    // the nearest point of the curve.
    EXPECT_EQ (w.graph.getPressPosition(), outside.toInt());
    EXPECT_GT (countPixels (w.snapshot(), plot.withTrimmedLeft (plot.getWidth() * 3 / 4), marker), 10);   // nearest point: the right end

    w.release (outside);
    EXPECT_FALSE (w.graph.isReadoutShown());
    EXPECT_EQ (countPixels (w.snapshot(), textStrip, isWhite), 0);
}

TEST_F (ResponseGraph, ZoomStepsTheRangeOnScreenWithinTwoToTwentySixAndStoresIt)
{
    // One stored value and what follows from it: opened is the range on opening, and each
    // character of clicks presses one zoom button, after which the range must equal the entry of
    // ranges at the same position.
    struct Case { const char* name; juce::var stored; float opened; const char* clicks; std::vector<float> ranges; };
    // A step is 2 dB and stops at 2 and 26. From 4, "--+" gives 2, then 2 again at the limit, then
    // 4. Stored values outside 2 to 26 or not numeric open at 26, so 1.5 does not become 2, while
    // the text "7" is read as a number and keeps its odd steps.
    const Case cases[] = {
        { "26",      26.0,                                   26.0f, "+-",  { 26.0f, 24.0f } },
        { "4",       4.0,                                    4.0f,  "--+", { 2.0f, 2.0f, 4.0f } },
        { "2",       2,                                      2.0f,  "-+",  { 2.0f, 4.0f } },
        { "30",      30.0,                                   26.0f, "++-", { 26.0f, 26.0f, 24.0f } },
        { "NaN",     std::numeric_limits<double>::quiet_NaN(), 26.0f, "--",  { 24.0f, 22.0f } },
        { "text",    "abc",                                  26.0f, "-",   { 24.0f } },
        { "below 2", 1.5,                                    26.0f, "-",   { 24.0f } },
        { "odd 7",   "7",                                    7.0f,  "-",   { 5.0f } },
    };

    // The range is symmetrical around 0 dB, and at most one of the two buttons can show its limit
    // picture.
    const auto check = [this] (float range)
    {
        auto& g = window->graph;
        EXPECT_FLOAT_EQ (g.getTopDb(), range);
        EXPECT_FLOAT_EQ (g.getBottomDb(), -range);
        EXPECT_EQ (showsLimit (g.getZoomPlusLookAndFeel()), range >= 26.0f);
        EXPECT_EQ (showsLimit (g.getZoomMinusLookAndFeel()), range <= 2.0f);
    };

    // Every case runs twice, once with the value in the Default preset and once with that preset
    // deleted and the value in the state.
    for (const bool withDefaultPreset : { true, false })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + (withDefaultPreset ? " in the Default preset" : " in the state only"));
            // The window goes first because its graph still works on the processor that is
            // replaced next.
            window.reset();
            processor = std::make_unique<PluginProcessor>();
            if (withDefaultPreset)
            {
                ASSERT_TRUE (processor->setDefaultPresetValue (c.stored, ExtraKeys::iirRange, extraType));
                processor->setExtraValue ("-1", ExtraKeys::iirRange, extraType);   // the preset alone counts
            }
            else
            {
                ASSERT_TRUE (defaultPreset().deleteFile());
                processor->setExtraValue (c.stored, ExtraKeys::iirRange, extraType);
            }

            auto& w = open();
            check (c.opened);

            for (size_t i = 0; c.clicks[i] != 0; ++i)
            {
                // Cleared before each click, so each one has to raise the request by itself. That
                // includes a click at the limit, such as "+" at 26, which leaves the range as it
                // was.
                processor->hostNotifyRequested = false;
                w.click (c.clicks[i] == '+' ? w.graph.getZoomPlusButton() : w.graph.getZoomMinusButton());
                check (c.ranges[i]);
                EXPECT_TRUE (processor->hostNotifyRequested.load());
                // The new range has to be in the plugin state straight after the click, or a
                // project saved now would reopen with the old one.
                EXPECT_DOUBLE_EQ ((double) processor->getExtraValue (ExtraKeys::iirRange, extraType), c.ranges[i]);
                // In the other pass the Default preset was deleted, so there is no stored value to
                // compare.
                if (withDefaultPreset)
                {
                    EXPECT_DOUBLE_EQ (processor->getDefaultPresetValue (ExtraKeys::iirRange, extraType).toString().getDoubleValue(), c.ranges[i]);
                }
            }
            window.reset();
        }
    }
}

TEST_F (ResponseGraph, WithNoStoredRangeAnywhereItOpensWideAndStepsFromThere)
{
    // Without the preset, and with nothing set in the state, the graph has to fall back on its own
    // default.
    ASSERT_TRUE (defaultPreset().deleteFile());
    auto& w = open();
    EXPECT_FLOAT_EQ (w.graph.getTopDb(), 26.0f);
    EXPECT_DOUBLE_EQ ((double) processor->getExtraValue (ExtraKeys::iirRange, extraType), 26.0);   // written back

    for (float expected : { 24.0f, 22.0f, 20.0f })
    {
        // Three steps in a row show that each one starts from the range on screen and not from a
        // stored value read again.
        w.click (w.graph.getZoomMinusButton());
        EXPECT_FLOAT_EQ (w.graph.getTopDb(), expected);
    }
}

TEST_F (ResponseGraph, OpeningWritesNoFileAndAZoomStepReachesEveryPreset)
{
    // A fresh install: the Default preset holds settings but no range, and so does a user's preset.
    juce::MemoryBlock state;
    defaultPreset().loadFileAsData (state);
    const auto song = presetRoot().getChildFile ("Sub/Song.K580Preset");
    // The user's preset is a byte copy of the Default preset in a subfolder, so it lacks the entry
    // too and shows whether the update reaches nested folders.
    writeFile (song, state);
    ASSERT_EQ (entryOf (defaultPreset(), ExtraKeys::iirRange), "missing");
    // Taken before the window opens, as the reference for the two checks that follow opening and
    // closing.
    const auto before = snapshot();

    open();
    // Preset updates can still be pending when open() returns, so the comparison waits; without
    // that, a late write would go unnoticed.
    processor->waitForPresetPatches();
    EXPECT_EQ (snapshot(), before);
    window.reset();
    processor->waitForPresetPatches();
    EXPECT_EQ (snapshot(), before);

    auto& reopened = open();
    reopened.click (reopened.graph.getZoomMinusButton());
    // Checked without waiting: the click itself has to write the Default preset. The other presets
    // follow later, which is why the wait comes before the check of the song.
    EXPECT_EQ (entryOf (defaultPreset(), ExtraKeys::iirRange), "24.0");
    processor->waitForPresetPatches();
    EXPECT_EQ (entryOf (song, ExtraKeys::iirRange), "24.0");
}

TEST_F (ResponseGraph, StateRangeAfterALoadIsCheckedAndShowsItsLimit)
{
    auto& w = open();
    struct Case { juce::var stored; float range; };
    for (const auto& c : { Case { 10.0, 10.0f }, Case { 40.0, 26.0f }, Case { std::numeric_limits<double>::infinity(), 26.0f },
                           Case { 2.0, 2.0f }, Case { "-1", 26.0f } })
    {
        SCOPED_TRACE (c.stored.toString());
        processor->setExtraValue (c.stored, ExtraKeys::iirRange, extraType);
        // Reads the range from the state again in the open window, as is needed after a load,
        // without building a new graph.
        w.graph.applyStoredRange();
        // Values the graph cannot use, here 40, infinity and "-1", all fall back to 26 and so have
        // to show the upper limit picture too.
        EXPECT_FLOAT_EQ (w.graph.getTopDb(), c.range);
        EXPECT_EQ (showsLimit (w.graph.getZoomPlusLookAndFeel()), c.range >= 26.0f);
        EXPECT_EQ (showsLimit (w.graph.getZoomMinusLookAndFeel()), c.range <= 2.0f);
    }
}

TEST_F (ResponseGraph, InAndOutSwitchesAreStoredAndRestoredOnReopening)
{
    {
        auto& w = open();   // missing entries: both spectra shown
        EXPECT_TRUE (w.graph.getInButton().getToggleState());
        EXPECT_FALSE (w.graph.getSpectrum().isInputHidden());
        EXPECT_FALSE (w.graph.getSpectrum().isOutputHidden());

        processor->hostNotifyRequested = false;
        w.click (w.graph.getInButton());
        EXPECT_FALSE (w.graph.getInButton().getToggleState());
        EXPECT_TRUE (w.graph.getSpectrum().isInputHidden());
        EXPECT_FALSE (w.graph.getSpectrum().isOutputHidden());
        EXPECT_TRUE (processor->hostNotifyRequested.load());
        // In the stored form 1 means hidden and 2 means shown. An absent entry counts as shown as
        // well, as the first lines of this test check.
        EXPECT_EQ ((int) processor->getExtraValue (ExtraKeys::inputPlot, extraType), 1);
        EXPECT_EQ (processor->getDefaultPresetValue (ExtraKeys::inputPlot, extraType).toString(), "1");

        // Two clicks turn the output off and on again, so its entry is written as 2 and the
        // reopening below reads a stored value instead of the default for an absent one.
        w.click (w.graph.getOutButton());
        w.click (w.graph.getOutButton());
        EXPECT_EQ ((int) processor->getExtraValue (ExtraKeys::outputPlot, extraType), 2);
        EXPECT_EQ (processor->getDefaultPresetValue (ExtraKeys::outputPlot, extraType).toString(), "2");
    }

    // Reopened on the same state, and on a fresh instance restored from it.
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    // Round 0 reopens the panel on the same processor; round 1 builds a new processor from the
    // saved bytes.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        if (round == 1)
        {
            // The old window has to be gone before its processor is replaced.
            window.reset();
            processor = std::make_unique<PluginProcessor>();
            processor->setStateInformation (state.getData(), (int) state.getSize());
        }
        auto& w = open();
        EXPECT_FALSE (w.graph.getInButton().getToggleState());
        EXPECT_TRUE (w.graph.getSpectrum().isInputHidden());
        EXPECT_TRUE (w.graph.getOutButton().getToggleState());
        EXPECT_FALSE (w.graph.getSpectrum().isOutputHidden());
    }
}

TEST_F (ResponseGraph, OddSizesAndRatesPaintWithoutFault)
{
    // A rate other than the usual 44100, so the check after the tick proves that the graph took it
    // from the processor.
    processor->prepareToPlay (96000.0, 64);
    auto& w = open();
    w.tick (*processor);
    EXPECT_EQ (w.graph.getSampleRate(), 96000);   // followed from the processor

    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (30, 20), juce::Point<int> (1400, 900) })
    {
        SCOPED_TRACE (size.toString());
        w.setSize (size.x, size.y);
        w.tick (*processor);
        // A component without any area has no image to take, so the empty size is only resized and
        // ticked.
        if (size.x > 0)
            w.snapshot();
    }

    // Rates the axis cannot use are ignored; the curve stays on the last good one.
    for (const auto rate : { 0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
        w.graph.setSampleRate (rate);
    EXPECT_EQ (w.graph.getSampleRate(), 96000);

    // A level range that is empty or inverted is ignored as well.
    w.graph.setLevelRange (10.0f, 10.0f);
    w.graph.setLevelRange (10.0f, -10.0f);
    // Neither call may have changed anything, so the upper end is still the 26 dB the panel opened
    // with.
    EXPECT_FLOAT_EQ (w.graph.getTopDb(), 26.0f);
}

TEST_F (ResponseGraph, AfterEachChangeThePanelLooksLikeOneOpenedThatWay)
{
    // The face, grids and labels are drawn once and reused, the curve's stroke too: after a change
    // of range, rate or size, and at another pixel scale, the panel must show exactly what a panel
    // opened in those conditions shows.
    processor->prepareToPlay (48000.0, 256);
    setParameter (*processor, ControlIds::eq2Gain, 6.0f);
    auto& w = open();
    w.tick (*processor);
    // Painting once here fills the stored drawings. Without it nothing outdated would exist when
    // the changes come, and the comparison could not catch a drawing that was kept too long.
    w.snapshot();

    const auto differingPixels = [] (const juce::Image& a, const juce::Image& b)
    {
        // -1 stands for images of different size; it can never equal the expected 0, so the check
        // fails instead of comparing unrelated pixels.
        if (a.getBounds() != b.getBounds())
            return -1;
        auto count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return count;
    };

    struct Step { const char* name; std::function<void (GraphWindow&)> change; };
    const Step steps[] = {
        { "range 10 dB",  [] (GraphWindow& g) { g.graph.setLevelRange (-10.0f, 10.0f); } },
        { "rate 96 kHz",  [] (GraphWindow& g) { g.graph.setSampleRate (96000.0f); } },
        { "size 900x600", [] (GraphWindow& g) { g.setSize (900, 600); } },
    };

    // The changes add up on the long-lived window, so a new one has to go through the same list in
    // the same order: by the third step it gets range, rate and size.
    std::vector<const Step*> done;
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        step.change (w);
        done.push_back (&step);

        GraphWindow fresh (*processor, 720, 689);
        for (const auto* d : done)
            d->change (fresh);
        fresh.tick (*processor);
        // Both windows are ticked before the comparison, so both show the response of the same
        // processor settings.
        w.tick (*processor);

        // The scale changes from 1 to 2 and back again at the next step, so drawings stored for
        // one scale must not be stretched to serve the other.
        for (const auto scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (scale);
            EXPECT_EQ (differingPixels (w.createComponentSnapshot (w.getLocalBounds(), true, scale),
                                        fresh.createComponentSnapshot (fresh.getLocalBounds(), true, scale)), 0);
        }
    }
}
