#pragma once

// Drawing helpers shared by every picture of the artwork generator: one light direction, soft
// shadows and glows, machined metal, printed legends. The generator runs once at build time on a
// plain console thread (no display, no message loop), one picture per worker thread.

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace art
{
    // Light falls from the upper left; shadows fall down and to the right of every part.
    inline const juce::Point<float> lightDirection { -0.55f, -0.835f };
    inline juce::Point<float> shadowOffset (float depth) { return { 0.45f * depth, 0.9f * depth }; }

    // Panel colours.
    namespace colours
    {
        inline const juce::Colour panel      { 0xff30343a };
        inline const juce::Colour panelDark  { 0xff1c1f23 };
        inline const juce::Colour legend     { 0xffe9e4d6 };   // cream screen print
        inline const juce::Colour legendDim  { 0xffa8a498 };
        inline const juce::Colour accentRed  { 0xffe23a2a };
        inline const juce::Colour amber      { 0xffffa52e };
        inline const juce::Colour yellow     { 0xffffd23a };
        inline const juce::Colour cyanGreen  { 0xff35f2b4 };
        inline const juce::Colour blue       { 0xff3f9dff };
    }

    // Typefaces read from the files handed to the generator; must be set before drawing text.
    void loadTypefaces (const juce::File& fontFolder, const juce::File& fallbackFont);
    void releaseTypefaces();
    juce::Font legendFont (float height);    // semi-bold, for printed legends
    juce::Font titleFont (float height);     // bold, for titles and key legends

    juce::Image makeImage (int width, int height);

    // Three-pass box blur of every channel (premultiplied ARGB), in place.
    void blur (juce::Image& image, int radius);

    // A soft shadow of a filled path, drawn beneath whatever comes next.
    void drawShadow (juce::Graphics& g, const juce::Path& shape, float depth, float softness, float opacity,
                     juce::Colour colour = juce::Colours::black);

    // Draws into a transparent layer, blurs a copy and composites glow then the sharp layer.
    void drawGlowing (juce::Graphics& g, juce::Rectangle<int> area, int blurRadius, float glowGain,
                      const std::function<void (juce::Graphics&)>& paintLayer);

    // Inner shadow of a recess: dark at the upper-left inside edge, as a hole in a lit surface.
    void drawRecess (juce::Graphics& g, const juce::Path& shape, float depth, float opacity);

    // Spun (concentric) metal disc, shaded for the common light, with an anti-aliased rim.
    // brightness scales the metal, tint colours it; rings sets the turning-mark density.
    void drawSpunMetalDisc (juce::Image& target, float cx, float cy, float radius, juce::Colour base,
                            float sheen, unsigned seed);

    // Vertical strip of frames, frame 0 at the top.
    juce::Image renderStrip (int frameWidth, int frameHeight, int frameCount,
                             const std::function<void (juce::Graphics&, int frame)>& paintFrame);

    // Deterministic pseudo-random value in [0, 1) for integer coordinates.
    float hashNoise (int x, int y, unsigned seed);

    // Text helpers.
    void drawLegend (juce::Graphics& g, const juce::String& text, juce::Point<float> centre, float height,
                     juce::Colour colour, bool bold = false);

    // Key cap: rounded rectangle push button with bevel and shadow. lit fills it with litColour.
    void drawKeyCap (juce::Graphics& g, juce::Rectangle<float> area, bool lit, juce::Colour litColour);

    // Colour used for an icon on a key cap in the given state.
    juce::Colour keyIconColour (bool lit);

    // Dark glass window with bevel, for lit symbols.
    void drawGlassWindow (juce::Graphics& g, juce::Rectangle<float> area, float corner);
    void paintGlassReflection (juce::Graphics& g, juce::Rectangle<float> area, float corner);

    // Cubic Bezier sampled by arc length.
    struct Curve
    {
        Curve (juce::Point<float> start, juce::Point<float> c1, juce::Point<float> c2, juce::Point<float> end);
        juce::Point<float> at (float proportionOfLength) const;          // 0 = start, 1 = end
        juce::Point<float> normalAt (float proportionOfLength) const;    // unit normal, left of travel
        juce::Path pathBetween (float from, float to) const;
        std::vector<juce::Point<float>> points;
        std::vector<float> lengths;
    };
}
