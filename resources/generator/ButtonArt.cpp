// Button strips: key caps that light up, lit symbols behind dark glass, LEDs with glow, the
// band-type selector, the analyser tab and the logo. Frame 0 (top) is off, frame 1 on.

#include "ArtKit.h"
#include "Jobs.h"

namespace
{
    using juce::Colour;
    using juce::Rectangle;
    using Icon = std::function<void (juce::Graphics&, Rectangle<float> area, Colour ink)>;

    namespace c = art::colours;

    // ---------------------------------------------------------------- icons
    void textIcon (juce::Graphics& g, Rectangle<float> a, Colour ink, const juce::String& text, float size)
    {
        // The text is centred in the whole area at a fixed pixel size and does not shrink to fit.
        // Ellipses are off, so a label too wide for its area is not shortened to "...". The font
        // comes from the loaded typefaces, so this works only after loadTypefaces.
        g.setColour (ink);
        g.setFont (art::titleFont (size));
        g.drawText (text, a, juce::Justification::centred, false);
    }

    // The returned icon holds its own copies of the string and size, so it stays valid after the
    // caller's temporaries are gone.
    Icon text (juce::String t, float size) { return [t, size] (auto& g, auto a, auto ink) { textIcon (g, a, ink, t, size); }; }

    // Width is in pixels and does not follow the icon's area. The rounded caps reach half the
    // width past an open end, so a 2.2 px stroke adds 1.1 px there.
    void strokeIcon (juce::Graphics& g, const juce::Path& p, Colour ink, float width)
    {
        g.setColour (ink);
        g.strokePath (p, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // JUCE measures arc angles clockwise from 12 o'clock. The arc runs from 0.55 to 2 pi - 0.25
    // and so leaves a gap of 0.8 rad near the top, where the arrow head goes.
    void bypassIcon (juce::Graphics& g, Rectangle<float> a, Colour ink)
    {
        const auto cen = a.getCentre();
        const float r = a.getHeight() * 0.26f;
        juce::Path arc;
        arc.addCentredArc (cen.x, cen.y, r, r, 0.0f, 0.55f, juce::MathConstants<float>::twoPi - 0.25f, true);
        strokeIcon (g, arc, ink, 2.2f);
        juce::Path head;
        // The angle -0.25 is the same direction as the arc's end at 2 pi - 0.25, so the two must
        // change together. On a cap 31 px high r is 8.06, which puts the tip about 2.0 px left of
        // and 7.8 px above the centre. The head points right, following the clockwise travel.
        const auto tip = juce::Point<float> (cen.x + r * std::sin (-0.25f), cen.y - r * std::cos (-0.25f));
        head.addTriangle (tip.x + 4.5f, tip.y, tip.x - 2.5f, tip.y - 4.5f, tip.x - 2.5f, tip.y + 4.5f);
        g.setColour (ink);
        g.fillPath (head);
    }

    // The circle centres lie 0.7 r to either side of the middle, so the circles overlap by 0.6 r.
    // Both go into one path and are stroked once.
    void dualMonoIcon (juce::Graphics& g, Rectangle<float> a, Colour ink)
    {
        const auto cen = a.getCentre();
        const float r = a.getHeight() * 0.2f;
        juce::Path p;
        p.addEllipse (cen.x - 1.7f * r, cen.y - r, 2.0f * r, 2.0f * r);
        p.addEllipse (cen.x - 0.3f * r, cen.y - r, 2.0f * r, 2.0f * r);
        strokeIcon (g, p, ink, 1.8f);
    }

    // The shape is built around the origin in units of s, 7% of the area height. The head ends at
    // -1.6 s and the handle starts at -2 s, and this overlap joins them without a seam.
    void hammerIcon (juce::Graphics& g, Rectangle<float> a, Colour ink)
    {
        const auto cen = a.getCentre();
        const float s = a.getHeight() * 0.07f;
        juce::Path p;
        p.addRoundedRectangle (-1.0f * s, -2.0f * s, 2.0f * s, 8.0f * s, 0.6f * s);          // handle
        p.addRoundedRectangle (-4.2f * s, -5.2f * s, 8.4f * s, 3.6f * s, 0.8f * s);          // head
        // Rotation has to come before the translation, because it turns about the origin; the
        // other way round the hammer would swing away from the centre. A negative angle leans it
        // to the left.
        p.applyTransform (juce::AffineTransform::rotation (-0.6f).translated (cen.x, cen.y + 0.5f * s));
        g.setColour (ink);
        g.fillPath (p);
    }

    // Sizes are fixed in pixels. Subtracting half the 2.4 px bar height centres the middle bar on
    // the area, and the 1.2 px corner radius rounds the bar ends fully.
    void menuIcon (juce::Graphics& g, Rectangle<float> a, Colour ink)
    {
        g.setColour (ink);
        const auto cen = a.getCentre();
        for (int i = -1; i <= 1; ++i)
            g.fillRoundedRectangle (cen.x - 8.0f, cen.y + (float) i * 5.5f - 1.2f, 16.0f, 2.4f, 1.2f);
    }

    // The sign d mirrors the triangle about the centre, so both directions share one shape. In an
    // area 38 px high s is 9.12: the tip lies 5.5 px from the centre and the base 4.6 px on the
    // other side.
    void arrowIcon (juce::Graphics& g, Rectangle<float> a, Colour ink, bool left)
    {
        const auto cen = a.getCentre();
        const float s = a.getHeight() * 0.24f, d = left ? -1.0f : 1.0f;
        juce::Path p;
        p.addTriangle (cen.x + d * s * 0.6f, cen.y, cen.x - d * s * 0.5f, cen.y - s, cen.x - d * s * 0.5f, cen.y + s);
        g.setColour (ink);
        g.fillPath (p);
    }

    // The slash reaches 1.25 r along both axes, about 1.77 r from the centre, so it sticks out
    // beyond the circle. Part of the stroke width is constant, which keeps small icons from
    // getting too thin: 2.0 px at scale 1, 1.84 px at scale 0.9.
    void phaseIcon (juce::Graphics& g, Rectangle<float> a, Colour ink, float scale)
    {
        const auto cen = a.getCentre();
        const float r = a.getHeight() * 0.22f * scale;
        juce::Path p;
        p.addEllipse (cen.x - r, cen.y - r, 2.0f * r, 2.0f * r);
        p.startNewSubPath (cen.x - 1.25f * r, cen.y + 1.25f * r);
        p.lineTo (cen.x + 1.25f * r, cen.y - 1.25f * r);
        strokeIcon (g, p, ink, 1.6f * scale + 0.4f);
    }

    // Stroked here and not through strokeIcon, since its curved joints would round the triangle's
    // corners.
    void deltaIcon (juce::Graphics& g, Rectangle<float> a, Colour ink)
    {
        const auto cen = a.getCentre();
        const float s = a.getHeight() * 0.26f;
        juce::Path p;
        p.addTriangle (cen.x, cen.y - s, cen.x + 1.1f * s, cen.y + 0.8f * s, cen.x - 1.1f * s, cen.y + 0.8f * s);
        g.setColour (ink);
        g.strokePath (p, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered));
    }

    // The width is split into eight slots; the bars take slots 1 to 6 and leave one empty at
    // either end. In a 28 x 25 area a slot is 3.5 px, the bars stand 3 px above the bottom and the
    // tallest is about 17.8 px high. The loop count must match the number of heights.
    void spectrumIcon (juce::Graphics& g, Rectangle<float> a, Colour ink)
    {
        const float heights[] = { 0.45f, 0.8f, 0.6f, 0.95f, 0.5f, 0.3f };
        const float bw = a.getWidth() / 8.0f;
        g.setColour (ink);
        for (int i = 0; i < 6; ++i)
        {
            const float bh = a.getHeight() * 0.75f * heights[i];
            g.fillRect (a.getX() + bw * (1.0f + (float) i), a.getBottom() - a.getHeight() * 0.12f - bh, bw * 0.7f, bh);
        }
    }

    // The lens and its parts are raised by 1.5 px to balance the handle, which hangs to the lower
    // right. The handle starts 0.7 r out on both axes, about 0.99 r from the lens centre, so it
    // meets the ring.
    void magnifierIcon (juce::Graphics& g, Rectangle<float> a, Colour ink, bool plus)
    {
        const auto cen = a.getCentre();
        const float r = a.getHeight() * 0.2f;
        juce::Path p;
        p.addEllipse (cen.x - r, cen.y - r - 1.5f, 2.0f * r, 2.0f * r);
        p.startNewSubPath (cen.x + 0.7f * r, cen.y + 0.7f * r - 1.5f);
        p.lineTo (cen.x + 1.6f * r, cen.y + 1.6f * r - 1.5f);
        // The horizontal bar is drawn in both variants and is the minus sign; plus only adds the
        // vertical bar across it.
        p.startNewSubPath (cen.x - 0.5f * r, cen.y - 1.5f);
        p.lineTo (cen.x + 0.5f * r, cen.y - 1.5f);
        if (plus)
        {
            p.startNewSubPath (cen.x, cen.y - 0.5f * r - 1.5f);
            p.lineTo (cen.x, cen.y + 0.5f * r - 1.5f);
        }
        strokeIcon (g, p, ink, 1.8f);
    }

    // Filter-curve symbols inside a window: x from 0 (low) to 1 (high), y up is louder.
    juce::Path responseCurve (Rectangle<float> a, const std::function<float (float)>& level)
    {
        // 49 samples give 48 straight segments, including both ends of the range. Level 0 maps to
        // the bottom edge and 1 to the top; values are not clamped, so a level outside that range
        // draws outside the area. The path stays open and is meant for stroking, not filling.
        juce::Path p;
        for (int i = 0; i <= 48; ++i)
        {
            const float x = (float) i / 48.0f;
            const juce::Point<float> pt (a.getX() + x * a.getWidth(), a.getBottom() - level (x) * a.getHeight());
            if (i == 0) p.startNewSubPath (pt); else p.lineTo (pt);
        }
        return p;
    }

    // Eases from 0 at e0 to 1 at e1 with a flat slope at both ends, and holds those values
    // outside. For edges 0.1 and 0.55, x = 0.325 gives t = 0.5 and a result of 0.5. The edges must
    // differ, because their distance is the divisor.
    float smoothStep (float e0, float e1, float x)
    {
        const float t = juce::jlimit (0.0f, 1.0f, (x - e0) / (e1 - e0));
        return t * t * (3.0f - 2.0f * t);
    }

    // The level function is copied into the returned icon, so a caller may pass a temporary or a
    // local lambda.
    Icon curveIcon (std::function<float (float)> level, float heightShare = 0.46f)
    {
        return [level, heightShare] (juce::Graphics& g, Rectangle<float> a, Colour ink)
        {
            // Limiting the width to 1.5 times the height stops the curve from stretching flat in
            // wide windows. A 57 x 30 window gives min (39.9, 45) = 39.9 px wide and 13.8 px high.
            const auto box = a.withSizeKeepingCentre (juce::jmin (a.getWidth() * 0.7f, a.getHeight() * 1.5f), a.getHeight() * heightShare);
            strokeIcon (g, responseCurve (box, level), ink, 2.0f);
        };
    }

    // The path climbs first and then runs right for each of the four steps, so it starts at the
    // bottom left of the box and ends at its top right.
    void staircaseIcon (juce::Graphics& g, Rectangle<float> a, Colour ink)
    {
        const auto box = a.withSizeKeepingCentre (a.getWidth() * 0.52f, a.getHeight() * 0.48f);
        juce::Path p;
        p.startNewSubPath (box.getBottomLeft());
        for (int i = 0; i < 4; ++i)
        {
            const float x0 = box.getX() + box.getWidth() * (float) i / 4.0f, x1 = box.getX() + box.getWidth() * (float) (i + 1) / 4.0f;
            const float y = box.getBottom() - box.getHeight() * (float) (i + 1) / 4.0f;
            p.lineTo (x0, y);
            p.lineTo (x1, y);
        }
        // Mitred joints and square ends keep the steps sharp, which strokeIcon would round off.
        g.setColour (ink);
        g.strokePath (p, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
    }

    // ---------------------------------------------------------------- strip builders
    // Key-cap buttons: grey when off, the cap lit in litColour when on.
    juce::Image keyStrip (int w, int frameH, Colour litColour, Icon icon, int frames = 2,
                          std::function<bool (int)> isLit = [] (int f) { return f == 1; },
                          std::function<Icon (int)> iconForFrame = {})
    {
        // isLit decides per frame whether the cap is lit, by default only for frame 1. When
        // iconForFrame is given it replaces icon, which may then be empty; if both are empty,
        // calling the icon throws std::bad_function_call.
        return art::renderStrip (w, frameH, frames, [=] (juce::Graphics& g, int f)
        {
            // The margin leaves room for the cap's shadow, and the half-pixel shift gives the
            // lower right side, where the shadow falls, 1 px more than the upper left. A 45 x 38
            // frame yields a 39 x 31 cap at (2.5, 3.0), with 3.5 px free on the right and 4.0 px
            // below.
            const auto area = Rectangle<float> ((float) w, (float) frameH).reduced (3.0f, 3.5f).translated (-0.5f, -0.5f);
            const bool lit = isLit (f);
            art::drawKeyCap (g, area, lit, litColour);
            (iconForFrame ? iconForFrame (f) : icon) (g, area, art::keyIconColour (lit));
        });
    }

    // Lit symbols behind dark glass: dim when off, glowing litColour when on.
    /** The machined bezel a window or a key sits in: `grow` wider than the area, with its shadow. */
    void paintBezel (juce::Graphics& g, Rectangle<float> area, float grow, float corner)
    {
        // The corner radius belongs to the grown outer shape, so callers add roughly the growth to
        // their inner radius to keep the rim even. The whole shape is filled, not just a ring, so
        // the window must be painted afterwards to leave only the rim visible.
        juce::Path bezel;
        bezel.addRoundedRectangle (area.expanded (grow), corner);
        art::drawShadow (g, bezel, 1.4f, 1.4f, 0.7f);
        // The gradient goes from light at the upper left to dark at the lower right, in line with
        // the common light direction.
        g.setGradientFill (juce::ColourGradient (Colour (0xff6b6f75), area.getX(), area.getY(), Colour (0xff26282c), area.getRight(), area.getBottom(), false));
        g.fillPath (bezel);
    }

    // The order makes the symbol look as if it sits behind the glass: window first, symbol next,
    // reflection last. Painting the reflection earlier would put the symbol on top of the glass.
    void paintWindowFrame (juce::Graphics& g, Rectangle<float> area, float corner, bool lit, Colour litColour, const Icon& icon)
    {
        art::drawGlassWindow (g, area, corner);
        // The ink for the dim state is a fixed grey, so an unlit symbol shows nothing of
        // litColour.
        const auto ink = lit ? litColour.brighter (0.2f) : Colour (0xff5a5d62);
        if (lit)
            art::drawGlowing (g, area.getSmallestIntegerContainer().expanded (2), 3, 1.6f, [&] (juce::Graphics& lg) { icon (lg, area, ink); });
        else
            icon (g, area, ink);
        art::paintGlassReflection (g, area, corner);
    }

    juce::Image windowStrip (int w, int frameH, Colour litColour, Icon icon, bool round = false)
    {
        return art::renderStrip (w, frameH, 2, [=] (juce::Graphics& g, int f)
        {
            // The 4 px margin holds the 2.5 px bezel and its shadow. In a 56 px frame the window
            // runs from 3.5 to 51.5 and the bezel from 1.0 to 54.0, leaving the larger gap on the
            // shadow side.
            auto area = Rectangle<float> ((float) w, (float) frameH).reduced (4.0f, 4.0f).translated (-0.5f, -0.5f);
            // A round window is first cut to a square on its shorter side, because a corner radius
            // of half the width gives a circle only then. A 48 px square gets radius 24 and its 53
            // px bezel radius 26.5, so the two circles are concentric.
            if (round)
                area = area.withSizeKeepingCentre (juce::jmin (area.getWidth(), area.getHeight()), juce::jmin (area.getWidth(), area.getHeight()));
            const float corner = round ? area.getWidth() * 0.5f : 4.0f;
            // The window sits in a machined bezel.
            paintBezel (g, area, 2.5f, corner + 2.5f);
            paintWindowFrame (g, area, corner, f == 1, litColour, icon);
        });
    }

    // The lamp sits at the left of a wide frame, and nothing is painted beyond x = 54. Its centre
    // is chosen so that the 26 px halo just fits: it spans 2 to 54 across and 1 to 53 down in a
    // frame 54 px high.
    juce::Image ledStrip (Colour colour)
    {
        constexpr int w = 120, h = 54;
        return art::renderStrip (w, h, 2, [=] (juce::Graphics& g, int f)
        {
            const juce::Point<float> cen (28.0f, 27.0f);
            const float bezelR = 12.5f, lensR = 9.0f;
            juce::Path bezel, lens;
            bezel.addEllipse (cen.x - bezelR, cen.y - bezelR, 2 * bezelR, 2 * bezelR);
            lens.addEllipse (cen.x - lensR, cen.y - lensR, 2 * lensR, 2 * lensR);
            art::drawShadow (g, bezel, 1.6f, 1.6f, 0.8f);
            g.setGradientFill (juce::ColourGradient (Colour (0xffd9dce0), cen.x - bezelR, cen.y - bezelR, Colour (0xff3a3d41), cen.x + bezelR, cen.y + bezelR, false));
            g.fillPath (bezel);
            // A near-black disc of radius 10.2 leaves a 1.2 px dark ring between the metal and the
            // 9 px lens.
            g.setColour (Colour (0xff0a0a0b));
            g.fillEllipse (cen.x - lensR - 1.2f, cen.y - lensR - 1.2f, 2 * lensR + 2.4f, 2 * lensR + 2.4f);

            const bool on = f == 1;
            if (on)
            {
                // The halo is painted after the bezel and before the lens, so it tints the metal
                // while the lens keeps a crisp edge. Its alpha falls from 0.55 at the centre to
                // 0.22 at 10.4 px and 0 at 26 px, the radius of the filled circle, so no rim
                // shows.
                juce::ColourGradient halo (colour.withAlpha (0.55f), cen.x, cen.y, colour.withAlpha (0.0f), cen.x + 26.0f, cen.y, true);
                halo.addColour (0.4, colour.withAlpha (0.22f));
                g.setGradientFill (halo);
                g.fillEllipse (cen.x - 26.0f, cen.y - 26.0f, 52.0f, 52.0f);
            }
            // The bright core is shifted 1.5 px towards the light. The outer gradient point lies
            // on the diagonal, which makes the gradient radius about 14.8 px, so even the lower
            // right rim of the lens gets only about three quarters of the way to the outer colour.
            juce::ColourGradient body (on ? colour.interpolatedWith (juce::Colours::white, 0.75f) : colour.withMultipliedBrightness (0.3f).withMultipliedSaturation (0.7f),
                                       cen.x - 1.5f, cen.y - 1.5f,
                                       on ? colour : colour.withMultipliedBrightness (0.12f), cen.x + lensR, cen.y + lensR, true);
            g.setGradientFill (body);
            g.fillPath (lens);
            // Specular glint on the dome.
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (on ? 0.8f : 0.55f), cen.x - 3.5f, cen.y - 4.5f,
                                                     juce::Colours::white.withAlpha (0.0f), cen.x - 3.5f + 4.5f, cen.y - 4.5f, true));
            // This circle has the same centre and 4.5 px radius as the gradient, so the glint
            // fades out exactly at its edge.
            g.fillEllipse (cen.x - 8.0f, cen.y - 9.0f, 9.0f, 9.0f);
        });
    }

    // Unlike the two-frame strips, no frame here means off: all three symbols are drawn in each
    // frame, and the frame number picks the lit one.
    juce::Image modeStrip()
    {
        constexpr int w = 120, h = 42;
        return art::renderStrip (w, h, 3, [=] (juce::Graphics& g, int f)
        {
            const auto window = Rectangle<float> ((float) w, (float) h).reduced (3.0f, 4.0f);
            paintBezel (g, window, 2.0f, 6.0f);
            art::drawGlassWindow (g, window, 4.0f);
            for (int i = 0; i < 3; ++i)
            {
                // The window is 114 x 34 px, so a third is 38 px wide and the trimmed cell is 28 x
                // 20 px.
                const auto cell = Rectangle<float> (window.getX() + window.getWidth() * (float) i / 3.0f, window.getY(), window.getWidth() / 3.0f, window.getHeight()).reduced (5.0f, 7.0f);
                // Punch x1: a broad bell; Punch x2: a tighter, taller bell; Peak: a narrow peak.
                const float widthOf[] = { 0.30f, 0.20f, 0.10f };
                const float bw = widthOf[i];
                // A Gaussian on a floor of 0.08 that reaches 1.0 at x = 0.5 whatever bw is; bw
                // sets how fast it falls. With bw = 0.10, x = 0.6 gives d = 1 and a level of about
                // 0.42. The floor keeps the tails just above the cell's bottom edge.
                auto level = [bw] (float x) { const float d = (x - 0.5f) / bw; return 0.08f + 0.92f * std::exp (-d * d); };
                const bool lit = i == f;
                const auto ink = lit ? c::amber.brighter (0.2f) : Colour (0xff54575c);
                auto draw = [&] (juce::Graphics& lg) { strokeIcon (lg, responseCurve (cell, level), ink, 1.9f); };
                if (lit)
                    art::drawGlowing (g, cell.getSmallestIntegerContainer().expanded (5), 3, 1.6f, draw);
                else
                    draw (g);
                // A divider is drawn on the left edge of the second and third cells only, which
                // gives two lines for three cells.
                if (i > 0)
                {
                    g.setColour (juce::Colours::white.withAlpha (0.07f));
                    const float x = window.getX() + window.getWidth() * (float) i / 3.0f;
                    g.drawLine (x, window.getY() + 5.0f, x, window.getBottom() - 5.0f, 1.0f);
                }
            }
            // One reflection goes over the finished window, so the glass reads as a single pane
            // across the three symbols.
            art::paintGlassReflection (g, window, 4.0f);
        });
    }

    juce::Image meterModeStrip (const juce::String& side)
    {
        constexpr int w = 69, h = 53;
        // Only the top of each frame is drawn; the level readout shows through the rest.
        return art::renderStrip (w, h, 2, [=] (juce::Graphics& g, int f)
        {
            // The clip stops the cap's shadow from reaching the readout area. The plate ends at y
            // = 17.5, so 4.5 px remain for the shadow.
            g.reduceClipRegion (0, 0, w, 22);
            const auto plate = Rectangle<float> (4.0f, 2.5f, (float) w - 8.0f, 15.0f);
            art::drawKeyCap (g, plate, f == 1, c::amber);
            // The cap is lit for peak and unlit for RMS; with side "IN" the frames read "RMS IN"
            // and "PEAK IN". The strip's lambda captures by value and so keeps its own copy of
            // side.
            textIcon (g, plate.translated (0.0f, -0.3f), art::keyIconColour (f == 1), (f == 1 ? "PEAK " : "RMS ") + side, 10.5f);
        });
    }

    // Both frames are painted lit, as neither position is an off state; they differ only in the
    // arrow direction and the label.
    juce::Image hpfPositionStrip()
    {
        constexpr int w = 56, h = 84;
        return art::renderStrip (w, h, 2, [=] (juce::Graphics& g, int f)
        {
            const auto area = Rectangle<float> ((float) w, (float) h).reduced (6.0f, 8.0f);
            paintBezel (g, area, 2.5f, 6.5f);
            paintWindowFrame (g, area, 4.0f, true, c::amber, [f] (juce::Graphics& lg, Rectangle<float> a, Colour ink)
            {
                auto top = a.withHeight (a.getHeight() * 0.45f).reduced (3.0f, 2.0f);
                strokeIcon (lg, responseCurve (top.reduced (2.0f, 4.0f), [] (float x) { return smoothStep (0.1f, 0.55f, x); }), ink, 1.8f);
                auto bottom = a.withTrimmedTop (a.getHeight() * 0.5f);
                // Arrow: down = before the output stage, up = after it.
                juce::Path arrow;
                // Moving the arrow up 5 px clears the label. Measured from the top of the 68 px
                // window, the downward arrow spans 40 to 55 and the label starts at about 55.
                const auto cen = bottom.getCentre().translated (0.0f, -5.0f);
                const float d = f == 0 ? 1.0f : -1.0f;
                arrow.startNewSubPath (cen.x, cen.y - 6.0f * d);
                arrow.lineTo (cen.x, cen.y + 5.0f * d);
                strokeIcon (lg, arrow, ink, 1.8f);
                juce::Path head;
                // The base of the head lies 1 px before the end of the shaft, so the two overlap
                // and no gap shows. Multiplying by d flips both together.
                head.addTriangle (cen.x - 4.0f, cen.y + 4.0f * d, cen.x + 4.0f, cen.y + 4.0f * d, cen.x, cen.y + 9.0f * d);
                lg.setColour (ink);
                lg.fillPath (head);
                textIcon (lg, bottom.withTrimmedTop (bottom.getHeight() * 0.62f), ink, f == 0 ? "PRE" : "POST", 9.0f);
            });
        });
    }

    // A single translucent picture, not a strip. Its size, margins and 4 px corner equal those of
    // the window in hpfPositionStrip, so the dark layer covers that window exactly when laid over
    // it; change both together.
    juce::Image hpfHoldOverlay()
    {
        constexpr int w = 56, h = 84;
        auto image = art::makeImage (w, h);
        juce::Graphics g (image);
        const auto area = Rectangle<float> ((float) w, (float) h).reduced (6.0f, 8.0f);
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillRoundedRectangle (area, 4.0f);
        hammerIcon (g, area.withSizeKeepingCentre (area.getWidth(), area.getWidth() * 1.2f), Colour (0xff9a9da2));
        return image;
    }

    // The cap stays unlit in both frames. The state shows only in the symbol: two chevrons
    // pointing right in frame 0, one pointing left in frame 1.
    juce::Image tabStrip()
    {
        constexpr int w = 26, h = 82;
        return art::renderStrip (w, h, 2, [=] (juce::Graphics& g, int f)
        {
            const auto area = Rectangle<float> ((float) w, (float) h).reduced (3.0f, 4.0f);
            art::drawKeyCap (g, area, false, c::amber);
            const auto ink = art::keyIconColour (false);
            const auto cen = area.getCentre();
            juce::Path p;
            // Adds one chevron to the shared path p, centred on x; d = 1 puts the point on the
            // right and d = -1 on the left. The path is stroked once after the chevrons are in.
            auto chevron = [&] (float x, float d)
            {
                p.startNewSubPath (x - 2.5f * d, cen.y - 5.0f);
                p.lineTo (x + 2.5f * d, cen.y);
                p.lineTo (x - 2.5f * d, cen.y + 5.0f);
            };
            if (f == 0) { chevron (cen.x - 2.8f, 1.0f); chevron (cen.x + 2.8f, 1.0f); }
            else        { chevron (cen.x, -1.0f); }
            strokeIcon (g, p, ink, 1.8f);
        });
    }

    juce::Image zoomBar()
    {
        constexpr int w = 33, h = 1258;
        auto image = art::makeImage (w, h);
        juce::Graphics g (image);
        const auto area = Rectangle<float> ((float) w, (float) h).reduced (5.0f, 4.0f);
        art::drawGlassWindow (g, area, 5.0f);
        const int segments = 40;
        // The 34 px kept free at both ends hold the triangles. The segments run from y = 38 to
        // 1220, which gives a step of 29.55 px: a 25.55 px bar and a 4 px gap.
        const float top = area.getY() + 34.0f, bottom = area.getBottom() - 34.0f;
        const float step = (bottom - top) / (float) segments;
        for (int i = 0; i < segments; ++i)
        {
            // Dividing by segments - 1 lets the last bar reach exactly 1, so brightness runs from
            // 0.55 at the top to 1.0 at the bottom. It needs at least two segments.
            const float level = (float) i / (float) (segments - 1);
            g.setColour (Colour (0xff2ee66b).withMultipliedBrightness (0.55f + 0.45f * level));
            g.fillRoundedRectangle (area.getX() + 5.0f, top + step * (float) i + 2.0f, area.getWidth() - 10.0f, step - 4.0f, 1.5f);
        }
        // d = 1 points the triangle up and d = -1 down. The height is split 8 px to the tip and 6
        // px to the base around y.
        auto triangle = [&] (float y, float d)
        {
            juce::Path p;
            const float cx = area.getCentreX();
            p.addTriangle (cx, y - 8.0f * d, cx - 8.0f, y + 6.0f * d, cx + 8.0f, y + 6.0f * d);
            g.setColour (Colour (0xff2ee66b));
            g.fillPath (p);
        };
        triangle (area.getY() + 17.0f, 1.0f);
        triangle (area.getBottom() - 17.0f, -1.0f);
        return image;
    }

    juce::Image logo()
    {
        constexpr int size = 512;
        auto image = art::makeImage (size, size);
        const float cen = size * 0.5f;
        {
            // This context lives in its own scope so that it is finished before the disc helper
            // gets the image itself; a new one is opened afterwards. The shadow has to come first,
            // since the disc covers its middle.
            juce::Graphics g (image);
            juce::Path outer;
            outer.addEllipse (cen - 236.0f, cen - 236.0f, 472.0f, 472.0f);
            art::drawShadow (g, outer, 8.0f, 8.0f, 0.7f);
        }
        art::drawSpunMetalDisc (image, cen, cen, 236.0f, Colour (0xffa9adb3), 1.0f, 99u);
        juce::Graphics g (image);
        // The inner radius of 200 against the disc's 236 leaves a 36 px ring of metal visible.
        juce::Path inner;
        inner.addEllipse (cen - 200.0f, cen - 200.0f, 400.0f, 400.0f);
        g.setGradientFill (juce::ColourGradient (Colour (0xff3a3f46), cen - 150.0f, cen - 200.0f, Colour (0xff121417), cen + 150.0f, cen + 200.0f, false));
        g.fillPath (inner);
        // The recess shading goes over the dark fill, so it must follow fillPath.
        art::drawRecess (g, inner, 5.0f, 0.9f);
        juce::Path arc;
        // The arc runs clockwise through the top from -2.4 to 2.4 rad and leaves about 1.48 rad,
        // or 85 degrees, open at the bottom.
        arc.addCentredArc (cen, cen, 176.0f, 176.0f, 0.0f, -2.4f, 2.4f, true);
        art::drawGlowing (g, { 0, 0, size, size }, 6, 1.5f, [&] (juce::Graphics& lg)
        {
            lg.setColour (c::accentRed);
            lg.strokePath (arc, juce::PathStrokeType (7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        });
        g.setColour (c::legend);
        g.setFont (art::titleFont (128.0f));
        // The text boxes span the full width, so the lines are centred on the disc. They stack
        // without overlap at y = 160 to 290, 296 to 346 and 368 to 398, all within the inner disc.
        g.drawText ("K580", Rectangle<float> (0.0f, cen - 96.0f, (float) size, 130.0f), juce::Justification::centred, false);
        // The kerning factor is a proportion of the font height, so 0.35 at 44 px adds about 15 px
        // after each letter.
        g.setFont (art::legendFont (44.0f).withExtraKerningFactor (0.35f));
        g.drawText ("MORVID", Rectangle<float> (0.0f, cen + 40.0f, (float) size, 50.0f), juce::Justification::centred, false);
        g.setColour (c::legendDim);
        g.setFont (art::legendFont (24.0f).withExtraKerningFactor (0.3f));
        g.drawText ("VELTRONIC", Rectangle<float> (0.0f, cen + 112.0f, (float) size, 30.0f), juce::Justification::centred, false);
        return image;
    }
}

// Only queues work: nothing is painted until a worker thread in main calls the job. Jobs run in
// parallel, so they must not share state that changes, and each file name must be unique or two
// threads could write the same file.
void addButtonJobs (std::vector<ArtJob>& jobs)
{
    // Both curves are levels for responseCurve. hiCut falls from 0.82 to 0.02 and passes 0.42 at x
    // = 0.675; loCut rises from 0 to 0.82.
    auto hiCut = [] (float x) { return 0.82f - 0.8f * smoothStep (0.45f, 0.9f, x); };
    auto loCut = [] (float x) { return 0.82f * smoothStep (0.1f, 0.55f, x); };

    jobs.push_back ({ "ICON_bypass.png",       [] { return keyStrip (45, 38, c::accentRed, bypassIcon); } });
    jobs.push_back ({ "PCT_phase.png",         [] { return windowStrip (56, 56, c::amber, [] (auto& g, auto a, auto ink) { phaseIcon (g, a, ink, 1.0f); }, true); } });
    jobs.push_back ({ "ICON_os.png",           [] { return keyStrip (45, 38, c::yellow, text ("OS", 13.0f)); } });
    jobs.push_back ({ "ICON_dual_mono.png",    [] { return keyStrip (45, 38, c::yellow, dualMonoIcon); } });
    // Capturing by value matters here: hiCut and loCut are locals that no longer exist when the
    // job runs, so a reference would dangle.
    jobs.push_back ({ "PCT_flt_hicut.png",     [=] { return windowStrip (65, 38, c::amber, curveIcon (hiCut)); } });
    jobs.push_back ({ "PCT_flt_locut.png",     [=] { return windowStrip (65, 38, c::amber, curveIcon (loCut)); } });
    jobs.push_back ({ "PCT_shelf_low.png",     [] { return windowStrip (160, 38, c::amber, [] (auto& g, auto a, auto ink)
        {
            // The curve takes the right 38% of the window and the label the left 60%, so they
            // cannot meet. In the 152 px window the label area ends at 91.2 and the curve starts
            // at about 98.2.
            strokeIcon (g, responseCurve (a.withTrimmedLeft (a.getWidth() * 0.62f).reduced (4.0f, 7.0f), [] (float x) { return 0.9f - 0.8f * smoothStep (0.15f, 0.75f, x); }), ink, 2.0f);
            textIcon (g, a.withTrimmedRight (a.getWidth() * 0.4f), ink, "LOW SHELF", 11.5f);
        }); } });
    jobs.push_back ({ "PCT_shelf_high.png",    [] { return windowStrip (160, 38, c::amber, [] (auto& g, auto a, auto ink)
        {
            // Mirrors the low shelf: the curve is on the left, the label on the right, and the
            // level rises from 0.1 to 0.9.
            strokeIcon (g, responseCurve (a.withTrimmedRight (a.getWidth() * 0.62f).reduced (4.0f, 7.0f), [] (float x) { return 0.1f + 0.8f * smoothStep (0.25f, 0.85f, x); }), ink, 2.0f);
            textIcon (g, a.withTrimmedLeft (a.getWidth() * 0.4f), ink, "HIGH SHELF", 11.5f);
        }); } });
    jobs.push_back ({ "PCT_step.png",          [] { return windowStrip (45, 45, c::amber, staircaseIcon); } });
    jobs.push_back ({ "LED_green.png",         [] { return ledStrip (c::cyanGreen); } });
    jobs.push_back ({ "LED_blue.png",          [] { return ledStrip (c::blue); } });
    jobs.push_back ({ "ICON_Punch.png",        [] { return keyStrip (45, 38, c::yellow, hammerIcon); } });
    jobs.push_back ({ "ICON_state_switch.png", [] { return art::renderStrip (80, 38, 2, [] (juce::Graphics& g, int f)
        {
            const auto area = Rectangle<float> (80.0f, 38.0f).reduced (3.0f, 3.5f).translated (-0.5f, -0.5f);
            // The cap itself is never lit. Frame 0 lights the left letter and frame 1 the right
            // one, so both frames are valid selections.
            art::drawKeyCap (g, area, false, c::yellow);
            const auto left = area.withWidth (area.getWidth() * 0.5f), right = area.withTrimmedLeft (area.getWidth() * 0.5f);
            auto letter = [&] (Rectangle<float> a, const char* t, bool lit)
            {
                if (lit)
                    art::drawGlowing (g, a.getSmallestIntegerContainer(), 3, 1.2f, [&] (juce::Graphics& lg) { textIcon (lg, a, c::yellow, t, 16.0f); });
                else
                    textIcon (g, a, Colour (0xff8d9095), t, 16.0f);
            };
            letter (left, "A", f == 0);
            letter (right, "B", f == 1);
            g.setColour (juce::Colours::black.withAlpha (0.4f));
            g.drawLine (area.getCentreX(), area.getY() + 7.0f, area.getCentreX(), area.getBottom() - 7.0f, 1.0f);
        }); } });
    // Four frames: 0 and 1 show one arrow direction, 2 and 3 the other, with the cap lit in the
    // odd ones. The icon argument may stay empty because iconForFrame supplies them all. The
    // arrows lie outside ASCII and are listed in warmUpTypefaces; a new character used in a
    // picture has to be added there too, or its glyph would first load on a painting thread.
    jobs.push_back ({ "ICON_state_copy.png",   [] { return keyStrip (56, 38, c::yellow, {}, 4, [] (int f) { return f % 2 == 1; },
        [] (int f) -> Icon { return text (f < 2 ? juce::String (juce::CharPointer_UTF8 ("A \xe2\x86\x92 B")) : juce::String (juce::CharPointer_UTF8 ("A \xe2\x86\x90 B")), 12.5f); }); } });
    jobs.push_back ({ "ICON_menu.png",         [] { return keyStrip (46, 38, c::yellow, menuIcon); } });
    // The arrows have no key cap; the frame changes only the ink. The two-value rectangle is a
    // width and height at the origin, the full frame.
    jobs.push_back ({ "ICON_07_arrow_LEFT.png",  [] { return art::renderStrip (22, 38, 2, [] (juce::Graphics& g, int f) { arrowIcon (g, { 22.0f, 38.0f }, f == 1 ? c::yellow : c::legendDim, true); }); } });
    jobs.push_back ({ "ICON_09_arrow_RIGHT.png", [] { return art::renderStrip (22, 38, 2, [] (juce::Graphics& g, int f) { arrowIcon (g, { 22.0f, 38.0f }, f == 1 ? c::yellow : c::legendDim, false); }); } });
    jobs.push_back ({ "S_button.png",          [] { return keyStrip (50, 24, c::yellow, text ("S", 12.0f)); } });
    // Builds its frames directly because keyStrip would take the ink from keyIconColour, while
    // this button needs its own dim and lit inks.
    jobs.push_back ({ "S_button_DRK.png",      [] { return art::renderStrip (50, 24, 2, [] (juce::Graphics& g, int f)
        {
            const auto a = Rectangle<float> (50.0f, 24.0f).reduced (3.0f);
            art::drawKeyCap (g, a, f == 1, Colour (0xff8a6a20));
            textIcon (g, a, f == 1 ? c::yellow : Colour (0xff77797d), "S", 12.0f);
        }); } });
    jobs.push_back ({ "BTN_meter_mode_IN.png",  [] { return meterModeStrip ("IN"); } });
    jobs.push_back ({ "BTN_meter_mode_OUT.png", [] { return meterModeStrip ("OUT"); } });
    jobs.push_back ({ "PCT_hpf_hammer_mode.png",      [] { return hpfPositionStrip(); } });
    jobs.push_back ({ "PCT_hpf_hammer_mode_hold.png", [] { return hpfHoldOverlay(); } });
    jobs.push_back ({ "Q_button.png",          [] { return tabStrip(); } });
    // This strip and the next share the symbol and differ only in the ink of frame 1, yellow here
    // and amber there.
    jobs.push_back ({ "ICONX_freq_spec.png",   [] { return art::renderStrip (28, 25, 2, [] (juce::Graphics& g, int f) { spectrumIcon (g, { 28.0f, 25.0f }, f == 1 ? c::yellow : c::legendDim); }); } });
    jobs.push_back ({ "ICONX_freq_spec copy.png", [] { return art::renderStrip (28, 25, 2, [] (juce::Graphics& g, int f) { spectrumIcon (g, { 28.0f, 25.0f }, f == 1 ? c::amber : c::legendDim); }); } });
    jobs.push_back ({ "ICONF_IN.png",          [] { return keyStrip (65, 38, c::yellow, text ("IN", 13.0f)); } });
    jobs.push_back ({ "ICONF_OUT.png",         [] { return keyStrip (65, 38, c::yellow, text ("OUT", 13.0f)); } });
    auto zoom = [] (bool plus)
    {
        // plus is captured by value, as the icon is called later from inside the strip builder.
        // The label is centred in the left 70% of the cap and the magnifier in the right 38%.
        return keyStrip (126, 38, Colour (0xffe0b040), [plus] (juce::Graphics& g, Rectangle<float> a, Colour ink)
        {
            textIcon (g, a.withTrimmedRight (a.getWidth() * 0.3f), ink, "ZOOM", 13.0f);
            magnifierIcon (g, a.withTrimmedLeft (a.getWidth() * 0.62f), ink, plus);
        });
    };
    // The job keeps its own copy of the zoom helper, which is a local of this function.
    jobs.push_back ({ "ICONF_ZIN.png",         [=] { return zoom (true); } });
    jobs.push_back ({ "ICONF_ZOUT.png",        [=] { return zoom (false); } });
    jobs.push_back ({ "ICON_tooltip.png",      [] { return keyStrip (40, 38, c::yellow, text ("?", 15.0f)); } });
    jobs.push_back ({ "ICON_03_delta.png",     [] { return keyStrip (58, 38, c::yellow, deltaIcon); } });
    jobs.push_back ({ "ICON_phase.png",        [] { return keyStrip (45, 38, c::yellow, [] (auto& g, auto a, auto ink) { phaseIcon (g, a, ink, 0.9f); }); } });
    jobs.push_back ({ "PCT_mode.png",          [] { return modeStrip(); } });
    // This picture and the logo are single images, not strips of frames.
    jobs.push_back ({ "Q_zoom.png",            [] { return zoomBar(); } });
    jobs.push_back ({ "logo.png",              [] { return logo(); } });
}
