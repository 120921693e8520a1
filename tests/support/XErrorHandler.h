#pragma once

/** A test process that opens plug-in windows is not a JUCEApplication, so JUCE installs no X error
    handler, and Xlib's default one exits on the first error (a bare Xvfb has no window manager).
    This installs one that logs and carries on. Does nothing without a display. */
void installLoggingXErrorHandler();
