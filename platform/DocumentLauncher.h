#pragma once

// Opens documents and web pages with the desktop's default application. The address is handed to
// xdg-open as one argument of a directly started process: no shell sees it, and a file is only
// ever shown, never run. Only https and file addresses are accepted. Message thread.

#include <juce_core/juce_core.h>

#include <functional>

namespace DocumentLauncher
{
    enum class Launch
    {
        started,      // the desktop's opener is running with the address
        refused,      // not an address this launcher hands on
        noLauncher,   // no opener (xdg-open) on the search path
        failed        // the opener was found but could not be started
    };

    /** Starts the default application for an https:// or file:// address. */
    Launch launch (const juce::String& url);

    /** The same, true only when the opener was started. */
    bool openUrl (const juce::String& url);

    enum class PdfCheck
    {
        openable,   // an existing regular file named *.pdf whose content is a PDF document
        missing,    // no path, nothing there, or a folder
        refused     // something else is there: another kind of file, or content that is no PDF
    };

    /** Decides by the content, not by the execute bit: file systems without Unix permissions (vfat,
        exFAT, NTFS) mark every file executable. An executable file counts only when it begins with
        the PDF header itself, so it cannot be a script or a program. */
    PdfCheck checkPdf (const juce::File& file);

    enum class PdfOpen { opened, missing, notPdf, noLauncher, launchFailed };

    /** Opens the document when checkPdf finds it openable, and says what stood in the way otherwise. */
    PdfOpen openPdf (const juce::File& file);

    /** Replaces the launcher for the whole process (tests): it returns whether it started; an empty
        function restores xdg-open. */
    void setLauncherOverride (std::function<bool (const juce::String& url)> launcher);
}
