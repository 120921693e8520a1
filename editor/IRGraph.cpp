/*
 * Draws a frequency response curve over live input and output spectra, with grids, two plot
 * switches and two zoom buttons. A timer fetches the magnitudes and, when they differ from the
 * last ones, has updateCurve map them to plot pixels and stroke them into an outline. Painting
 * goes in three layers: paint copies a cached background, the spectrum child draws itself, and
 * paintOverChildren adds the curve, frame and read-out. topDb and bottomDb scale the curve, the
 * left-hand grid and the read-out together, so a change of range must rebuild the curve and
 * repaint.
 */
#include "editor/IRGraph.h"

#include "editor/OnScreen.h"
#include "engine/PluginProcessor.h"

#include <cmath>
#include <cstdlib>

namespace
{
    const juce::Colour curveGreen { 0xff008000 };

    // A fraction is kept, since no number of decimals is passed: 1.5 gives "1.5".
    juce::String withoutDecimals (float value)  { return juce::String (value); }
}

IRGraph::IRGraph (PluginProcessor& p, ResponseProvider provider)
    : Graph ({}, 0, std::move (provider)), processor (&p), spectrum (p)
{
    startTimer (curveTimerId, 30);
    startTimer (repaintTimerId, 40);
    setOpaque (true);   // paint fills it: the plot's frequent repaints need nothing behind them

    addAndMakeVisible (spectrum);

    setUpPlotButton (inButton, "IN", inLookAndFeel, ExtraKeys::inputPlot, true);
    setUpPlotButton (outButton, "OUT", outLookAndFeel, ExtraKeys::outputPlot, false);

    zoomPlusButton.setButtonText ("Zoom +");
    setUpButton (zoomPlusButton, zoomPlusLookAndFeel);
    zoomMinusButton.setButtonText ("Zoom -");
    setUpButton (zoomMinusButton, zoomMinusLookAndFeel);

    // The range is global (the Default preset); an instance whose Default preset holds no usable
    // range falls back to its own saved state, and only then to the widest range, kept in the
    // state. Opening a window writes no file: the presets take the range when the user changes it.
    auto range = parseStoredRange (processor->getDefaultPresetValue (ExtraKeys::iirRange, extraType));
    if (! range.has_value())
        range = parseStoredRange (processor->getExtraValue (ExtraKeys::iirRange, extraType));
    if (! range.has_value())
    {
        range = maxRange;
        processor->setExtraValue ((double) maxRange, ExtraKeys::iirRange, extraType);
    }

    showLimitPictures (*range);
    // Set directly instead of through setLevelRange: the component has no size yet, and the first
    // resized() builds the curve.
    topDb = *range;
    bottomDb = -*range;
    repaint();
}

IRGraph::~IRGraph()
{
    stopTimer (curveTimerId);
    stopTimer (repaintTimerId);
    for (auto* button : { &inButton, &outButton, &zoomPlusButton, &zoomMinusButton })
    {
        // The look-and-feel objects belong to this class, and a button must not point to one that
        // has been destroyed, whatever order the members go in.
        button->removeListener (this);
        button->setLookAndFeel (nullptr);
    }
}

Graph::ResponseProvider IRGraph::responseProviderFor (PluginProcessor& p)
{
    // The provider keeps a reference to the processor, which must outlive it. The vector is
    // returned by value and is complete before the lock is released, so the caller can use it
    // unlocked. An empty vector means there is no measurement to draw.
    return [&p]
    {
        const juce::ScopedLock lock (p.responseLock);
        if (! p.irProcessor.isReady() || p.irProcessor.getMeasurementCount() == 0)
            return std::vector<double>();
        return p.irProcessor.getMagnitudes();
    };
}

std::optional<float> IRGraph::parseStoredRange (const juce::var& stored)
{
    double value = 0.0;

    if (stored.isInt() || stored.isInt64() || stored.isDouble())
    {
        value = (double) stored;
    }
    else if (stored.isString())
    {
        const auto text = stored.toString().trim();
        if (text.isEmpty())
            return std::nullopt;
        char* end = nullptr;
        // The whole text must be a number: "12" passes, while "12 dB" stops at the space and is
        // refused. strtod also accepts "inf" and "nan", which the finite check below turns away.
        value = std::strtod (text.toRawUTF8(), &end);
        if (end == nullptr || *end != 0)
            return std::nullopt;   // "InvalidTree" and any other text
    }
    else
    {
        return std::nullopt;
    }

    if (! std::isfinite (value) || value < (double) minRange)
        return std::nullopt;

    // Too small a value is refused above, but too large a one is kept and cut to largestRange.
    return (float) juce::jmin (value, (double) largestRange);
}

void IRGraph::setLevelRange (float newBottomDb, float newTopDb)
{
    // The curve and the grid divide by top minus bottom, so an empty or reversed range is ignored
    // and the previous one stays.
    if (! std::isfinite (newBottomDb) || ! std::isfinite (newTopDb) || ! (newTopDb > newBottomDb))
        return;

    bottomDb = newBottomDb;
    topDb = newTopDb;
    updateCurve();
    repaint();
}

void IRGraph::applyStoredRange()
{
    // Reads this instance's own state, not the Default preset the constructor tries first. An
    // unusable entry shows maxRange without writing it back.
    const auto range = parseStoredRange (processor->getExtraValue (ExtraKeys::iirRange, extraType)).value_or (maxRange);
    showLimitPictures (range);
    setLevelRange (-range, range);
}

void IRGraph::followSampleRate()
{
    const auto rate = processorSampleRate (*processor);
    // A rate of 0 or less leaves the axis as it was, and an unchanged whole rate spares a rebuild
    // of the curve.
    if (rate > 0.0 && (double) getSampleRate() != rate)
        setSampleRate ((float) rate);
}

//==============================================================================
void IRGraph::setUpButton (juce::Button& button, LAFs::ButtonLAF& buttonLook)
{
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&buttonLook);
    button.addListener (this);
    // addChildComponent leaves visibility alone, unlike addAndMakeVisible, so it is set here.
    button.setVisible (true);
    addChildComponent (button);
}

void IRGraph::setUpPlotButton (juce::ToggleButton& button, const juce::String& text, LAFs::ButtonLAF& buttonLook,
                               const char* key, bool isInput)
{
    button.setButtonText (text);
    setUpButton (button, buttonLook);

    // Stored 1 is off; 2, or the "-1" of a missing entry, is on.
    const auto shown = ((int) processor->getExtraValue (key, extraType) - 1) != 0;
    // The listener is already attached, so a notification here would run buttonClicked and write
    // the setting back to the state and the Default preset.
    button.setToggleState (shown, juce::dontSendNotification);
    if (isInput)
        spectrum.setInputHidden (! shown);
    else
        spectrum.setOutputHidden (! shown);
}

void IRGraph::layoutButton (float referenceX, float referenceWidth, juce::Button& button, LAFs::ButtonLAF& buttonLook)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // Horizontal references count half units of a 720-wide layout, vertical ones whole units of a
    // 689-high layout. A reference x of 1040 lands at 520 in a 720-pixel window and at 1040 in a
    // 1440-pixel one.
    button.setBounds ((int) (referenceX * 0.5f * w / 720.0f), (int) (30.0f * h / 689.0f),
                      (int) (referenceWidth * 0.5f * w / 720.0f), (int) (19.0f * h / 689.0f));
    buttonLook.setImageGeometry ((float) button.getWidth(), (float) button.getHeight(), 0, 0, 0, 0);
}

void IRGraph::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // The margins around the plot hold the labels and buttons. At 1000 x 500 the plot is 850 x 400
    // at (70, 50). It must be set before updateCurve, which scales the curve to it.
    plotArea = { (int) (0.07f * w), (int) (0.1f * h), (int) (0.85f * w), (int) (0.8f * h) };
    spectrum.setBounds (plotArea);

    updateCurve();

    layoutButton (1040.0f, 65.0f, inButton, inLookAndFeel);
    layoutButton (1125.0f, 65.0f, outButton, outLookAndFeel);
    layoutButton (200.0f, 126.0f, zoomPlusButton, zoomPlusLookAndFeel);
    layoutButton (350.0f, 126.0f, zoomMinusButton, zoomMinusLookAndFeel);
}

void IRGraph::timerCallback (int timerId)
{
    if (timerId == curveTimerId)
    {
        // Rebuilding the path costs a logarithm per bin: only a new measurement asks for it (size,
        // range and rate changes rebuild it where they happen).
        if (responseProvider && getWidth() != 0)
        {
            auto magnitudes = responseProvider();
            if (magnitudes != lastMagnitudes)
            {
                // rebuildCurve asks the provider again, so it may draw a newer measurement than
                // the one kept here; the next tick then sees a difference and rebuilds once more.
                // No repaint is needed, as the other timer redraws the plot.
                lastMagnitudes = std::move (magnitudes);
                updateCurve();
            }
        }
    }
    else if (timerId == repaintTimerId && isOnScreen (*this))
    {
        // The curve's stroke reaches just past the plot's edges; a held read-out follows the curve
        // in the strip above the plot as well.
        if (isPressed)
            repaint();
        else
            repaint (plotArea.expanded (2));
    }
}

//==============================================================================
void IRGraph::showLimitPictures (float range)
{
    // Zoom + adds to the range, so it is the button at its limit when the range is widest; Zoom -
    // is at its limit when the range is narrowest.
    if (range >= maxRange)
    {
        zoomPlusLookAndFeel.setLimitState (1);
        zoomMinusLookAndFeel.setLimitState (0);
    }
    else if (range <= minRange)
    {
        zoomPlusLookAndFeel.setLimitState (0);
        zoomMinusLookAndFeel.setLimitState (1);
    }
    else
    {
        zoomPlusLookAndFeel.setLimitState (0);
        zoomMinusLookAndFeel.setLimitState (0);
    }
}

void IRGraph::stepRange (float step)
{
    // From the range on screen: a missing or broken Default preset must not reset the step.
    const auto range = juce::jlimit (minRange, maxRange, topDb + step);

    showLimitPictures (range);
    setLevelRange (-range, range);

    // The range goes to the presets and to this instance's own state, since the constructor reads
    // the Default preset first while applyStoredRange reads the state. This also happens when the
    // step was clamped and the range did not change.
    processor->setValueInAllPresets ((double) range, ExtraKeys::iirRange, extraType, 0);
    processor->setExtraValue ((double) range, ExtraKeys::iirRange, extraType);
    processor->hostNotifyRequested = true;
    repaint();
}

void IRGraph::storePlotSwitch (juce::Button& button, const char* key, bool isInput)
{
    const auto shown = button.getToggleState();
    // Shown is written as 2 and hidden as 1, the coding that setUpPlotButton reads back, so both
    // places must change together.
    processor->setExtraValue ((int) shown + 1, key, extraType);
    processor->setDefaultPresetValue ((int) shown + 1, key, extraType);
    processor->hostNotifyRequested = true;

    if (isInput)
        spectrum.setInputHidden (! shown);
    else
        spectrum.setOutputHidden (! shown);
    repaint();
}

void IRGraph::buttonClicked (juce::Button* button)
{
    if (button == &zoomPlusButton)
        stepRange (2.0f);
    else if (button == &zoomMinusButton)
        stepRange (-2.0f);
    else if (button == &inButton)
        storePlotSwitch (inButton, ExtraKeys::inputPlot, true);
    else if (button == &outButton)
        storePlotSwitch (outButton, ExtraKeys::outputPlot, false);
    else
        repaint();
}

//==============================================================================
void IRGraph::updateCurve()
{
    rebuildCurve();

    // The curve holds straight segments only, so its outline is the same at every pixel scale:
    // stroking it once here spares each of the plot's repaints the work.
    curveOutline.clear();
    // The curve is already in pixels here, so the stroke is 2.5 wide in both directions. Stroking
    // before the scaling would stretch it with the plot.
    juce::PathStrokeType (2.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (curveOutline, curve);
}

void IRGraph::rebuildCurve()
{
    // Returning here keeps the previous curve, whereas the exit for a missing frequency axis
    // leaves just the anchor point, which paintOverChildren takes as no curve.
    if (! responseProvider || getWidth() == 0)
        return;

    const auto magnitudes = responseProvider();
    const auto n = magnitudes.size();

    curve.clear();
    curve.startNewSubPath (0.0f, 0.0f);   // anchors the curve's bounds at the plot's top-left corner

    const auto rate = (double) sampleRate;
    if (! (rate * 0.5 > (double) minFrequency))
        return;   // no frequency axis at this rate

    // A path stores three numbers for a line: a marker, x and y.
    curve.preallocateSpace (3 * (int) n);

    for (size_t i = 0; i < n; ++i)
    {
        auto m = magnitudes[i];
        // A bin that is not finite is drawn at 0 dB, so one bad value cannot spoil the path's
        // bounds.
        if (! std::isfinite (m))
            m = 1.0;

        // Bins are spread evenly below half the rate: with n = 4 at 48000 Hz they lie at 0, 6000,
        // 12000 and 18000 Hz. Those at or below minFrequency all land on x = 0.
        const auto f = (double) i * rate / (2.0 * (double) n);
        const auto x = Graph::logFrequencyPosition (f, minFrequency, rate);
        const auto db = m > 0.0 ? juce::jmax (-100.0, 20.0 * std::log10 (m)) : -100.0;
        // y runs downwards from 0 at topDb to 1 at bottomDb. With a range of -12 to 12, a level of
        // 6 dB gives 1 - 18 / 24 = 0.25. Levels outside the range stick to the plot's edge.
        const auto y = juce::jlimit (0.0, 1.0, 1.0 - (db - bottomDb) / ((double) topDb - bottomDb));

        // The first bin opens a sub-path of its own, so no line is drawn to it from the anchor.
        if (i == 0)
            curve.startNewSubPath ((float) x, (float) y);
        else
            curve.lineTo ((float) x, (float) y);
    }

    // From here on the curve is in component coordinates. In an 850 x 400 plot at (70, 50), the
    // point (0.5, 0.25) becomes (495, 150).
    curve.applyTransform (juce::AffineTransform::scale ((float) plotArea.getWidth(), (float) plotArea.getHeight())
                              .translated ((float) plotArea.getX(), (float) plotArea.getY()));
}

float IRGraph::yForLevel (float levelDb) const noexcept
{
    const auto pH = (float) plotArea.getHeight();
    // The same mapping as the curve's but without its clamp: a level outside the range gives a y
    // outside the plot.
    return (float) plotArea.getY() + pH - (levelDb - bottomDb) * pH / (topDb - bottomDb);
}

float IRGraph::xForFrequency (float frequency) const noexcept
{
    return (float) plotArea.getX()
         + (float) plotArea.getWidth() * (float) Graph::logFrequencyPosition (frequency, minFrequency, sampleRate);
}

// Appends to both arrays without clearing them, so callers pass empty ones. From b = 100 the minor
// lines are 200 to 900, less those beyond half the rate. The loop ends once b reaches a tenth of
// the rate.
void IRGraph::buildGridFrequencies (juce::Array<float>& minor, juce::Array<float>& decades) const
{
    const auto nyquist = sampleRate * 0.5f;
    auto b = minFrequency;
    decades.add (b);

    do
    {
        for (int k = 2; k <= 9; ++k)
            if (b * (float) k <= nyquist)
                minor.add (b * (float) k);
        b *= 10.0f;
        // A decade beyond the axis would stand outside the plot, over the spectrum scale.
        if (b <= nyquist)
            decades.add (b);
    }
    while (b < sampleRate * 0.1f);
}

juce::Array<float> IRGraph::getDecadeFrequencies() const
{
    juce::Array<float> minor, decades;
    buildGridFrequencies (minor, decades);
    return decades;
}

juce::Array<float> IRGraph::getMinorFrequencies() const
{
    juce::Array<float> minor, decades;
    buildGridFrequencies (minor, decades);
    return minor;
}

// Draws relative to the plot's corner, so the caller must have moved the origin there;
// xForFrequency, in contrast, adds the plot's x itself.
void IRGraph::drawFrequencyGrid (juce::Graphics& g)
{
    const auto pW = (float) plotArea.getWidth();
    const auto pH = (float) plotArea.getHeight();

    juce::Array<float> minor, decades;
    buildGridFrequencies (minor, decades);

    g.setColour (juce::Colours::white.withAlpha (0.5f));

    auto xOf = [&] (float f) { return pW * (float) Graph::logFrequencyPosition (f, minFrequency, sampleRate); };

    for (auto f : minor)
        g.drawLine (xOf (f), 0.0f, xOf (f), pH, 0.5f);

    for (auto f : decades)
    {
        const auto x = xOf (f);
        g.drawLine (x, 0.0f, x, pH, 1.0f);
        // 200 becomes "200Hz" and 2000 becomes "2kHz".
        const auto label = f < 1000.0f ? withoutDecimals (f) + "Hz" : withoutDecimals (f / 1000.0f) + "kHz";
        g.drawText (label, juce::Rectangle<int> ((int) (x - 0.05f * pW), (int) (1.02f * pH), (int) (0.1f * pW), (int) (0.05f * pW)),
                    juce::Justification::centred, true);
    }
}

void IRGraph::drawLevelGrid (juce::Graphics& g)
{
    const auto pW = (float) plotArea.getWidth();
    const auto pH = (float) plotArea.getHeight();
    const auto plotX = (float) plotArea.getX();

    g.setColour (curveGreen.withBrightness (0.8f).withAlpha (0.9f));
    g.drawText ("dB", juce::Rectangle<int> ((int) (-0.06f * pW), (int) (-0.06f * pW), (int) (0.06f * pW), (int) (0.04f * pW)),
                juce::Justification::centred, true);

    // The left-hand scale belongs to the curve and follows the zoom: a range of 12 dB labels -12,
    // -6, 0, 6 and 12.
    for (auto v : { bottomDb, bottomDb / 2.0f, 0.0f, topDb / 2.0f, topDb })
    {
        const auto y = pH - (v - bottomDb) * pH / (topDb - bottomDb);
        g.drawLine (0.0f, y, pW, y, 1.0f);
        g.drawText (withoutDecimals (v),
                    juce::Rectangle<int> ((int) (plotX - 0.2f * pW), (int) (y - 0.063f * pH), (int) (0.1f * pW), plotArea.getY()),
                    juce::Justification::centredRight, true);
    }

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x80));
    g.drawText ("dB", juce::Rectangle<int> ((int) (1.01f * pW), (int) (-0.06f * pW), (int) (0.06f * pW), (int) (0.04f * pW)),
                juce::Justification::centred, true);

    const auto fontHeight = g.getCurrentFont().getHeight();
    // The right-hand scale belongs to the spectra. It is placed by the analyser's own mapping, in
    // which topDb and bottomDb play no part, so zooming does not move these lines.
    for (auto v : { 0.0f, -6.0f, -12.0f, -18.0f, -24.0f, -30.0f, -40.0f, -50.0f, -60.0f, -70.0f, -90.0f })
    {
        const auto y = SpectAnalyserEngine::yForLevel (v, pH);
        g.drawLine (0.0f, y, pW, y, 1.0f);
        g.drawText (withoutDecimals (v),
                    juce::Rectangle<int> ((int) (1.01f * pW), (int) (y - 0.55f * fontHeight), (int) (0.06f * pW), (int) (0.04f * pW)),
                    juce::Justification::centred, true);
    }
}

juce::String IRGraph::getReadoutText (float xNorm, float yNorm)
{
    const auto low = std::log10 (minFrequency);
    const auto high = std::log10 (sampleRate * 0.5f);
    // Inverts the logarithmic axis: xNorm 0 gives minFrequency and 1 gives half the rate. Since
    // the marker sits on the clamped curve, a level beyond the range reads as the range's end.
    const auto frequency = std::pow (10.0f, low + (high - low) * xNorm);
    const auto level = topDb + (bottomDb - topDb) * yNorm;
    return "Freq: " + juce::String (frequency, 1) + "Hz | " + "Amp: " + juce::String (level, 1) + "dB";
}

//==============================================================================
void IRGraph::paint (juce::Graphics& g)
{
    // The plot is repainted 25 times a second, but what lies behind the spectra changes only with
    // the size, the level range and the rate: laying out its labels was most of a paint. It is drawn
    // once, at the screen's pixel scale, into an image that each paint copies.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Whatever paintBackground depends on must be part of this key, or the cached image stays on
    // screen after that value has changed.
    const BackgroundKey key { getWidth(), getHeight(), topDb, bottomDb, sampleRate, scale };

    if (background.isNull() || ! (key == backgroundKey))
    {
        // Dropped first, so that an early return below leaves no image and the next paint tries
        // again.
        background = {};
        if (! (std::isfinite (scale) && scale > 0.0f))
            return;
        const auto w = juce::roundToInt ((float) getWidth() * scale);
        const auto h = juce::roundToInt ((float) getHeight() * scale);
        if (w <= 0 || h <= 0)
            return;

        // The pixels start uncleared, which works because paintBackground begins by filling the
        // whole area.
        background = juce::Image (juce::Image::RGB, w, h, false);
        juce::Graphics imageGraphics (background);
        imageGraphics.addTransform (juce::AffineTransform::scale (scale));
        paintBackground (imageGraphics);
        backgroundKey = key;
    }

    // The image holds device pixels: 800 units at a scale of 1.5 make 1200 pixels, drawn back at 1
    // / 1.5 to cover 800 units again.
    if (juce::approximatelyEqual (scale, 1.0f))
        g.drawImageAt (background, 0, 0);
    else
        g.drawImageTransformed (background, juce::AffineTransform::scale (1.0f / scale));
}

void IRGraph::paintBackground (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828).darker (0.4f));

    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRoundedRectangle (plotArea.toFloat(), 5.0f);

    // Both grids inherit this font, and drawLevelGrid measures it to place its right-hand labels.
    g.setFont (juce::Font (0.03f * (float) plotArea.getWidth()));

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x80));
    g.drawText ("/", juce::Rectangle<int> (inButton.getRight(), inButton.getY(), inButton.getWidth() / 3, inButton.getHeight()),
                juce::Justification::centred, true);

    {
        // Moves the origin for the two grids only; the saved state puts it back at the end of the
        // block.
        const juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (plotArea.getPosition());
        drawFrequencyGrid (g);
        drawLevelGrid (g);
    }
    g.setOpacity (1.0f);
}

void IRGraph::paintOverChildren (juce::Graphics& g)
{
    // The curve, the frame and the read-out lie over the translucent spectra, so the equaliser's
    // response stays readable however loud the signal is.
    g.setColour (curveGreen.withBrightness (1.0f));
    g.fillPath (curveOutline);

    g.setColour (juce::Colour (0xff555555));
    g.drawRoundedRectangle (plotArea.toFloat(), 5.0f, 1.0f);

    // A curve without bins holds just the anchor point and has no width, which brings up the
    // waiting text below.
    const auto hasCurve = curve.getBounds().getWidth() > 0.0f;

    if (isPressed && hasCurve)
    {
        juce::Point<float> point;
        // The marker snaps to the curve's point nearest to the mouse, so the read-out gives the
        // response there and not the level under the pointer. The point is in component pixels and
        // is turned back into 0..1 of the plot before it is formatted.
        curve.getNearestPoint (pressPosition.toFloat(), point, {}, 0.6f);
        g.setColour (markerColour);
        g.fillEllipse (point.x - 4.0f, point.y - 4.0f, 8.0f, 8.0f);
        g.setColour (juce::Colours::black);   // the dot shares its colour with the output spectrum
        g.drawEllipse (point.x - 4.5f, point.y - 4.5f, 9.0f, 9.0f, 1.0f);

        const auto text = getReadoutText ((point.x - (float) plotArea.getX()) / (float) plotArea.getWidth(),
                                          (point.y - (float) plotArea.getY()) / (float) plotArea.getHeight());
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (14.0f));
        g.drawText (text, juce::Rectangle<float> ((float) getWidth() / 4.0f, 0.0f, (float) getWidth() / 2.0f, (float) getHeight() / 10.0f).toNearestInt(),
                    juce::Justification::centred, true);
    }

    if (! hasCurve)
    {
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (0.03f * (float) plotArea.getWidth()));
        g.drawText ("Waiting for input signal...", getLocalBounds(), juce::Justification::centred, true);
    }
}
