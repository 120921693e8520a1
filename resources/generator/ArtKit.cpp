/*
 * Software drawing kit for instrument panel art: soft shadows, glows, recesses, key caps, glass
 * windows, brushed metal, legends and strips of frames, all on JUCE images and Graphics. Most
 * depth effects rest on one path: a shape is painted into a transparent ARGB layer, blurred, then
 * composited, so drawRecess, drawKeyCap and drawGlassWindow all end up in drawShadow and blur. The
 * two typefaces are the only mutable state shared between calls; loadTypefaces has to run before
 * legends are drawn, or they come out in JUCE's default font. Curve stands apart: it samples a
 * Bezier once when built and then answers position queries by distance travelled.
 */
#include "ArtKit.h"

#include <cmath>

namespace art
{
    namespace
    {
        // Both are null until loadTypefaces and again after releaseTypefaces; fontFor copes with
        // either state.
        juce::Typeface::Ptr legendFace, titleFace;

        // Returns null for an unreadable or empty file, which is what lets loadTypefaces
        // substitute the fallback.
        juce::Typeface::Ptr loadFace (const juce::File& file)
        {
            juce::MemoryBlock data;
            if (! file.loadFileAsData (data) || data.getSize() == 0)
                return {};
            return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
        }

        juce::Font fontFor (const juce::Typeface::Ptr& face, float height)
        {
            return (face != nullptr ? juce::Font (face) : juce::Font()).withHeight (height);
        }

        // Blurs one row or column in place with a running sum, so the cost per pixel does not grow
        // with the radius. stride is in bytes: the pixel stride for a row, the line stride for a
        // column. Pixels must be four bytes wide, as in makeImage's ARGB images.
        void boxBlurLine (std::uint8_t* data, int count, int stride, int radius, std::vector<int>& scratch)
        {
            // The sums need the unblurred values, and data is overwritten as the loop advances, so
            // the line is copied first.
            scratch.resize ((size_t) count * 4);
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < 4; ++c)
                    scratch[(size_t) (i * 4 + c)] = data[i * stride + c];

            const int window = 2 * radius + 1;
            int sum[4] = { 0, 0, 0, 0 };
            // Samples beyond the ends count as zero while the divisor stays the full window, so
            // content fades out towards the image border.
            for (int i = -radius; i <= radius; ++i)
                if (i >= 0 && i < count)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += scratch[(size_t) (i * 4 + c)];

            for (int i = 0; i < count; ++i)
            {
                // Adding half the window rounds to nearest. With radius 1 a lone 255 becomes (255
                // + 1) / 3 = 85 on itself and on each neighbour.
                for (int c = 0; c < 4; ++c)
                    data[i * stride + c] = (std::uint8_t) juce::jlimit (0, 255, (sum[c] + window / 2) / window);

                const int leaving = i - radius, entering = i + radius + 1;
                for (int c = 0; c < 4; ++c)
                {
                    if (leaving >= 0)       sum[c] -= scratch[(size_t) (leaving * 4 + c)];
                    if (entering < count)   sum[c] += scratch[(size_t) (entering * 4 + c)];
                }
            }
        }
    }

    // Each face falls back on its own, so one missing file does not affect the other. If the
    // fallback fails to load too, the face stays null.
    void loadTypefaces (const juce::File& fontFolder, const juce::File& fallbackFont)
    {
        legendFace = loadFace (fontFolder.getChildFile ("Inter-SemiBold.otf"));
        titleFace = loadFace (fontFolder.getChildFile ("Inter-Bold.otf"));
        auto fallback = loadFace (fallbackFont);
        if (legendFace == nullptr) legendFace = fallback;
        if (titleFace == nullptr)  titleFace = fallback;
    }

    // Without this the globals would hold their typefaces until static destruction.
    void releaseTypefaces() { legendFace = nullptr; titleFace = nullptr; }

    juce::Font legendFont (float height) { return fontFor (legendFace, height).withExtraKerningFactor (0.06f); }
    juce::Font titleFont (float height)  { return fontFor (titleFace, height).withExtraKerningFactor (0.04f); }

    // Starts fully transparent. Sizes are raised to at least 1, so an empty area still gives a
    // valid image, and the software type keeps the pixels in ordinary memory for direct access.
    juce::Image makeImage (int width, int height)
    {
        return juce::Image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true,
                            juce::SoftwareImageType());
    }

    // Three box passes in each direction come close to a Gaussian. Colour spreads up to three
    // times the radius, and anything that would pass the image edge is lost, so callers need to
    // leave a margin.
    void blur (juce::Image& image, int radius)
    {
        if (radius < 1 || ! image.isValid())
            return;

        juce::Image::BitmapData bits (image, juce::Image::BitmapData::readWrite);
        std::vector<int> scratch;
        for (int pass = 0; pass < 3; ++pass)
        {
            for (int y = 0; y < bits.height; ++y)
                boxBlurLine (bits.getLinePointer (y), bits.width, bits.pixelStride, radius, scratch);
            for (int x = 0; x < bits.width; ++x)
                boxBlurLine (bits.getPixelPointer (x, 0), bits.height, bits.lineStride, radius, scratch);
        }
    }

    void drawShadow (juce::Graphics& g, const juce::Path& shape, float depth, float softness, float opacity,
                     juce::Colour colour)
    {
        // Room for the three blur passes: softness 1.8 blurs with radius 2 and spreads 6 pixels,
        // and the margin is 6 + 2 = 8.
        const int margin = (int) std::ceil (softness * 3.0f) + 2;
        auto area = shape.getBounds().getSmallestIntegerContainer().expanded (margin);
        auto layer = makeImage (area.getWidth(), area.getHeight());
        {
            juce::Graphics lg (layer);
            lg.setColour (colour);
            lg.fillPath (shape, juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
        }
        blur (layer, juce::jmax (1, juce::roundToInt (softness)));
        const auto offset = shadowOffset (depth);
        g.setOpacity (opacity);
        g.drawImageTransformed (layer, juce::AffineTransform::translation ((float) area.getX() + offset.x,
                                                                            (float) area.getY() + offset.y));
        // This sets full opacity instead of restoring the caller's value, so set the colour or
        // gradient again after calling.
        g.setOpacity (1.0f);
    }

    // Paints the content once, lays a blurred copy underneath and the sharp layer on top. The
    // layer is exactly as large as area, so the glow is cut off there unless area includes padding
    // around the content.
    void drawGlowing (juce::Graphics& g, juce::Rectangle<int> area, int blurRadius, float glowGain,
                      const std::function<void (juce::Graphics&)>& paintLayer)
    {
        auto layer = makeImage (area.getWidth(), area.getHeight());
        {
            juce::Graphics lg (layer);
            // Lets paintLayer draw in the same coordinates as g.
            lg.setOrigin (-area.getX(), -area.getY());
            paintLayer (lg);
        }
        // Image is a reference-counted handle; a plain assignment would share the pixels and blur
        // the sharp layer as well.
        auto glow = layer.createCopy();
        blur (glow, blurRadius);
        // Opacity stops at 1, so a stronger glow is built by repetition: a gain of 2.5 draws at 1,
        // 1 and 0.5. Zero or less draws no glow.
        for (float remaining = glowGain; remaining > 0.0f; remaining -= 1.0f)
        {
            g.setOpacity (juce::jmin (1.0f, remaining));
            g.drawImageAt (glow, area.getX(), area.getY());
        }
        g.setOpacity (1.0f);
        g.drawImageAt (layer, area.getX(), area.getY());
    }

    // Shades the inside of shape by letting its surroundings cast a shadow into it, with the clip
    // keeping everything outside untouched.
    void drawRecess (juce::Graphics& g, const juce::Path& shape, float depth, float opacity)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (shape);
        juce::Path surround;
        // The outer edge must lie far enough away that its own blurred border does not reach into
        // the shape.
        surround.addRectangle (shape.getBounds().expanded (depth * 4.0f + 12.0f));
        surround.addPath (shape);
        // Even-odd filling makes the shape a hole in the rectangle whichever way its outline runs.
        surround.setUsingNonZeroWinding (false);
        drawShadow (g, surround, depth, juce::jmax (1.0f, depth), opacity);

        // The far (lower right) wall catches the light.
        g.setColour (juce::Colours::white.withAlpha (0.10f * opacity));
        // Moved up and left, the stroke leaves the clip along the top and left edges and stays
        // visible along the bottom and right.
        g.strokePath (shape, juce::PathStrokeType (1.2f),
                      juce::AffineTransform::translation (-0.8f, -0.8f));
    }

    // Shades each pixel directly and blends it over the target, which must be an ARGB image
    // because pixels are cast to PixelARGB. The disc may overlap the image edges; the loop bounds
    // are clamped to the image.
    void drawSpunMetalDisc (juce::Image& target, float cx, float cy, float radius, juce::Colour base,
                            float sheen, unsigned seed)
    {
        juce::Image::BitmapData bits (target, juce::Image::BitmapData::readWrite);
        const float lightAngle = std::atan2 (lightDirection.y, lightDirection.x);
        const int x0 = juce::jmax (0, (int) std::floor (cx - radius - 1)), x1 = juce::jmin (bits.width - 1, (int) std::ceil (cx + radius + 1));
        const int y0 = juce::jmax (0, (int) std::floor (cy - radius - 1)), y1 = juce::jmin (bits.height - 1, (int) std::ceil (cy + radius + 1));

        for (int y = y0; y <= y1; ++y)
        {
            for (int x = x0; x <= x1; ++x)
            {
                const float dx = (float) x + 0.5f - cx, dy = (float) y + 0.5f - cy;
                const float r = std::sqrt (dx * dx + dy * dy);
                // Gives a one-pixel soft rim: coverage is 0.5 where the pixel centre lies exactly
                // on the radius and 0 from half a pixel beyond it.
                const float coverage = juce::jlimit (0.0f, 1.0f, radius - r + 0.5f);
                if (coverage <= 0.0f)
                    continue;

                const float phi = std::atan2 (dy, dx) - lightAngle;
                const float towardLight = r > 0.0f ? (dx * lightDirection.x + dy * lightDirection.y) / r : 0.0f;
                // Every pixel at about the same distance from the centre gets the same noise
                // value, which forms fine concentric grooves roughly 0.37 pixels apart.
                const float ring = hashNoise ((int) (r * 2.7f), 7, seed) - 0.5f;
                // The cos(2 phi) term gives two opposite highlights along the light axis with dark
                // sectors between them, and the sixfold term adds narrower streaks. The next term
                // brightens the side facing the light, more so towards the rim, and the last is
                // per-pixel grain.
                float b = 0.52f
                        + sheen * (0.30f * std::cos (2.0f * phi) + 0.10f * std::cos (6.0f * phi + 0.9f))
                        + 0.14f * towardLight * (r / radius)
                        + 0.05f * ring
                        + 0.02f * (hashNoise (x, y, seed + 11u) - 0.5f);
                b = juce::jlimit (0.0f, 1.2f, b);

                auto c = base.withMultipliedBrightness (0.45f + b);
                auto* p = (juce::PixelARGB*) bits.getPixelPointer (x, y);
                const auto src = c.getPixelARGB();
                p->blend (src, (juce::uint32) juce::roundToInt (coverage * 255.0f));
            }
        }
    }

    // Stacks the frames from top to bottom: with a height of 64, frame 3 starts at y = 192.
    // paintFrame draws each one as if its top left corner were 0, 0.
    juce::Image renderStrip (int frameWidth, int frameHeight, int frameCount,
                             const std::function<void (juce::Graphics&, int frame)>& paintFrame)
    {
        auto strip = makeImage (frameWidth, frameHeight * frameCount);
        juce::Graphics g (strip);
        for (int i = 0; i < frameCount; ++i)
        {
            // setOrigin is relative to the current origin, so the state must be restored after
            // each frame or the offsets would add up. The clip keeps shadows and glows out of
            // neighbouring frames.
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (0, i * frameHeight);
            g.reduceClipRegion (0, 0, frameWidth, frameHeight);
            paintFrame (g, i);
        }
        return strip;
    }

    // Depends only on its arguments, so repeated renders give identical grain. The low 24 bits fit
    // a float exactly, which keeps the result at 0 or above and strictly below 1.
    float hashNoise (int x, int y, unsigned seed)
    {
        std::uint32_t h = (std::uint32_t) x * 0x8da6b343u ^ (std::uint32_t) y * 0xd8163841u ^ seed * 0xcb1ab31fu;
        h ^= h >> 13; h *= 0x5bd1e995u; h ^= h >> 15;
        return (float) (h & 0xffffffu) / 16777216.0f;
    }

    void drawLegend (juce::Graphics& g, const juce::String& text, juce::Point<float> centre, float height,
                     juce::Colour colour, bool bold)
    {
        auto font = bold ? titleFont (height) : legendFont (height);
        g.setFont (font);
        g.setColour (colour);
        // The measured width includes the font's extra kerning; the 6 pixels are slack against
        // clipping.
        const float w = font.getStringWidthFloat (text) + 6.0f;
        g.drawText (text, juce::Rectangle<float> (w, height).withCentre (centre), juce::Justification::centred, false);
    }

    // Layers from back to front: drop shadow, coloured halo when lit, body, dished face, top
    // highlight and dark outline. The shadows have to come first, as the cap covers their middle.
    void drawKeyCap (juce::Graphics& g, juce::Rectangle<float> area, bool lit, juce::Colour litColour)
    {
        const float corner = juce::jmin (area.getWidth(), area.getHeight()) * 0.16f;
        juce::Path cap;
        cap.addRoundedRectangle (area, corner);

        drawShadow (g, cap, 1.6f, 1.8f, 0.75f);
        if (lit)
            drawShadow (g, cap, 0.0f, 3.0f, 0.55f, litColour);

        auto top = lit ? litColour.brighter (0.35f) : juce::Colour (0xff62666c);
        auto bottom = lit ? litColour.darker (0.35f) : juce::Colour (0xff383b40);
        g.setGradientFill (juce::ColourGradient (top, area.getX(), area.getY(), bottom, area.getX(), area.getBottom(), false));
        g.fillPath (cap);

        // Slightly dished face inside the bevel.
        auto face = area.reduced (juce::jmax (1.5f, area.getHeight() * 0.09f));
        juce::Path facePath;
        facePath.addRoundedRectangle (face, corner * 0.8f);
        // Runs opposite to the body's gradient, darker at the top and lighter below, which makes
        // the face look hollow.
        g.setGradientFill (juce::ColourGradient (bottom.withMultipliedBrightness (1.05f), face.getX(), face.getY(),
                                                 top.withMultipliedBrightness (0.97f), face.getX(), face.getBottom(), false));
        g.setOpacity (0.55f);
        g.fillPath (facePath);
        g.setOpacity (1.0f);

        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (lit ? 0.55f : 0.32f), area.getX(), area.getY(),
                                                 juce::Colours::white.withAlpha (0.0f), area.getX(), area.getCentreY(), false));
        g.strokePath (cap, juce::PathStrokeType (1.0f), juce::AffineTransform::translation (0.0f, 0.5f));
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.drawRoundedRectangle (area.expanded (0.5f), corner + 0.5f, 1.0f);
    }

    juce::Colour keyIconColour (bool lit) { return lit ? juce::Colour (0xff17181a) : juce::Colour (0xffd9d6cf); }

    // The fill goes down before drawRecess so that the inner shadow falls on it, and the black
    // outline comes last to cover the seam.
    void drawGlassWindow (juce::Graphics& g, juce::Rectangle<float> area, float corner)
    {
        juce::Path window;
        window.addRoundedRectangle (area, corner);
        // Bezel catching the light on its lower edge.
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.drawRoundedRectangle (area.expanded (1.0f).translated (0.5f, 0.7f), corner + 1.0f, 1.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff08090a), area.getX(), area.getY(),
                                                 juce::Colour (0xff16181b), area.getX(), area.getBottom(), false));
        g.fillPath (window);
        drawRecess (g, window, 1.5f, 0.9f);
        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle (area, corner, 1.0f);
    }

    // Belongs on top of whatever the window displays, since it lightens what is already there.
    void paintGlassReflection (juce::Graphics& g, juce::Rectangle<float> area, float corner)
    {
        juce::Path upper;
        // The shape starts 1.5 pixels down but the gradient is measured from the top of area, so
        // it is fully transparent before the lower edge and no line shows.
        upper.addRoundedRectangle (area.reduced (1.5f).withHeight (area.getHeight() * 0.45f), corner);
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.10f), area.getX(), area.getY(),
                                                 juce::Colours::white.withAlpha (0.0f), area.getX(), area.getY() + area.getHeight() * 0.45f, false));
        g.fillPath (upper);
    }

    // Samples the cubic Bezier at 601 parameter values and stores the distance covered up to each
    // point. The first length is 0 and the lengths never decrease, which the binary search in at()
    // needs.
    Curve::Curve (juce::Point<float> s, juce::Point<float> c1, juce::Point<float> c2, juce::Point<float> e)
    {
        constexpr int steps = 600;
        float total = 0.0f;
        for (int i = 0; i <= steps; ++i)
        {
            const float t = (float) i / steps, u = 1.0f - t;
            const auto p = s * (u * u * u) + c1 * (3.0f * u * u * t) + c2 * (3.0f * u * t * t) + e * (t * t * t);
            if (! points.empty())
                total += points.back().getDistanceFrom (p);
            points.push_back (p);
            lengths.push_back (total);
        }
    }

    // Takes a proportion of the length, not the Bezier parameter, so equal steps lie equally far
    // apart. Values outside 0 to 1 give the end points.
    juce::Point<float> Curve::at (float proportion) const
    {
        const float target = juce::jlimit (0.0f, 1.0f, proportion) * lengths.back();
        const auto it = std::lower_bound (lengths.begin(), lengths.end(), target);
        // Starting at 1 keeps i - 1 valid when the target is 0. With lengths 0, 2, 4 and a target
        // of 3, i is 2 and f is 0.5, halfway between the last two points.
        const auto i = (size_t) juce::jlimit (1, (int) lengths.size() - 1, (int) (it - lengths.begin()));
        const float span = lengths[i] - lengths[i - 1];
        const float f = span > 0.0f ? (target - lengths[i - 1]) / span : 0.0f;
        return points[i - 1] + (points[i] - points[i - 1]) * f;
    }

    // Takes the direction from points 1% either side, one-sided at the ends because at() clamps. A
    // curve heading right gets a normal pointing up the screen; one with no length gets a zero
    // vector instead of a division by zero.
    juce::Point<float> Curve::normalAt (float proportion) const
    {
        const auto a = at (proportion - 0.01f), b = at (proportion + 0.01f);
        auto d = b - a;
        const float len = juce::jmax (1.0e-6f, d.getDistanceFromOrigin());
        return { d.y / len, -d.x / len };
    }

    // Joins 121 points spaced evenly by length. If from is greater than to, the path runs
    // backwards.
    juce::Path Curve::pathBetween (float from, float to) const
    {
        juce::Path p;
        constexpr int steps = 120;
        for (int i = 0; i <= steps; ++i)
        {
            const auto pt = at (from + (to - from) * (float) i / steps);
            if (i == 0) p.startNewSubPath (pt); else p.lineTo (pt);
        }
        return p;
    }
}
