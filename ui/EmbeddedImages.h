#pragma once

// The window's decoded artwork, shared by every window of the process. Each embedded PNG is
// decoded on first use and kept until JUCE's GUI shuts down in this module (the last plug-in
// instance going): unlike juce::ImageCache this store runs no timer, so a host may unload the
// module from any thread, with or without a window open. Message thread, except that preload
// decodes on short-lived worker threads it joins before returning.
//
// The artwork is painted for the double-size window. A window that shows it at half size or
// less keeps it at half resolution (a quarter of the memory): each 2x2 block of pixels averaged
// within each frame of a strip, which is what drawing the full picture at exactly half size
// computes. Once a picture is asked for at full resolution that is what the store keeps, and
// what it hands out for either; a picture is never held at both.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace EmbeddedImages
{
    /** A decoded picture: a strip of `frames` equal frames stacked from the top, at a reduction
        of 1 (every pixel) or 2 (half the width and height of each frame, rounded up). */
    struct Picture
    {
        juce::Image image;
        int reduction = 1;
        int frames = 1;
        int fullWidth = 0, fullHeight = 0;   // of the whole strip as painted

        bool isValid() const noexcept { return image.isValid(); }
        int frameHeight() const noexcept { return frames > 0 ? fullHeight / frames : 0; }

        /** Frame `index` as a clip of the image (a null image outside the strip). */
        juce::Image frame (int index) const;

        /** Draws one frame (as `frame` returns it) stretched into `area`, as the full-resolution
            frame would be drawn there. */
        void drawFrame (juce::Graphics&, const juce::Image& frameImage, juce::Rectangle<float> area) const;
    };

    /** The reduction that shows a picture drawn at `scale` device pixels per painted pixel
        without loss: 2 up to half size, else 1. */
    int reductionFor (float scale) noexcept;

    /** The reduction a window `height` pixels high on a display of `displayScale` device pixels
        per pixel draws its panel at (the panel is painted for a 1378-pixel-high window). */
    int reductionForWindow (float height, float displayScale) noexcept;

    /** The picture of an embedded strip at `reduction` or finer: what the store holds when that
        is fine enough, else decoded now. Invalid for null data or a failed decode. */
    Picture get (const void* data, int size, int frames, int reduction);

    /** The decoded image of an embedded array at full resolution (a null image for null data or
        a failed decode). */
    juce::Image get (const void* data, int size);

    /** Device pixels per painted pixel when `picture`'s frames are drawn stretched into `area`
        through `g` (the larger of the two directions). */
    float drawScale (juce::Graphics& g, const Picture& picture, juce::Rectangle<float> area);

    /** An embedded picture drawn whole, stretched into an area: taken at half resolution at first
        and again, finer, once an area needs more. Message thread. */
    class StretchedPicture
    {
    public:
        StretchedPicture (const void* data, int size);

        void draw (juce::Graphics&, juce::Rectangle<float> area);
        const Picture& picture() const noexcept { return held; }
        bool isValid() const noexcept { return held.isValid(); }

    private:
        const void* data;
        int size;
        Picture held;
    };

    struct Source { const void* data; int size; int frames = 1; int reduction = 1; };

    /** Decodes, several at a time, the pictures not yet held at their reduction or finer. */
    void preload (const std::vector<Source>& sources);

    /** How many pictures are decoded now, and the bytes of their pixels (for a measurement or a test). */
    int numDecoded();
    juce::int64 decodedBytes();

    /** Decodes an embedded strip at a reduction without the store (a reduction of 2 falls back
        to 1 for a strip whose height does not divide into its frames). */
    Picture decode (const void* data, int size, int frames, int reduction);

    /** A decoded picture's reduced form, each 2x2 block of each frame averaged (transparent
        beyond odd edges): what the store makes of a picture it cannot halve while decoding. */
    juce::Image halve (const juce::Image& strip, int frames);
}
