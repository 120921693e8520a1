// The panel: painted and lightly textured metal, section plates, screws, printed legends and every
// control's scale placed on the controls' own grid; plus the four red dial glows drawn over it.

#include "Jobs.h"
#include "Strips.h"

namespace
{
    using juce::Colour;
    using juce::Point;
    using juce::Rectangle;
    namespace c = art::colours;
    namespace pn = geometry::panel;

    // The same pixel grid as geometry::panel, so box coordinates can be used for drawing without
    // scaling.
    constexpr int panelWidth = 744, panelHeight = 1378;

    // Blends the hash values of the two neighbouring whole numbers with a smoothstep weight, so
    // the noise has no creases along x; rows are not blended. For x = 2.25 the weight is 0.156,
    // mostly the value at 2. Using floor keeps the fraction within 0 to 1 for negative x as well.
    float valueNoise (float x, int row, unsigned seed)
    {
        const int x0 = (int) std::floor (x);
        const float f = x - (float) x0, s = f * f * (3.0f - 2.0f * f);
        return art::hashNoise (x0, row, seed) * (1.0f - s) + art::hashNoise (x0 + 1, row, seed) * s;
    }

    juce::Image paintTexture (int w, int h)
    {
        auto image = art::makeImage (w, h);
        juce::Image::BitmapData bits (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < h; ++y)
        {
            // One value for the whole row, which shows as a faint horizontal streak in the metal.
            const float row = art::hashNoise (0, y, 3u) - 0.5f;
            for (int x = 0; x < w; ++x)
            {
                // Falls from 1 at the top left to about 0.45 at the panel's bottom right. x is
                // divided by panelWidth, not by `w`, so a wider image has the same first 744
                // columns as the panel itself.
                const float light = 1.0f - 0.55f * ((float) x / (float) panelWidth * 0.35f + (float) y / (float) h * 0.65f);
                // Three grains are added: the row streak, soft patches 37 px long and three rows
                // high (y / 3 is an integer division), and noise for each pixel.
                const float grain = 0.018f * row + 0.022f * (valueNoise ((float) x / 37.0f, y / 3, 5u) - 0.5f)
                                  + 0.016f * (art::hashNoise (x, y, 7u) - 0.5f);
                const auto colour = c::panel.withMultipliedBrightness (0.86f + 0.22f * light + grain);
                bits.setPixelColour (x, y, colour);
            }
        }
        return image;
    }

    // ---------------------------------------------------------------- printed scales
    struct Mark { float proportion; juce::String label; };

    // Gives 800 as "800", 12000 as "12K" and 3500 as "3.5K"; the 0.01 tolerance keeps rounding
    // errors from turning a whole number into "12.0K".
    juce::String frequencyText (float hz)
    {
        if (hz >= 1000.0f)
        {
            const float k = hz / 1000.0f;
            return (std::abs (k - std::round (k)) < 0.01f ? juce::String ((int) std::round (k)) : juce::String (k, 1)) + "K";
        }
        return juce::String ((int) std::round (hz));
    }

    // Position of a value on a 0 to 1 scale, by the same power formula as juce::NormalisableRange.
    // A skew below 1 gives the low end more room: 250 on 70 to 1000 with skew 0.5 lands at 0.44
    // instead of 0.19. Values outside the range are clamped, and `lo` and `hi` must differ.
    float skewed (float v, float lo, float hi, float skew) { return std::pow (juce::jlimit (0.0f, 1.0f, (v - lo) / (hi - lo)), skew); }

    // Skews outwards from the middle, so both halves mirror each other and the midpoint stays at
    // 0.5. On -12 to 12 with skew 0.6, +6 lands at 0.83 and -6 at 0.17. Nothing is clamped here.
    float symmetricSkewed (float v, float lo, float hi, float skew)
    {
        const float d = 2.0f * (v - lo) / (hi - lo) - 1.0f;
        return 0.5f * (1.0f + std::pow (std::abs (d), skew) * (d < 0.0f ? -1.0f : 1.0f));
    }

    // Places labels in order, dropping one that would touch the last one kept; the last label of
    // the scale always stays.
    template <typename BoxOf>
    std::vector<bool> chooseLabels (const std::vector<Mark>& marks, BoxOf boxOf)
    {
        // Runs parallel to `marks`, so callers test the flag with the same index they draw with.
        std::vector<bool> keep (marks.size(), false);
        std::vector<Rectangle<float>> boxes;
        for (auto& m : marks) boxes.push_back (boxOf (m));
        int last = -1;
        for (int i = 0; i < (int) marks.size(); ++i)
        {
            // An unlabelled mark is only a tick: it takes no space and does not become the label
            // that later ones are compared with.
            if (marks[(size_t) i].label.isEmpty()) continue;
            // Compares only with the last label kept, so marks must arrive in the order they run
            // along the scale. Growing one box by 2 px demands a small gap, not just no overlap.
            if (last >= 0 && boxes[(size_t) i].expanded (2.0f).intersects (boxes[(size_t) last]))
            {
                if (i != (int) marks.size() - 1) continue;
                // The final mark wins a clash by withdrawing the label kept just before it. This
                // works only if the final mark has a label, since unlabelled ones are skipped
                // above.
                keep[(size_t) last] = false;
            }
            keep[(size_t) i] = true;
            last = i;
        }
        return keep;
    }

    struct Dial
    {
        Point<float> centre;
        float radius;          // skirt radius: the scale starts just outside
    };

    // Finds the knob's centre the way the editor places its frame, lift included: mainOut with
    // style 13 gives x = 117 and y = 574 + 0.8 * 62.5 = 624. The shape is in frame pixels and is
    // added unscaled, so the frame must be as wide as its box.
    Dial dialOf (const geometry::Box& box, int style)
    {
        const auto& k = strips::knob (style);
        const auto origin = geometry::frameOrigin (box, style, k.frameWidth, k.frameHeight);
        const auto shape = geometry::knobShape (k.frameWidth, k.frameHeight);
        return { origin + Point<float> (shape.cx, shape.cy), shape.skirt };
    }

    void printDialScale (juce::Graphics& g, const Dial& d, const std::vector<Mark>& marks, Colour ink, float fontSize,
                         bool arc = true, const std::vector<float>& minorTicks = {})
    {
        // Ticks run from 3 px outside the skirt to 14% of the radius outside it, but never less
        // than 6 px. A radius of 50 gives 53 to 57.
        const float r0 = d.radius + 3.0f, r1 = d.radius + juce::jmax (6.0f, d.radius * 0.14f);
        g.setColour (ink);
        if (arc)
        {
            juce::Path a;
            // addCentredArc also measures clockwise from straight up, so knobAngle's results can
            // be passed unchanged.
            a.addCentredArc (d.centre.x, d.centre.y, r0, r0, 0.0f, geometry::knobAngle (0.0f), geometry::knobAngle (1.0f), true);
            g.strokePath (a, juce::PathStrokeType (1.1f));
        }
        for (auto p : minorTicks)
        {
            const float a = geometry::knobAngle (p);
            g.drawLine (juce::Line<float> (geometry::onDial (d.centre, r0, a), geometry::onDial (d.centre, r0 + (r1 - r0) * 0.55f, a)), 1.1f);
        }
        // Each mark gets its tick, even if its label is dropped further down.
        for (auto& m : marks)
        {
            const float a = geometry::knobAngle (m.proportion);
            g.drawLine (juce::Line<float> (geometry::onDial (d.centre, r0, a), geometry::onDial (d.centre, r1, a)), 1.6f);
        }
        const auto font = art::legendFont (fontSize);
        auto boxOf = [&] (const Mark& m)
        {
            const float a = geometry::knobAngle (m.proportion);
            const float tw = font.getStringWidthFloat (m.label), th = fontSize * 0.72f;
            // Pushes the label's centre out by half the text's extent in the tick's direction, so
            // the gap looks even all round: mostly half the height at the top of the dial, half
            // the width at the sides.
            const float rl = r1 + 3.0f + 0.5f * tw * std::abs (std::sin (a)) + 0.5f * th * std::abs (std::cos (a));
            return Rectangle<float> (tw, th).withCentre (geometry::onDial (d.centre, rl, a));
        };
        const auto keep = chooseLabels (marks, boxOf);
        g.setFont (font);
        // Draws into a box larger than the one used for the overlap test, so the glyphs are not
        // cut off while labels can still stand close together.
        for (size_t i = 0; i < marks.size(); ++i)
            if (keep[i])
                g.drawText (marks[i].label, boxOf (marks[i]).expanded (3.0f, fontSize * 0.3f), juce::Justification::centred, false);
    }

    // The range and skew must equal those of the live control, or the pointer will not meet the
    // printed figures.
    std::vector<Mark> frequencyMarks (std::initializer_list<float> steps, float lo, float hi, float skew)
    {
        std::vector<Mark> marks;
        for (auto f : steps)
            marks.push_back ({ skewed (f, lo, hi, skew), frequencyText (f) });
        return marks;
    }

    struct BandDial { geometry::Box box; int style; std::vector<Mark> marks; };

    // The one source for both the printed band scales and their red glows. The order matters:
    // addPanelJobs picks an entry by index to make xOVER1 to xOVER4. A range may go past its last
    // label, as with 400 on 20 to 420, which sits at 0.98 and not at the end.
    std::vector<BandDial> bandDials()
    {
        return {
            { pn::hbFreq, 4, frequencyMarks ({ 2500, 4000, 5000, 6000, 7000, 9000, 12000, 15000, 18000 }, 2500, 18500, 0.7f) },
            { pn::hmbFreq, 3, frequencyMarks ({ 800, 1000, 1500, 2000, 2500, 3000, 5000, 8000, 9500, 11500 }, 800, 11500, 0.65f) },
            { pn::lmbFreq, 2, frequencyMarks ({ 70, 80, 90, 125, 150, 180, 200, 240, 250, 290, 400, 500, 700, 1000 }, 70, 1000, 0.5f) },
            { pn::lbFreq, 1, frequencyMarks ({ 20, 30, 40, 50, 60, 70, 80, 100, 120, 150, 180, 200, 300, 400 }, 20, 420, 0.4f) },
        };
    }

    // Shared by paintBackground and paintOverlay, so the glowing figures fall exactly on the
    // printed ones.
    void printBandDial (juce::Graphics& g, const BandDial& b, Colour ink)
    {
        printDialScale (g, dialOf (b.box, b.style), b.marks, ink, 13.5f);
    }

    // Scale beside a slot: ticks and labels at the screw head's positions, on one side of the channel.
    // Along the normal by default; `level` keeps each tick and label at the head's own height, which
    // reads truly beside a slot bowing away from its scale (normals there fan in and would squeeze
    // the scale towards its middle).
    void printSlotScale (juce::Graphics& g, const geometry::Box& box, int style, float side,
                         const std::vector<Mark>& marks, Colour ink, float fontSize = 13.0f, bool level = false)
    {
        const auto& s = strips::slot (style);
        const auto shape = s.shape();
        // The curve is in frame pixels, so the frame's own offset inside the control is added to
        // the box's top.
        const Point<float> origin ((float) box.x, (float) box.y + s.frameTop);
        const auto font = art::legendFont (fontSize);
        // Direction away from the channel, and how far a point must go along it to stand
        // `distance` clear of the channel.
        auto away = [&] (float at) -> std::pair<Point<float>, float>
        {
            // `side` is +1 or -1 and flips the normal to choose which side of the channel carries
            // the scale.
            const auto n = shape.curve.normalAt (at) * side;
            if (! level)
                return { n, 1.0f };
            // Going sideways instead of along the normal needs a longer step to stand equally
            // clear: with n.x = 0.8 the factor is 1.25, so 13 px becomes 16.25. The 0.5 floor
            // limits the factor to 2 where the channel runs nearly flat.
            return { Point<float> (n.x < 0.0f ? -1.0f : 1.0f, 0.0f), 1.0f / juce::jmax (0.5f, std::abs (n.x)) };
        };
        auto place = [&] (const Mark& m, float distance)
        {
            // slotPosition applies the end margins and the slot's direction. With the default
            // margins and the minimum at the curve's end, proportion 0 gives 0.965 and proportion
            // 1 gives 0.035.
            const float at = geometry::slotPosition (shape, m.proportion);
            const auto [dir, stretch] = away (at);
            return origin + shape.curve.at (at) + dir * (distance * stretch);
        };
        g.setColour (ink);
        // Ticks start 13 px from the channel's centre line; labelled ones are longer and thicker
        // than the rest.
        for (auto& m : marks)
            g.drawLine (juce::Line<float> (place (m, 13.0f), place (m, m.label.isEmpty() ? 17.0f : 19.0f)), m.label.isEmpty() ? 1.1f : 1.6f);
        auto boxOf = [&] (const Mark& m)
        {
            const float at = geometry::slotPosition (shape, m.proportion);
            const auto [dir, stretch] = away (at);
            const float tw = font.getStringWidthFloat (m.label), th = fontSize * 0.72f;
            // Half the text's extent along the direction away from the slot, so about 4 px stay
            // free between tick and label whatever the slope.
            const float extra = 0.5f * tw * std::abs (dir.x) + 0.5f * th * std::abs (dir.y);
            const auto tickEnd = place (m, 19.0f);
            return Rectangle<float> (tw, th).withCentre (tickEnd + dir * (4.0f + extra));
        };
        const auto keep = chooseLabels (marks, boxOf);
        g.setFont (font);
        for (size_t i = 0; i < marks.size(); ++i)
            if (keep[i])
                g.drawText (marks[i].label, boxOf (marks[i]).expanded (3.0f, fontSize * 0.3f), juce::Justification::centred, false);
    }

    // A tick every 3 dB and a figure every 6. The remainder test works for negative values too: -6
    // % 6 is 0, while -9 % 6 is -3 and leaves the label empty. The skew must match the gain
    // sliders.
    std::vector<Mark> gainMarks()
    {
        std::vector<Mark> marks;
        for (int db = -12; db <= 12; db += 3)
            marks.push_back ({ symmetricSkewed ((float) db, -12.0f, 12.0f, 0.6f),
                               db % 6 == 0 ? (db > 0 ? "+" + juce::String (db) : juce::String (db)) : juce::String() });
        return marks;
    }

    // Spaces the labels evenly by index, so the list must name each switch position in order and
    // hold at least two entries, as it divides by size - 1. With nine labels the third sits at
    // 0.25.
    std::vector<Mark> stepMarks (const juce::StringArray& labels)
    {
        std::vector<Mark> marks;
        for (int i = 0; i < labels.size(); ++i)
            marks.push_back ({ (float) i / (float) (labels.size() - 1), labels[i] });
        return marks;
    }

    // ---------------------------------------------------------------- panel furniture
    void plate (juce::Graphics& g, Rectangle<float> area, const juce::String& title = {})
    {
        // The fill is translucent black, so the metal's texture shows through. It also means
        // plates have to be painted before the legends, which they would otherwise dim.
        juce::Path p;
        p.addRoundedRectangle (area, 9.0f);
        g.setColour (juce::Colours::black.withAlpha (0.16f));
        g.fillPath (p);
        art::drawRecess (g, p, 1.2f, 0.35f);

        const auto font = art::legendFont (14.0f).withExtraKerningFactor (0.16f);
        // A width of zero stands for "no title" in the tests below; the extra 14 px leave a gap of
        // 7 px at each end of the text.
        const float tw = title.isEmpty() ? 0.0f : font.getStringWidthFloat (title) + 14.0f;
        const auto titleArea = Rectangle<float> (tw, 16.0f).withCentre ({ area.getCentreX(), area.getY() });
        {
            // The outline is broken where the title sits on the top edge. The saved state must be
            // restored before the title is drawn, or the excluded area would swallow the text as
            // well.
            juce::Graphics::ScopedSaveState s (g);
            if (tw > 0.0f)
                g.excludeClipRegion (titleArea.getSmallestIntegerContainer());
            g.setColour (c::legendDim.withAlpha (0.45f));
            g.strokePath (p, juce::PathStrokeType (1.3f));
        }
        if (tw > 0.0f)
        {
            g.setColour (c::legend);
            g.setFont (font);
            g.drawText (title, titleArea, juce::Justification::centred, false);
        }
    }

    // `g` must be a context on `target` itself: the hole, shadow and slots go through `g`, while
    // the metal disc is written to the image. The order of the calls is the stacking order.
    void screw (juce::Graphics& g, juce::Image& target, Point<float> at, float angle)
    {
        const float r = 7.0f;
        juce::Path hole;
        hole.addEllipse (at.x - r - 1.5f, at.y - r - 1.5f, 2.0f * r + 3.0f, 2.0f * r + 3.0f);
        g.setColour (juce::Colour (0xff101113));
        g.fillPath (hole);
        art::drawRecess (g, hole, 1.2f, 0.9f);
        juce::Path head;
        head.addEllipse (at.x - r, at.y - r, 2.0f * r, 2.0f * r);
        art::drawShadow (g, head, 1.0f, 1.0f, 0.7f);
        // The seed comes from the position, so each of the four screws gets a different one.
        art::drawSpunMetalDisc (target, at.x, at.y, r, Colour (0xff8d9196), 0.8f, (unsigned) (at.x * 13.0f + at.y));
        const Point<float> d (std::cos (angle), std::sin (angle));
        g.setColour (Colour (0xff141517));
        g.drawLine (juce::Line<float> (at - d * (r * 0.8f), at + d * (r * 0.8f)), 2.2f);
        // (-d.y, d.x) is `d` turned by a right angle, which makes the second arm of the cross.
        g.drawLine (juce::Line<float> (at - Point<float> (-d.y, d.x) * (r * 0.8f), at + Point<float> (-d.y, d.x) * (r * 0.8f)), 2.2f);
    }

    Rectangle<float> rectOf (const geometry::Box& b) { return { (float) b.x, (float) b.y, (float) b.w, (float) b.h }; }

    // `at` is the centre of the text, not its baseline. The 300 px box is just generous room for
    // centring and does not limit where neighbours may go.
    void label (juce::Graphics& g, const juce::String& text, Point<float> at, float size = 15.0f, Colour ink = c::legend, bool bold = false)
    {
        g.setFont ((bold ? art::titleFont (size) : art::legendFont (size)).withExtraKerningFactor (0.12f));
        g.setColour (ink);
        g.drawText (text, Rectangle<float> (300.0f, size * 1.3f).withCentre (at), juce::Justification::centred, false);
    }

    // Paints from the back forwards: metal, toolbar and plates, screws, then legends and scales.
    // Positions come from geometry::panel where a legend belongs to a control, and are written out
    // where it stands alone.
    juce::Image paintBackground()
    {
        auto image = paintTexture (panelWidth, panelHeight);
        juce::Graphics g (image);

        // Toolbar channel across the top.
        {
            juce::Path bar;
            bar.addRoundedRectangle (4.0f, 3.0f, (float) panelWidth - 8.0f, 47.0f, 6.0f);
            g.setColour (Colour (0xff121417));
            g.fillPath (bar);
            art::drawRecess (g, bar, 2.0f, 0.9f);
        }

        // Section plates.
        plate (g, { 278.0f, 64.0f, 458.0f, 1004.0f }, "EQUALISER");
        plate (g, { 150.0f, 108.0f, 120.0f, 262.0f }, "LOW PASS");
        // Left untitled because the VOICING and MIX legends are printed inside it further down.
        plate (g, { 58.0f, 412.0f, 212.0f, 152.0f });
        plate (g, { 58.0f, 570.0f, 212.0f, 206.0f }, "OUTPUT");
        plate (g, { 50.0f, 786.0f, 220.0f, 284.0f }, "HIGH PASS");
        plate (g, { 30.0f, 1080.0f, 684.0f, 208.0f });

        for (auto p : { Point<float> (22.0f, 70.0f), Point<float> (722.0f, 70.0f), Point<float> (22.0f, 1272.0f), Point<float> (722.0f, 1272.0f) })
            screw (g, image, p, 0.35f + p.x * 0.01f);

        // Branding block.
        label (g, "K580", { 72.0f, 112.0f }, 40.0f, c::legend, true);
        label (g, "MORVID", { 72.0f, 146.0f }, 17.0f, c::legend);
        g.setColour (c::accentRed);
        g.fillRect (30.0f, 162.0f, 84.0f, 2.5f);
        label (g, "CONSOLE", { 72.0f, 180.0f }, 12.0f, c::legendDim);
        label (g, "EQUALISER", { 72.0f, 196.0f }, 12.0f, c::legendDim);
        label (g, "POLARITY", { 116.0f, 326.0f }, 12.5f, c::legendDim);

        // Band dials, band names beside the LEDs and the gain scales.
        for (auto& b : bandDials())
            printBandDial (g, b, c::legend);
        // `gainStyle` must be the slot style the gain slider really uses, since printSlotScale
        // takes the channel's curve from it.
        struct BandText { geometry::Box led; const char* name; geometry::Box gain; int gainStyle; geometry::Box type; geometry::Box step; };
        const BandText bands[] = {
            { pn::hbSwitch, "HF", pn::hbGain, 8, pn::hbType, pn::hbStep },
            { pn::hmbSwitch, "HMF", pn::hmbGain, 7, pn::hmbType, pn::hmbStep },
            { pn::lmbSwitch, "LMF", pn::lmbGain, 6, pn::lmbType, pn::lmbStep },
            { pn::lbSwitch, "LF", pn::lbGain, 5, pn::lbType, pn::lbStep },
        };
        for (auto& b : bands)
        {
            // 27 is half the height of the 54 px switch box, so the name lines up with the middle
            // of the switch.
            label (g, b.name, { (float) b.led.x + 72.0f, (float) b.led.y + 27.0f }, 18.0f, c::legend, true);
            printSlotScale (g, b.gain, b.gainStyle, -1.0f, gainMarks(), c::legend, 13.0f, true);
            // Centred under the 45 px step button, 7 px below its bottom edge.
            label (g, "STEP", { (float) b.step.x + 22.5f, (float) b.step.y + 52.0f }, 11.5f, c::legendDim);
        }

        // Filters.
        printSlotScale (g, pn::lpf, 11, -1.0f, stepMarks ({ "800", "3.5K", "5K", "6K", "8K", "10K", "15K", "20K", "OFF" }), c::legend, 12.5f);
        // Thirteen positions, each 1/12 of the travel apart, so "80" sits in the middle. OFF comes
        // first here and last on the low pass, at the open end of each filter.
        printSlotScale (g, pn::hpf, 10, -1.0f, stepMarks ({ "OFF", "20", "30", "40", "50", "70", "80", "90", "125", "160", "190", "250", "400" }), c::legend, 12.5f);

        // Voicing and mix.
        {
            std::vector<Mark> voicing, mix;
            // Both dials get eleven even ticks, and only the ends, plus the middle for voicing,
            // carry text.
            for (int i = 0; i <= 10; ++i)
            {
                voicing.push_back ({ (float) i / 10.0f, i == 0 ? "-" : i == 5 ? "0" : i == 10 ? "+" : "" });
                mix.push_back ({ (float) i / 10.0f, i == 0 ? "WET" : i == 10 ? "DRY" : "" });
            }
            printDialScale (g, dialOf (pn::voicing, 9), voicing, c::legend, 14.0f);
            printDialScale (g, dialOf (pn::mix, 9), mix, c::legend, 11.5f);
            label (g, "VOICING", { 117.0f, 428.0f }, 13.0f);
            label (g, "MIX", { 213.0f, 428.0f }, 13.0f);
        }

        // Output: main gain, trim, level readout.
        {
            std::vector<Mark> out;
            // Linear, unlike gainMarks: 0 dB is at 12 / 24 = 0.5 and -6 dB at 0.25.
            for (int db = -12; db <= 12; db += 3)
                out.push_back ({ (float) (db + 12) / 24.0f, db == -12 ? "-12" : db == 0 ? "0" : db == 12 ? "+12" : "" });
            printDialScale (g, dialOf (pn::mainOut, 13), out, c::legend, 12.0f);
            label (g, "MAIN", { 117.0f, 684.0f }, 12.0f, c::legendDim);

            // Not the middle of the 70 px box: 17.5 is a quarter of its height, where a lift
            // factor of 0.5 puts the picture's centre.
            const Point<float> trim ((float) pn::trimOut.x + 35.0f, (float) pn::trimOut.y + 17.5f);
            g.setColour (c::legend);
            for (int i = 0; i <= 8; ++i)
            {
                // Nine ticks, 33.75 degrees apart, over the trimmer strip's own 270 degree sweep;
                // knobAngle would spread them over 300. Every fourth one, at the ends and the
                // middle, is longer and thicker.
                const float a = juce::degreesToRadians (-135.0f + 270.0f * (float) i / 8.0f);
                g.drawLine (juce::Line<float> (geometry::onDial (trim, 18.0f, a), geometry::onDial (trim, i % 4 == 0 ? 23.0f : 21.0f, a)), i % 4 == 0 ? 1.5f : 1.0f);
            }
            label (g, "-", geometry::onDial (trim, 29.0f, juce::degreesToRadians (-135.0f)), 13.0f);
            label (g, "+", geometry::onDial (trim, 29.0f, juce::degreesToRadians (135.0f)), 13.0f);
            label (g, "TRIM", { trim.x, trim.y + 36.0f }, 12.0f, c::legendDim);

            auto window = Rectangle<float> ((float) pn::levelMeter.x + 3.0f, (float) pn::levelMeter.y + 2.0f, (float) pn::levelMeter.w - 6.0f, (float) pn::levelMeter.h - 5.0f);
            art::drawGlassWindow (g, window, 5.0f);
            g.setColour (juce::Colours::white.withAlpha (0.08f));
            g.drawLine (window.getCentreX(), window.getY() + 6.0f, window.getCentreX(), window.getBottom() - 6.0f, 1.0f);
            // Drawn after the centre line, so the line appears to lie behind the glass.
            art::paintGlassReflection (g, window, 5.0f);
        }

        // Tremor and shelves.
        {
            std::vector<Mark> tremor;
            for (int i = 0; i <= 10; ++i)
                tremor.push_back ({ (float) i / 10.0f, i % 5 == 0 ? juce::String (i) : juce::String() });
            printSlotScale (g, pn::tremor, 12, 1.0f, tremor, c::legend);
            label (g, "TREMOR", { 367.0f, 1182.0f }, 14.0f);

            auto shelfGain = [] { std::vector<Mark> m; for (int i = 0; i <= 10; ++i) m.push_back ({ (float) i / 10.0f, "" });
                                  // The ends are labelled now because the next push changes what
                                  // back() refers to.
                                  m.front().label = "-"; m.back().label = "+";
                                  m.push_back ({ symmetricSkewed (0.0f, -0.5f, 1.0f, 1.0f), "" });
                                  // The zero mark of a -0.5 to 1 range with skew 0.6: a third of
                                  // the range becomes 0.517, just past the middle tick.
                                  m.back().proportion = std::pow (0.5f / 1.5f, 0.6f); m.back().label = "0";
                                  // The zero mark was added last, so sorting moves it into place.
                                  // chooseLabels needs that order, and it makes "+" the final
                                  // mark, whose label is always kept.
                                  std::sort (m.begin(), m.end(), [] (auto& a, auto& b) { return a.proportion < b.proportion; });
                                  return m; };
            printSlotScale (g, pn::lsGain, 16, -1.0f, shelfGain(), c::legend);
            // The side factor is opposite to the low shelf's, as the two gain slots mirror each
            // other across the panel.
            printSlotScale (g, pn::hsGain, 18, 1.0f, shelfGain(), c::legend);

            printDialScale (g, dialOf (pn::lsFreq, 15), frequencyMarks ({ 20, 50, 100, 200, 500, 1000, 2000, 5000 }, 20, 5000, 0.6f), c::legend, 12.0f);
            // A skew of 1 keeps this scale linear: 2000 sits at 1940 / 17940 = 0.11.
            printDialScale (g, dialOf (pn::hsFreq, 17), frequencyMarks ({ 60, 2000, 4000, 6000, 8000, 10000, 12000, 14000, 16000, 18000 }, 60, 18000, 1.0f), c::legend, 12.0f);
            label (g, "FREQ", { 200.5f, 1280.0f }, 11.5f, c::legendDim);
            label (g, "FREQ", { 543.0f, 1280.0f }, 11.5f, c::legendDim);
            label (g, "VELTRONIC", { 372.0f, 1244.0f }, 15.0f, c::legendDim);
            label (g, "K580 MORVID", { 372.0f, 1264.0f }, 11.0f, c::legendDim);
        }

        return image;
    }

    // The image is as large as the whole panel although only one dial is painted, so it can be
    // laid over the background at 0, 0 without knowing where the dial is.
    juce::Image paintOverlay (const BandDial& b)
    {
        auto image = art::makeImage (panelWidth, panelHeight);
        juce::Graphics g (image);
        const auto d = dialOf (b.box, b.style);
        // Leaves 55 px around the skirt for ticks, labels and the spread of the glow; larger
        // legends would need more.
        const auto area = Rectangle<float> (d.radius * 2.0f + 110.0f, d.radius * 2.0f + 110.0f).withCentre (d.centre).getSmallestIntegerContainer();
        const Colour red (0xffff3b24);
        art::drawGlowing (g, area, 5, 2.2f, [&] (juce::Graphics& lg)
        {
            lg.setColour (red);
            juce::Path ring;
            // The ring's stroke covers 0.3 to 2.7 px outside the skirt, so the knob drawn on top
            // does not hide it.
            ring.addEllipse (d.centre.x - d.radius - 1.5f, d.centre.y - d.radius - 1.5f, 2.0f * d.radius + 3.0f, 2.0f * d.radius + 3.0f);
            lg.strokePath (ring, juce::PathStrokeType (2.4f));
            printBandDial (lg, b, red.brighter (0.3f));
        });
        return image;
    }
}

// Only queues the work: nothing is painted until a job's `paint` is called.
void addPanelJobs (std::vector<ArtJob>& jobs)
{
    jobs.push_back ({ "_K580_background.png", [] { return paintBackground(); } });
    jobs.push_back ({ "_K580_background_long.png", []
    {
        auto image = paintTexture (1680, panelHeight);
        juce::Graphics g (image);
        // The join at x = 744 does not show in the metal, because paintTexture gives equal pixels
        // for equal coordinates at the same height, whatever the width.
        g.drawImageAt (paintBackground(), 0, 0);
        return image;
    } });
    // `i` is captured by value because the job is run after the loop has ended. xOVER1 is the HF
    // dial and xOVER4 the LF dial, following the order of bandDials.
    for (int i = 0; i < 4; ++i)
        jobs.push_back ({ "xOVER" + juce::String (i + 1) + ".png", [i] { return paintOverlay (bandDials()[(size_t) i]); } });
}
