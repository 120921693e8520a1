#pragma once

// The window's main menu (about window, user guides, quick-guide page, default size, value labels,
// help box) and what its items do. The editor shows it from its menu button and hands the chosen
// item back with the few things only the editor has (its size, panel and help box) as callbacks.
// Message thread; the settings writes are synchronous.

#include "ui/PopupMenuLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>

class PluginProcessor;

namespace MainMenu
{
    enum ItemIds
    {
        aboutId       = 1,
        enPrintId     = 3,
        dePrintId     = 4,
        jaPrintId     = 5,
        enDarkId      = 6,
        deDarkId      = 7,
        jaDarkId      = 8,
        quickGuideId  = 9,
        defaultSizeId = 10,
        labelsId      = 11,
        tooltipId     = 12
    };

    /** "Dark" and "Print" of one language. */
    juce::PopupMenu buildLanguageSubmenu (int darkId, int printId);

    /** The whole menu with the labels and help-box items saying what the window shows. */
    juce::PopupMenu build (bool labelsOn, bool tooltipOn);

    /** A switch-like global option as the Default preset reader returns it: a stored 1 is off;
        2, a missing entry or an unreadable preset is on. */
    bool isStoredOptionOn (const juce::var& stored);

    /** Sets the menu's text height from the editor's height and shows the menu at the mouse, its
        toggles saying what the window shows. onResult receives the chosen item's ID, asynchronously;
        it is not called when the menu was dismissed or the editor is gone by then. */
    void showAsync (juce::Component& editor, PopupMenuLookAndFeel& lookAndFeel, bool labelsOn, bool tooltipOn,
                    std::function<void (int)> onResult);

    /** The menu's result callback: passes the item ID on unless it is 0 or the editor was deleted. */
    std::function<void (int)> guardedCallback (juce::Component& editor, std::function<void (int)> onResult);

    /** What the items need from the editor when one was chosen. */
    struct EditorHooks
    {
        std::function<void()> showAbout;              // snapshot, blurred backdrop, show request
        std::function<void()> storeEditorSize;        // the panel's, after "Set Default Size"
        std::function<void (int)> showLabelOption;    // the panel's, with the option chosen (1 off, 2 on)
        std::function<void()> repaintHelpBox;         // after the help-box toggle
        float width = 0.0f, height = 0.0f;            // the size the editor draws its panels at now
        bool plotterOn = false;                       // the analyser panel is shown
        bool labelsOn = true;                         // the panel shows its value labels
    };

    using GuidePaths = std::array<juce::String, 6>;

    /** Runs the action of one item ID; 0 (dismissed) and unknown IDs do nothing. */
    void handleResult (int id, PluginProcessor& processor, const GuidePaths& guidePaths,
                       std::atomic<float>& helpVisible, const EditorHooks& hooks);

    //==============================================================================
    /** The guides' paths in item order: English, German, Japanese dark, then the same in print
        layout, below the documents folder; empty when the folder is unknown. */
    GuidePaths buildGuidePaths();

    /** Opens a guide that is an existing PDF document; otherwise a warning box says what is wrong. */
    void openGuideFile (const juce::String& path);

    inline constexpr const char* notAPdfText = "The guide is not a PDF document.";
    inline constexpr const char* noPdfProgramText = "No program to open PDF files was found.";
    inline constexpr const char* pdfProgramFailedText = "The program to open PDF files could not be started.";
    void showFileMissingAlert();

    /** The maker's site and the quick-guide page (placeholder addresses of a reserved domain). */
    inline constexpr const char* makerSiteUrl = "https://veltronic.example.com/";
    inline constexpr const char* makerSiteCaption = "veltronic.example.com";
    inline constexpr const char* quickGuideUrl = "https://veltronic.example.com/K580_Morvid_Quick_Guide/";

    /** The asynchronous "WARNING" box with one line of text. */
    void showWarningBox (const juce::String& text);

    //==============================================================================
    // The settings items; each returns false and shows a warning box when a file could not be written.
    // The toggles start from what the window shows, not from the file: after a failed write the file
    // still holds the old choice, and the next click must still flip what the user sees.
    /** Stores the window size as the Default preset's size; new instances open at it. */
    bool saveDefaultSize (PluginProcessor& processor, float width, float height);
    /** The labels option that flips what is shown (1 off, 2 on). */
    inline int flippedLabelOption (bool labelsShown) noexcept  { return labelsShown ? 1 : 2; }
    /** Stores the flipped value labels option in every preset and in the state. */
    bool toggleLabels (PluginProcessor& processor, bool labelsShown);
    /** Flips the help box every open window shows, and stores it in the Default preset and the state. */
    bool toggleHelpVisibility (PluginProcessor& processor, std::atomic<float>& helpVisible);
}
