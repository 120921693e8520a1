#pragma once

// Input as the X server delivers it, for tests that drive a plug-in's window inside a host's: the
// plug-in's own JUCE reads its window's events from its own connection, which only the server can
// reach. Kept apart from JUCE's headers: Xlib's macros clash with JUCE's names.

namespace xinput
{
    /** The deepest window below parent, following the largest visible child at each level (the
        plug-in's window inside the host's); parent itself when it has none. 0 without a display. */
    unsigned long deepestChild (unsigned long parent);

    /** Gives the input focus to window, as a host or its window manager does on a click. */
    void focus (unsigned long window);

    /** A left press and release at (x, y) of window. */
    void click (unsigned long window, int x, int y);

    /** Presses and releases the key with the given X keysym name ("a", "BackSpace", "Left",
        "Return", "Escape", "minus") in window. */
    void key (unsigned long window, const char* keysymName);
}
