/*
 * Builds the editor's popup menu, shows it without blocking and carries out the chosen item. The
 * item ids tie the steps together: build puts them into the menu, guardedCallback passes the
 * chosen one on, and handleResult turns it into a guide to open or an action. Guide paths are made
 * separately by buildGuidePaths and handed in. Settings are written through the processor, with a
 * warning box when a write reports failure, and the hooks let the editor follow the change.
 */
#include "editor/MainMenu.h"

#include "engine/PluginProcessor.h"
#include "platform/DocumentLauncher.h"
#include "platform/SpecialFolders.h"

namespace
{
    /** The guide a menu item opens, as an index into the guide paths; -1 for other items. */
    int guideIndexOf (int id)
    {
        // These numbers must keep the order of the suffixes in buildGuidePaths: jaDarkId gives 2,
        // and entry 2 there ends in JA_D.pdf.
        switch (id)
        {
            case MainMenu::enDarkId:  return 0;
            case MainMenu::deDarkId:  return 1;
            case MainMenu::jaDarkId:  return 2;
            case MainMenu::enPrintId: return 3;
            case MainMenu::dePrintId: return 4;
            case MainMenu::jaPrintId: return 5;
            default:                  return -1;
        }
    }
}

namespace MainMenu
{
    // The two texts are the same for each language, so the id alone tells which guide was picked.
    juce::PopupMenu buildLanguageSubmenu (int darkId, int printId)
    {
        juce::PopupMenu menu;
        menu.addItem (darkId, "Dark");
        menu.addItem (printId, "Print");
        return menu;
    }

    juce::PopupMenu build (bool labelsOn, bool tooltipOn)
    {
        juce::PopupMenu manuals;
        manuals.addItem (quickGuideId, "Quick Guides");
        manuals.addSubMenu ("EN", buildLanguageSubmenu (enDarkId, enPrintId));
        manuals.addSubMenu ("DE", buildLanguageSubmenu (deDarkId, dePrintId));
        manuals.addSubMenu ("JA", buildLanguageSubmenu (jaDarkId, jaPrintId));

        juce::PopupMenu menu;
        menu.addItem (aboutId, "About");
        menu.addSubMenu ("Manuals", manuals);
        // The text states the present setting, not what a click will do; picking the item flips
        // it.
        menu.addItem (labelsId, labelsOn ? "Labels are ON" : "Labels are OFF");
        menu.addItem (tooltipId, tooltipOn ? "Tooltip is ON" : "Tooltip is OFF");
        menu.addItem (defaultSizeId, "Set Default Size");
        return menu;
    }

    bool isStoredOptionOn (const juce::var& stored)
    {
        // Options are stored as 1 for off and 2 for on: 1 - 1 is 0, so off, and 2 - 1 is 1, so on.
        // An empty var converts to 0, which gives -1, so a value that was never stored counts as
        // on.
        return (int) stored - 1 != 0;
    }

    void showAsync (juce::Component& editor, PopupMenuLookAndFeel& lookAndFeel, bool labelsOn, bool tooltipOn,
                    std::function<void (int)> onResult)
    {
        // Two percent of the editor's height, so the menu text grows with the window: an editor
        // 500 pixels high gives 10.
        lookAndFeel.menuFontHeight = (float) editor.getHeight() * 0.02f;

        auto menu = build (labelsOn, tooltipOn);
        // The menu refers to this object and does not copy it, so it has to live as long as the
        // menu is open.
        menu.setLookAndFeel (&lookAndFeel);

        menu.showMenuAsync (juce::PopupMenu::Options(), guardedCallback (editor, std::move (onResult)));
    }

    std::function<void (int)> guardedCallback (juce::Component& editor, std::function<void (int)> onResult)
    {
        // The menu is asynchronous, so the editor can be deleted before a choice arrives. The
        // SafePointer is null by then and the result is dropped.
        juce::Component::SafePointer<juce::Component> safeEditor (&editor);

        return [safeEditor, onResult = std::move (onResult)] (int id)
        {
            // JUCE reports 0 when the menu is dismissed without a choice.
            if (safeEditor != nullptr && id != 0 && onResult)
                onResult (id);
        };
    }

    void handleResult (int id, PluginProcessor& processor, const GuidePaths& guidePaths,
                       std::atomic<float>& helpVisible, const EditorHooks& hooks)
    {
        // Guide items are dealt with first, so the switch below handles only the remaining ids.
        if (const auto guide = guideIndexOf (id); guide >= 0)
        {
            openGuideFile (guidePaths[(size_t) guide]);
            return;
        }

        switch (id)
        {
            case aboutId:
                processor.storeWrapperTypeName();
                if (hooks.showAbout)
                    hooks.showAbout();
                break;

            case quickGuideId:
                DocumentLauncher::openUrl (quickGuideUrl);
                break;

            case defaultSizeId:
                // saveDefaultSize shows its own warning when it fails, and the && then skips the
                // plotter value, so the user sees one box and not two. The plotter switch is
                // stored as 2 for on and 1 for off.
                if (saveDefaultSize (processor, hooks.width, hooks.height)
                    && ! processor.setDefaultPresetValue (hooks.plotterOn ? 2 : 1, ExtraKeys::plotter, extraType))
                    showWarningBox ("The default size could not be saved in the Default preset.");
                // The hook and the host request follow whether or not the preset could be written.
                if (hooks.storeEditorSize)
                    hooks.storeEditorSize();
                processor.hostNotifyRequested = true;
                break;

            case labelsId:
                // hooks.labelsOn still holds the old state after this call, so flipping it again
                // for the hook gives the same value that was just stored.
                toggleLabels (processor, hooks.labelsOn);
                if (hooks.showLabelOption)
                    hooks.showLabelOption (flippedLabelOption (hooks.labelsOn));
                break;

            case tooltipId:
                // The flag is flipped inside this call, so it has to come before the repaint that
                // shows the new state.
                toggleHelpVisibility (processor, helpVisible);
                if (hooks.repaintHelpBox)
                    hooks.repaintHelpBox();
                break;

            default:
                break;
        }
    }

    //==============================================================================
    GuidePaths buildGuidePaths()
    {
        static constexpr const char* suffixes[] { "EN_D.pdf", "DE_D.pdf", "JA_D.pdf", "EN.pdf", "DE.pdf", "JA.pdf" };
        GuidePaths paths;

        // The loop runs over the size of GuidePaths, which must not exceed the number of suffixes.
        for (size_t i = 0; i < paths.size(); ++i)
        {
            const auto documents = SpecialFolders::getDocumentsFolder();

            // The entry stays empty but keeps its place, so the indices from guideIndexOf still
            // fit.
            if (documents == juce::File())
                continue;

            const auto relative = juce::String (makerName) + "/" + productName + "/User Guides/"
                                  + productName + " User Guide-" + suffixes[i];
            paths[i] = documents.getChildFile (relative).getFullPathName();
        }

        return paths;
    }

    void openGuideFile (const juce::String& path)
    {
        // juce::File expects an absolute path, so anything else, such as an entry buildGuidePaths
        // left empty, becomes an empty File before it reaches the launcher.
        const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();

        switch (DocumentLauncher::openPdf (file))
        {
            case DocumentLauncher::PdfOpen::opened:       break;
            case DocumentLauncher::PdfOpen::missing:      showFileMissingAlert(); break;
            case DocumentLauncher::PdfOpen::notPdf:       showWarningBox (notAPdfText); break;
            case DocumentLauncher::PdfOpen::noLauncher:   showWarningBox (noPdfProgramText); break;
            case DocumentLauncher::PdfOpen::launchFailed: showWarningBox (pdfProgramFailedText); break;
        }
    }

    void showFileMissingAlert()
    {
        showWarningBox ("File does not exist!");
    }

    void showWarningBox (const juce::String& text)
    {
        auto label = std::make_unique<juce::Label> (juce::String(), text);
        label->setJustificationType (juce::Justification::centred);
        label->setColour (juce::Label::textColourId, juce::Colour (0xfff5f5f5));
        // The dialog is sized to fit its content, so the label needs its size before the launch.
        label->setSize (300, 200);

        juce::DialogWindow::LaunchOptions options;
        options.dialogTitle = "WARNING";
        options.dialogBackgroundColour = juce::Colour (0xff555555);
        options.useNativeTitleBar = true;
        options.escapeKeyTriggersCloseButton = true;
        options.resizable = true;
        // The label now belongs to the dialog, which outlives this function: launchAsync returns
        // at once and the caller carries on while the box is open.
        options.content.setOwned (label.release());
        options.launchAsync();
    }

    //==============================================================================
    bool saveDefaultSize (PluginProcessor& processor, float width, float height)
    {
        // Only the root's Default preset is patched: a "Default" in a subfolder is a user's preset.
        const auto written = processor.setDefaultPresetValue (juce::roundToInt (width), ExtraKeys::windowWidth, extraType)
                          && processor.setDefaultPresetValue (juce::roundToInt (height), ExtraKeys::windowHeight, extraType);

        // One box covers both dimensions, as the && above does not try the height once the width
        // has failed.
        if (! written)
            showWarningBox ("The default size could not be saved in the Default preset.");

        return written;
    }

    bool toggleLabels (PluginProcessor& processor, bool labelsShown)
    {
        const auto n = flippedLabelOption (labelsShown);
        // The other presets are written in the background; a failure there is told once it is known,
        // unless the Default preset's failure was told already.
        const auto warned = std::make_shared<bool> (false);
        // The callback can run after this function has returned, so it shares ownership of the
        // flag; a reference to a local would dangle.
        const auto written = processor.setValueInAllPresets (n, ExtraKeys::globalLabels, extraType, 1,
                                                             [warned] (bool all)
                                                             {
                                                                 if (! all && ! *warned)
                                                                     showWarningBox ("The labels setting could not be saved in every preset.");
                                                             });
        // The current state takes the new value even when writing the presets failed, so the
        // user's choice still holds for this instance.
        processor.setExtraValue (n, ExtraKeys::globalLabels, extraType);
        processor.hostNotifyRequested = true;

        if (! written)
        {
            *warned = true;
            showWarningBox ("The labels setting could not be saved in every preset.");
        }

        // This is the result known on return; a later failure in the background reaches the user
        // through the callback alone.
        return written;
    }

    bool toggleHelpVisibility (PluginProcessor& processor, std::atomic<float>& helpVisible)
    {
        // The flag holds 0 or 1 but is stored one higher. With the box shown, f becomes 0 and 1 is
        // stored, which isStoredOptionOn reads as off; with it hidden, f is 1 and 2 is stored.
        const auto f = helpVisible.load() != 0.0f ? 0 : 1;
        helpVisible.exchange ((float) f);

        const auto written = processor.setDefaultPresetValue (f + 1, ExtraKeys::tooltip, extraType);
        processor.setExtraValue (f + 1, ExtraKeys::tooltip, extraType);

        if (! written)
            showWarningBox ("The help box setting could not be saved in the Default preset.");

        return written;
    }
}
