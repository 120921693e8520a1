#pragma once

// The preset browser over the top of the main panel: the name bar (current preset, previous and
// next arrows, the red dot while the state differs from the preset last loaded or saved), and when
// opened the folder tree, the preset list, the six buttons and the inline panels for questions and
// names. It loads, saves, renames and deletes presets and folders as files under the
// preset root and never reaches outside it. Message thread only; the processor is not owned.

#include "ui/ButtonLAF.h"
#include "presets/MListBox.h"
#include "presets/MTreeView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

class PluginProcessor;

class MPresetManager : public juce::Component,
                       public juce::DragAndDropContainer,
                       public juce::Button::Listener,
                       public juce::Slider::Listener,
                       public juce::KeyListener,
                       public juce::MultiTimer
{
public:
    /** Name entry with a confirm and a cancel button (saving under a name, renaming). */
    class SaveAsInlinePanel : public juce::Component,
                              public juce::TextEditor::Listener
    {
    public:
        SaveAsInlinePanel();
        ~SaveAsInlinePanel() override;

        void resized() override;
        void paint (juce::Graphics&) override;
        void visibilityChanged() override;

        juce::TextEditor editor;
        LAFs::ButtonLAF confirmLookAndFeel { 33, false };
        LAFs::ButtonLAF cancelLookAndFeel { 33, false };
        juce::ToggleButton confirmButton, cancelButton;
        std::function<void (const juce::String&)> onSave;
        std::function<void()> onCancel;
        /** Called whenever the panel is hidden, however that happens. */
        std::function<void()> onHidden;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveAsInlinePanel)
    };

    /** A question with confirm and cancel, or a notice with one button (message-only mode). */
    class WarningInlinePanel : public juce::Component
    {
    public:
        WarningInlinePanel();
        ~WarningInlinePanel() override;

        void setMessageOnly (bool shouldBeMessageOnly);
        /** Shows the panel with text. */
        void setMessage (const juce::String& text);
        bool isMessageOnly() const noexcept              { return messageOnly; }
        const juce::String& getMessage() const noexcept  { return message; }

        void resized() override;
        void paint (juce::Graphics&) override;
        void visibilityChanged() override;

        LAFs::ButtonLAF confirmLookAndFeel { 33, false };
        LAFs::ButtonLAF cancelLookAndFeel { 33, false };
        juce::ToggleButton confirmButton, cancelButton;
        std::function<void()> onConfirm;
        std::function<void()> onCancel;
        std::function<void()> onHidden;

    private:
        juce::String message;
        bool messageOnly = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WarningInlinePanel)
    };

    explicit MPresetManager (PluginProcessor& processor);
    ~MPresetManager() override;

    //==============================================================================
    // For the main panel and the editor.
    /** Shows the stored preset name on the name bar. */
    void refreshPresetName();
    /** Shows the stored preset's folder and row without loading it (after an A/B swap). */
    void revealCurrentPreset();
    void setBrowserOpen (bool shouldBeOpen);
    bool isBrowserOpen() const;
    /** True while a question or name entry is up; a click outside the browser then keeps it open. */
    bool isAnyInlinePanelVisible() const;
    /** Clears the modified marker; processor timer 0 restarts a second later. */
    void resetModifiedState();

    /** 1 after a preset was loaded or saved (and after an A/B swap, set by the panel); the editor's
        timer resynchronises its controls and sets it back to 0. */
    int presetLoaded = 0;

    //==============================================================================
    // For the folder tree: every folder item calls folderCallback with its folder when chosen or
    // dropped on (the favourites node with favouritesFolder); the tree's Right key hands over to
    // the list. folderSelected never deletes tree items: it runs inside the tree's own callbacks.
    void folderSelected (const juce::File& folder);
    void enterListFromTree();
    std::function<void (const juce::File&)> folderCallback;
    juce::Rectangle<int> getTreeBounds() const noexcept  { return tree.getBounds(); }

    //==============================================================================
    // File operations.
    void loadPreset (const juce::File& file);
    void setCurrentPreset (const juce::File& file, bool loaded);
    void writePresetFile (const juce::File& file);
    void confirmOverwrite();
    void saveClicked();
    void saveAsClicked();
    void saveAsPanelConfirmed (const juce::String& text);
    void saveAsNamedPreset (const juce::String& text);
    void saveAsNewPreset (const juce::String& text);
    static juce::String makeLegalPresetName (const juce::String& text);
    juce::String getCurrentPresetFileName() const;
    void renameClicked();
    void startRename();
    void showRenamePanel (const juce::String& text);
    void renameSelected (const juce::String& text);
    void deleteClicked();
    void deleteSelected();
    void createNewFolder();

    /** Shows a warning box (asynchronous, one OK button); tests replace it to read the texts. */
    std::function<void (const juce::String& title, const juce::String& message)> showWarning;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override  { return false; }
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int timerID) override;

    enum TimerIds
    {
        dotRepaintTimerId = 0,   // every 500 ms: the red dot appears or goes within half a second
        rearmTimerId      = 3    // once, a second after a load or save: processor timer 0 again
    };

    //==============================================================================
    // Parts, for the panel's layout checks and for tests.
    juce::ToggleButton& getNameButton() noexcept      { return nameButton; }
    juce::ToggleButton& getPreviousButton() noexcept  { return previousButton; }
    juce::ToggleButton& getNextButton() noexcept      { return nextButton; }
    juce::ToggleButton& getNewFolderButton() noexcept { return newFolderButton; }
    juce::ToggleButton& getSaveButton() noexcept      { return saveButton; }
    juce::ToggleButton& getSaveAsButton() noexcept    { return saveAsButton; }
    juce::ToggleButton& getRenameButton() noexcept    { return renameButton; }
    juce::ToggleButton& getDeleteButton() noexcept    { return deleteButton; }
    juce::ToggleButton& getCloseButton() noexcept     { return closeButton; }
    MListBox& getList() noexcept                      { return list; }
    MTreeView& getTree() noexcept                     { return tree; }
    FavoritesTreeItem* getFavouritesItem() const noexcept { return favouritesItem; }
    MTreeViewItem* getPresetsRootItem() const noexcept    { return presetsRootItem; }
    MListBoxModel& getListModel() noexcept            { return listModel; }
    WarningInlinePanel& getOverwritePanel() noexcept     { return overwritePanel; }
    WarningInlinePanel& getDeletePanel() noexcept        { return deletePanel; }
    WarningInlinePanel& getRenameRefusalPanel() noexcept { return renameRefusalPanel; }
    SaveAsInlinePanel& getSaveAsPanel() noexcept         { return saveAsPanel; }
    SaveAsInlinePanel& getRenamePanel() noexcept         { return renamePanel; }
    const juce::File& getPresetsRoot() const noexcept     { return presetsRoot; }
    const juce::File& getFavouritesFolder() const noexcept { return favouritesFolder; }
    const juce::File& getCurrentPresetFile() const noexcept { return currentPresetFile; }
    float getDimLevel() const noexcept                 { return dimLevel; }

private:
    void toggleBrowser();
    void revealFile (const juce::File& entry);
    /** The tree rebuilt on file's folder, the list showing it with file's row selected. */
    void showFolderAndRow (const juce::File& file);
    void favouriteToggled (const juce::File& file);
    void updateButtonStates();
    void loadPresetAtOffset (int delta);
    void stepPreset (int delta);
    void handleListKey (const juce::KeyPress& key);
    /** Ctrl+S from wherever the focus is. */
    void saveShortcut();
    void handleTreeKey (const juce::KeyPress& key);
    void setUpButton (juce::ToggleButton& button, LAFs::ButtonLAF& look);

    // The folder tree's side of the browser.
    void rebuildTree (const juce::File& toSelect);
    /** Opens the way to folder's row and selects it; true when that reported the folder (the row
        was not selected before), which lists it. */
    bool selectTreeFolder (const juce::File& folder);
    /** The tree's row and the list for folder, which is read from the disk once. */
    void showFolderInTreeAndList (const juce::File& folder);
    void selectFavouritesNode();
    void focusTree();
    void layOutTree();

    juce::File storedPresetFile() const;
    juce::File currentFolderFile() const;
    juce::File selectedPresetFile() const;
    bool isInsideRoot (const juce::File& entry) const;
    /** entry, with every link resolved (for an entry yet to be made, its folder), lies in the
        root: the only places the browser writes, renames, moves or deletes. */
    bool isWritableInsideRoot (const juce::File& entry) const;
    /** Moves entry to the trash and then calls removed; where no trash can take it, asks whether to
        delete it permanently. */
    void removeEntry (const juce::File& entry, const juce::String& title, const juce::String& failure,
                      std::function<void()> removed);
    bool isRootDefault (const juce::File& file) const;
    /** Loads file into the processor; false (with a warning) when it is no preset of this plug-in. */
    bool applyPresetFile (const juce::File& file);
    /** The current folder and the cleaned name for a save; false (with a warning) when unusable. */
    bool checkSaveName (const juce::String& text, juce::File& folder, juce::String& clean);
    /** Writes the state as a preset into file. With nextFreeFile the file is new: it never replaces
        an entry that took its name meanwhile, but goes under the name nextFreeFile gives then. */
    bool writePresetTo (juce::File file, const juce::String& failureTitle, const juce::String& failureMessage,
                        const std::function<juce::File()>& nextFreeFile = {});
    void askOverwrite (const juce::File& file, const juce::String& name);
    void showNotice (WarningInlinePanel& panel, const juce::String& text);
    void showNameEntry (SaveAsInlinePanel& panel, const juce::String& text);
    void hidePanels();
    /** After a folder was made, renamed or deleted: the list and the tree show folder. */
    void showChangedFolder (const juce::File& folder);
    /** After oldFolder was renamed or moved to newFolder: the stored name and the favourites below it follow. */
    void followMovedFolder (const juce::File& oldFolder, const juce::File& newFolder);
    /** After a preset file was moved from oldFile to newFile: its star follows, and the stored name
        when it named that file. */
    void followMovedPreset (const juce::File& oldFile, const juce::File& newFile);

    juce::File currentPresetFile;
    std::unique_ptr<FavouritesStore> favouritesStore;
    LookAndFeel_MTree treeLookAndFeel;
    juce::File presetsRoot;
    juce::File favouritesFolder;
    MTreeView tree;
    // The tree's items, owned by the tree; replaced by each rebuild.
    MTreeViewItem* presetsRootItem = nullptr;
    FavoritesTreeItem* favouritesItem = nullptr;
    SuperRootItem* superRootItem = nullptr;
    MListBoxModel listModel;
    MListBox list { "File List" };
    LAFs::ButtonLAF newFolderLookAndFeel { 33, false };
    juce::ToggleButton newFolderButton;
    LAFs::ButtonLAF deleteLookAndFeel { 33, false };
    juce::ToggleButton deleteButton;
    LAFs::ButtonLAF renameLookAndFeel { 33, false };
    juce::ToggleButton renameButton;
    LAFs::ButtonLAF closeLookAndFeel { 33, false };
    juce::ToggleButton closeButton;
    LAFs::ButtonLAF previousLookAndFeel { 21, false };
    juce::ToggleButton previousButton;
    LAFs::ButtonLAF nextLookAndFeel { 22, false };
    juce::ToggleButton nextButton;
    PluginProcessor* processor;
    LAFs::ButtonLAF nameLookAndFeel { 33, false };
    juce::ToggleButton nameButton;
    float dimLevel = 0.0f;
    // What the red dot's square was last asked to show; empty when the screen may hold another.
    std::optional<bool> dotDrawnShown;
    juce::Rectangle<int> dotSquare() const;
    LAFs::ButtonLAF saveLookAndFeel { 33, false };
    juce::ToggleButton saveButton;
    WarningInlinePanel overwritePanel;
    WarningInlinePanel deletePanel;
    WarningInlinePanel renameRefusalPanel;
    LAFs::ButtonLAF saveAsLookAndFeel { 33, false };
    juce::ToggleButton saveAsButton;
    TreeEditorLAF editorLookAndFeel;
    SaveAsInlinePanel saveAsPanel;
    SaveAsInlinePanel renamePanel;

    // One-shot actions of the open panels, each bound to the file or folder its question named;
    // hiding a panel drops its action.
    std::function<void()> pendingOverwrite;
    std::function<void (const juce::String&)> pendingSave;
    std::function<void()> pendingDelete;
    std::function<void (const juce::String&)> pendingRename;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MPresetManager)
};
