// Kept apart from JUCE's headers: Xlib's macros clash with JUCE's names.

#include "support/XErrorHandler.h"

#include <X11/Xlib.h>
#include <cstdio>

namespace
{
    int logXError (Display* display, XErrorEvent* event)
    {
        char text[256] = {};
        XGetErrorText (display, event->error_code, text, sizeof (text));
        std::fprintf (stderr, "X error (ignored): %s, request %d\n", text, (int) event->request_code);
        return 0;
    }
}

void installLoggingXErrorHandler()
{
    XSetErrorHandler (logXError);
}
