#pragma once

// Opens documents and web pages with the desktop's default application. The address is handed to
// xdg-open as one argument of a directly started process: no shell sees it, and a file is only
// ever shown, never run. Only https and file addresses are accepted. Message thread.

#include <juce_core/juce_core.h>

#include <functional>

namespace DocumentLauncher
{
    /** Starts the default application for an https:// or file:// address; false when the address
        is refused or the launcher could not be started. */
    bool openUrl (const juce::String& url);

    enum class PdfCheck
    {
        openable,   // an existing regular file named *.pdf, not executable, that starts like a PDF
        missing,    // no path, nothing there, or a folder
        refused     // something else is there: another kind of file, executable, or not a PDF
    };

    PdfCheck checkPdf (const juce::File& file);

    /** Opens the document when checkPdf finds it openable; false otherwise. */
    bool openPdf (const juce::File& file);

    /** Replaces the launcher for the whole process (tests); an empty function restores xdg-open. */
    void setLauncherOverride (std::function<bool (const juce::String& url)> launcher);
}
