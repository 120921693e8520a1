// The panel's widgets on their own: the hit shapes of MSlider (circle, label rectangle and the
// three curved channels), its own interval, the toggle button's hit area, and the level readouts'
// ballistics with their timers driven by hand.

#include "editor/IOMeter.h"
#include "editor/MSlider.h"
#include "editor/MToggleButton.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    struct Probe { float x, y; bool inside; const char* why; };

    void expectProbes (juce::Component& c, std::initializer_list<Probe> probes)
    {
        for (const auto& p : probes)
        {
            SCOPED_TRACE (juce::String (p.why) + " at " + juce::String (p.x) + ", " + juce::String (p.y));
            EXPECT_EQ (c.hitTest ((int) p.x, (int) p.y), p.inside);
        }
    }

    // A point of the cubic Bezier through fractions of the control's size, evaluated here.
    juce::Point<float> bezier (std::array<float, 8> c, float w, float h, float t)
    {
        const float u = 1.0f - t;
        const float b0 = u * u * u, b1 = 3.0f * u * u * t, b2 = 3.0f * u * t * t, b3 = t * t * t;
        return { w * (b0 * c[0] + b1 * c[2] + b2 * c[4] + b3 * c[6]), h * (b0 * c[1] + b1 * c[3] + b2 * c[5] + b3 * c[7]) };
    }
}

TEST (MSlider, CircleModeHitsTheCircleAndTheLabelRectangle)
{
    // A small knob of the panel: 100 x 125, centre factors (1.0, 0.816), radius factor 0.8, label
    // (0.05, 0.72, 0.9, 0.3): circle centre (50, 51), radius min (62, 50) x 0.8 = 40; label
    // rectangle (5, 90, 90, 37.5).
    MSlider s ("knob");
    s.setSize (100, 125);
    s.hitMode = MSlider::circleOrLabel;
    s.circleCentreX = 1.0f;
    s.circleCentreY = 0.816f;
    s.radiusFactor = 0.8f;
    s.labelArea = { 0.05f, 0.72f, 0.9f, 0.3f };

    expectProbes (s, {
        { 50, 51, true, "centre" },
        { 90, 51, true, "on the radius (centre y 51.0 = 125 x 0.5 x 0.816)" },
        { 91, 51, false, "just outside the radius" },
        { 50, 11, true, "top of the circle, 40 above the centre" },
        { 50, 10, false, "above the circle" },
        { 50, 92, true, "below the circle, in the label rectangle" },
        { 5, 90, true, "label's top-left corner (inclusive)" },
        { 4, 100, false, "left of the label" },
        { 95, 100, false, "label's right edge (exclusive)" },
        { 2, 2, false, "corner" },
    });
}

TEST (MSlider, WholeBoundsModeTakesEveryPoint)
{
    MSlider s ("strip");
    s.setSize (60, 21);
    expectProbes (s, { { 0, 0, true, "corner" }, { 59, 20, true, "far corner" }, { 30, 10, true, "middle" } });
}

TEST (MSlider, CurveModeHitsTheChannelTwentyPixelsWideAndTheLabel)
{
    struct Curve { int variant; int w, h; std::array<float, 8> points; juce::Rectangle<float> label; bool vertical; };
    const Curve curves[] = {
        { 0, 119, 194, { 0.8f, 0.05f, 0.3f, 0.2f, 0.3f, 0.6f, 0.7f, 0.85f }, { 0.1f, 0.8f, 0.8f, 0.2f }, true },     // low pass
        { 1, 124, 236, { 0.2f, 0.05f, 0.7f, 0.2f, 0.7f, 0.6f, 0.3f, 0.85f }, { 0.1f, 0.8f, 0.8f, 0.2f }, true },     // band gain
        { 2, 214, 135, { 0.1f, 0.15f, 0.3f, 0.55f, 0.7f, 0.55f, 0.93f, 0.2f }, { 0.25f, 0.6f, 0.5f, 0.3f }, false }, // Tremor
    };

    for (const auto& c : curves)
    {
        SCOPED_TRACE ("variant " + juce::String (c.variant));
        MSlider s ("slot");
        s.setSize (c.w, c.h);
        s.hitMode = MSlider::curveOrLabel;
        s.curveVariant = c.variant;
        s.labelArea = c.label;

        const auto w = (float) c.w, h = (float) c.h;
        // Across the channel at its middle: 7 pixels off stays within the 10 of each side, 15 is out.
        const auto mid = bezier (c.points, w, h, 0.5f);
        const juce::Point<float> across = c.vertical ? juce::Point<float> (1, 0) : juce::Point<float> (0, 1);
        for (float t : { 0.1f, 0.3f, 0.5f, 0.7f, 0.9f })
        {
            const auto p = bezier (c.points, w, h, t);
            expectProbes (s, { { std::round (p.x), std::round (p.y), true, "on the curve" } });
        }
        expectProbes (s, {
            { std::round (mid.x + 7.0f * across.x), std::round (mid.y + 7.0f * across.y), true, "7 px beside the middle" },
            { std::round (mid.x - 7.0f * across.x), std::round (mid.y - 7.0f * across.y), true, "7 px the other side" },
            { std::round (mid.x + 15.0f * across.x), std::round (mid.y + 15.0f * across.y), false, "15 px beside the middle" },
            { std::round (mid.x - 15.0f * across.x), std::round (mid.y - 15.0f * across.y), false, "15 px the other side" },
            { w * (c.label.getX() + 0.5f * c.label.getWidth()), h * (c.label.getY() + 0.5f * c.label.getHeight()), true, "label centre" },
            { 1, 1, false, "top-left corner" },
        });
    }
}

TEST (MSlider, OwnIntervalReplacesTheAttachedIntervalAtTheNextDrag)
{
    MSlider gain ("gain");
    gain.setRange (-12.0, 12.0, 0.01);   // what an attachment sets
    gain.ownInterval = 0.5f;
    EXPECT_DOUBLE_EQ (gain.getInterval(), 0.01);

    gain.snapValue (3.3, juce::Slider::absoluteDrag);
    EXPECT_DOUBLE_EQ (gain.getInterval(), 0.5);
    EXPECT_DOUBLE_EQ (gain.getMinimum(), -12.0);
    EXPECT_DOUBLE_EQ (gain.getMaximum(), 12.0);
    gain.setValue (3.3);
    EXPECT_DOUBLE_EQ (gain.getValue(), 3.5);

    MSlider plain ("plain");
    plain.setRange (0.0, 1.0, 0.01);
    plain.snapValue (0.5, juce::Slider::absoluteDrag);
    EXPECT_DOUBLE_EQ (plain.getInterval(), 0.01);   // -1: none of its own
}

TEST (MToggleButton, TakesClicksOnlyInsideItsHitArea)
{
    // A band switch at the design size: 60 x 27, hit area x 0.1, y 0.2, width 0.7, height 0.6,
    // so x from 6 to below 48 and y from 5.4 to below 21.6.
    MToggleButton b ("vx_k580_eq4act_btn");
    b.setSize (60, 27);
    EXPECT_EQ (b.getName(), "vx_k580_eq4act_btn");
    expectProbes (b, { { 10, 10, true, "whole bounds by default" }, { 0, 0, true, "corner by default" } });

    b.hitArea = { 0.1f, 0.2f, 0.7f, 0.6f };
    expectProbes (b, {
        { 6, 6, true, "top-left of the area" }, { 5, 10, false, "left of it" }, { 10, 5, false, "above it" },
        { 47, 21, true, "bottom-right inside" }, { 48, 10, false, "right edge (exclusive)" }, { 10, 22, false, "below it" },
    });
}

//==============================================================================
namespace
{
    struct MeterHarness
    {
        float inRms = -100.0f, inPeak = -100.0f, outRms = -100.0f, outPeak = -100.0f;
        IOMeter meter { [this] { return inRms; }, [this] { return inPeak; },
                        [this] { return outRms; }, [this] { return outPeak; } };

        void tick() { meter.timerCallback (IOMeter::pollTimer); }
        void holdsRunOut() { meter.timerCallback (IOMeter::inputHoldTimer); meter.timerCallback (IOMeter::outputHoldTimer); }
    };
}

TEST (IOMeter, PeakModeShowsClampedPeaksAndTurnsRedAtZeroDecibels)
{
    MeterHarness h;
    EXPECT_TRUE (h.meter.isTimerRunning (IOMeter::pollTimer));
    EXPECT_EQ (h.meter.getTimerInterval (IOMeter::pollTimer), 50);

    struct Case { float inPeak, outPeak, shownIn, shownOut; bool redIn, redOut; };
    const Case cases[] = {
        { -100.0f, -100.0f, -60.0f, -60.0f, false, false },   // silence reads -60.0
        { -0.01f, 0.0f, -0.01f, 0.0f, false, true },          // exactly 0 dB is red
        { 3.0f, 30.0f, 3.0f, 12.0f, true, true },             // clamped at +12
    };
    for (const auto& c : cases)
    {
        h.inPeak = c.inPeak;
        h.outPeak = c.outPeak;
        h.tick();
        EXPECT_FLOAT_EQ (h.meter.getShownInput(), c.shownIn);
        EXPECT_FLOAT_EQ (h.meter.getShownOutput(), c.shownOut);
        EXPECT_EQ (h.meter.isInputRed(), c.redIn);
        EXPECT_EQ (h.meter.isOutputRed(), c.redOut);
    }
}

TEST (IOMeter, RmsRisesAtOnceHoldsOneSecondThenFallsLinearlyIn550ms)
{
    MeterHarness h;
    h.meter.rmsMode = true;
    EXPECT_FLOAT_EQ (h.meter.getShownInput(), -60.0f);

    h.inRms = -10.0f;   // shown with 3 dB added
    h.tick();
    EXPECT_FLOAT_EQ (h.meter.getShownInput(), -7.0f);
    EXPECT_TRUE (h.meter.isTimerRunning (IOMeter::inputHoldTimer));
    EXPECT_EQ (h.meter.getTimerInterval (IOMeter::inputHoldTimer), 1000);

    // A lower reading waits for the hold.
    h.inRms = -40.0f;
    for (int i = 0; i < 5; ++i)
        h.tick();
    EXPECT_FLOAT_EQ (h.meter.getShownInput(), -7.0f);

    // After it, 20 of 220 steps per 50 ms tick: from -7 to -37 in 11 ticks.
    h.meter.timerCallback (IOMeter::inputHoldTimer);
    EXPECT_FALSE (h.meter.isTimerRunning (IOMeter::inputHoldTimer));
    for (int i = 1; i <= 11; ++i)
    {
        h.tick();
        EXPECT_NEAR (h.meter.getShownInput(), -7.0f - 30.0f * (float) i / 11.0f, 1.0e-3f) << "tick " << i;
    }
    h.tick();
    EXPECT_FLOAT_EQ (h.meter.getShownInput(), -37.0f);

    // A rise during the fall shows at once and holds again; the output side is its own.
    h.inRms = -20.0f;
    h.tick();
    EXPECT_FLOAT_EQ (h.meter.getShownInput(), -17.0f);
    EXPECT_TRUE (h.meter.isTimerRunning (IOMeter::inputHoldTimer));
    EXPECT_FLOAT_EQ (h.meter.getShownOutput(), -60.0f);

    // RMS readings clamp too: +3 dB above a loud reading stops at +12.
    h.inRms = 20.0f;
    h.tick();
    EXPECT_FLOAT_EQ (h.meter.getShownInput(), 12.0f);
}

TEST (IOMeter, ReadoutsAreDrawnWithTheirValues)
{
    MeterHarness h;
    h.meter.setSize (85, 24);
    h.inPeak = -3.14f;
    h.outPeak = 1.0f;
    h.tick();
    juce::Image image (juce::Image::ARGB, 85, 24, true);
    juce::Graphics g (image);
    h.meter.paintEntireComponent (g, false);

    // Red shows only in the right half (the output's readout).
    bool redRight = false, redLeft = false;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 85; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const bool red = c.getAlpha() > 0 && c.getRed() > 150 && c.getGreen() < 60;
            (x < 42 ? redLeft : redRight) |= red;
        }
    EXPECT_TRUE (redRight);
    EXPECT_FALSE (redLeft);
}
