#pragma once

// The window's decoded artwork, shared by every window of the process. Each embedded PNG is
// decoded once, on first use, and kept until JUCE's GUI shuts down in this module (the last plug-in
// instance going): unlike juce::ImageCache this store runs no timer, so a host may unload the
// module from any thread, with or without a window open. Message thread, except that preload
// decodes on short-lived worker threads it joins before returning.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace EmbeddedImages
{
    struct Source { const void* data; int size; };

    /** The decoded image of an embedded array (a null image for null data or a failed decode). */
    juce::Image get (const void* data, int size);

    /** Decodes the images not yet decoded, several at a time. */
    void preload (const std::vector<Source>& sources);

    /** How many images are decoded now (for a measurement or a test). */
    int numDecoded();
}
