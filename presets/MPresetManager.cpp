// The browser panel itself: construction, layout, painting and the modified marker's square. Opening
// and closing, the name bar's previous and next, the keys and the timers are in
// MPresetManagerNavigation.cpp; the file operations in MPresetManagerFiles.cpp; the inline panels in
// MPresetManagerPanels.cpp. Message thread only.

#include "presets/MPresetManager.h"

#include "engine/ControlIds.h"
#include "engine/PluginProcessor.h"
#include "platform/FileAttributes.h"
#include "engine/presetfolder/PresetPaths.h"

#include <cmath>
#include <cstdlib>

//==============================================================================
MPresetManager::MPresetManager (PluginProcessor& p)
    : processor (&p)
{
    // The warning lambdas set below read showWarning when they run, so assigning another function
    // to it later redirects them all.
    showWarning = MTreeView::showWarningBox;

    presetsRoot = PresetPaths::getPresetRoot();
    favouritesFolder = FavoritesTreeItem::favouritesFolder();

    // An empty root means no preset folder is known. Nothing is created then, and isInsideRoot
    // answers false for every entry.
    if (presetsRoot != juce::File() && ! presetsRoot.isDirectory())
        presetsRoot.createDirectory();

    tree.setRootItemVisible (true);
    tree.setDefaultOpenness (true);
    tree.setLookAndFeel (&treeLookAndFeel);
    rebuildTree ({});

    // presetRoot has to be set before showFolder, which lists nothing for a folder outside it.
    // With presetRoot still empty even the root itself would give no rows.
    listModel.presetRoot = presetsRoot;
    listModel.showFolder (presetsRoot);

    // The model calls this for a click beside the star box; a click on the star goes to
    // onFavouriteToggled and loads nothing. The browser stays open, so presets can be tried one
    // after another.
    listModel.onClick = [this] (const juce::File& file)
    {
        loadPreset (file);
        updateButtonStates();
    };

    listModel.onDoubleClick = [this] (const juce::File& file)
    {
        loadPreset (file);
        setBrowserOpen (false);
    };

    // Without this pointer listBoxItemClicked returns at once, because it needs the row's position
    // to tell a click on the star from one on the name.
    listModel.listBox = &list;
    listModel.onFavouriteToggled = [this] (const juce::File& file) { favouriteToggled (file); };

    // The panel owns the store and the model keeps a bare pointer to it, which the destructor
    // clears before the store goes. loadFavourites copies the paths the store already holds; it
    // does not read the disk itself.
    favouritesStore = std::make_unique<FavouritesStore> (PresetPaths::getFavouritesStoreFile());
    listModel.store = favouritesStore.get();
    listModel.loadFavourites();

    addAndMakeVisible (tree);
    list.setModel (&listModel);
    addAndMakeVisible (list);
    list.updateContent();

    const auto viewBackground = juce::Colours::black.withAlpha (0.9f);
    const auto thumb = juce::Colour (0xff808080).withAlpha (0.9f);
    tree.setColour (juce::TreeView::backgroundColourId, viewBackground);
    list.setColour (juce::ListBox::backgroundColourId, viewBackground);

    for (auto* viewport : { tree.getViewport(), list.getViewport() })
    {
        if (viewport == nullptr)
            continue;

        viewport->setColour (juce::ScrollBar::thumbColourId, thumb);
        // findColour does not ask a component's parents unless told to, so each scroll bar is
        // given the colour itself as well as the viewport.
        viewport->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, thumb);
        viewport->getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, thumb);
    }

    list.onKeyPress = [this] (const juce::KeyPress& key)
    {
        handleListKey (key);
        return true;
    };

    tree.onKeyPress = [this] (const juce::KeyPress& key)
    {
        handleTreeKey (key);
        return true;
    };

    // A drop's and the store's warnings show as every other warning of the browser does.
    tree.onWarning = [this] (const juce::String& title, const juce::String& text) { showWarning (title, text); };
    // A folder moved by a drop takes the stored name and the stars below it along, as a rename does.
    tree.onFolderMoved = [this] (const juce::File& from, const juce::File& to) { followMovedFolder (from, to); };
    tree.onPresetMoved = [this] (const juce::File& from, const juce::File& to) { followMovedPreset (from, to); };
    listModel.onWarning = [this] (const juce::String& title, const juce::String& text) { showWarning (title, text); };

    saveButton.setButtonText ("Save");
    setUpButton (saveButton, saveLookAndFeel);
    saveButton.onClick = [this] { saveClicked(); };

    overwritePanel.onConfirm = [this]
    {
        // A notice's only button dismisses it; it never saves whatever row is selected by then.
        if (overwritePanel.isMessageOnly())
            overwritePanel.setVisible (false);
        else
            confirmOverwrite();
    };
    overwritePanel.onCancel = [this]
    {
        overwritePanel.setVisible (false);
        pendingOverwrite = nullptr;
        resized();
    };
    overwritePanel.onHidden = [this] { pendingOverwrite = nullptr; };
    addChildComponent (overwritePanel);

    newFolderButton.setButtonText ("New Fldr");
    newFolderButton.onClick = [this] { createNewFolder(); };
    setUpButton (newFolderButton, newFolderLookAndFeel);

    deleteButton.setButtonText ("Delete");
    deleteButton.onClick = [this] { deleteClicked(); };
    setUpButton (deleteButton, deleteLookAndFeel);

    deletePanel.onConfirm = [this]
    {
        // With nothing pending the panel's confirm button only closes it, so a confirmation can't
        // delete whatever happens to be selected by then.
        if (pendingDelete != nullptr)
            deleteSelected();
        else
            deletePanel.setVisible (false);
    };
    deletePanel.onCancel = [this]
    {
        deletePanel.setVisible (false);
        resized();
    };
    deletePanel.onHidden = [this] { pendingDelete = nullptr; };
    addChildComponent (deletePanel);

    setWantsKeyboardFocus (true);
    list.setRowSelectedOnMouseDown (true);
    list.setMouseMoveSelectsRows (false);
    // One row at most is selected, so getSelectedRow (0) is the whole selection;
    // selectedPresetFile relies on that.
    list.setMultipleSelectionEnabled (false);

    renameButton.setButtonText ("Rename");
    // Both callbacks take a copy of this lambda. It captures only the panel's own pointer, so it
    // stays valid after the constructor's locals are gone.
    auto hideRenamePanels = [this]
    {
        renamePanel.setVisible (false);
        renameRefusalPanel.setVisible (false);
    };
    renameRefusalPanel.onConfirm = hideRenamePanels;
    renameRefusalPanel.onCancel = hideRenamePanels;
    renameButton.onClick = [this] { renameClicked(); };
    addChildComponent (renameRefusalPanel);
    setUpButton (renameButton, renameLookAndFeel);

    closeButton.setButtonText ("Close");
    closeButton.onClick = [this] { setBrowserOpen (false); };
    setUpButton (closeButton, closeLookAndFeel);

    renamePanel.onSave = [this] (const juce::String& text)
    {
        // The rename runs while the panel is still showing; onHidden clears pendingRename, so
        // hiding first could lose it.
        renameSelected (text);
        renamePanel.setVisible (false);
    };
    renamePanel.onCancel = [this]
    {
        renamePanel.setVisible (false);
        resized();
    };
    renamePanel.onHidden = [this] { pendingRename = nullptr; };
    renamePanel.editor.setLookAndFeel (&editorLookAndFeel);
    addChildComponent (renamePanel);

    saveAsButton.setButtonText ("Save as");
    saveAsButton.onClick = [this] { saveAsClicked(); };
    setUpButton (saveAsButton, saveAsLookAndFeel);

    saveAsPanel.onSave = [this] (const juce::String& text) { saveAsPanelConfirmed (text); };
    saveAsPanel.onCancel = [this]
    {
        saveAsPanel.setVisible (false);
        pendingSave = nullptr;
        repaint();
    };
    saveAsPanel.onHidden = [this] { pendingSave = nullptr; };
    saveAsPanel.editor.setLookAndFeel (&editorLookAndFeel);
    addChildComponent (saveAsPanel);

    // Keys arrive here when this panel or a child has the focus and no child has used them.
    // MListBox::keyPressed returns true for every key, so keys typed in the list go through
    // handleListKey instead.
    addKeyListener (this);

    setUpButton (nameButton, nameLookAndFeel);
    nameButton.onClick = [this] { toggleBrowser(); };

    setUpButton (previousButton, previousLookAndFeel);
    setUpButton (nextButton, nextLookAndFeel);

    // The arrows are momentary: lit while pressed, never left on by a click.
    for (auto* arrow : { &previousButton, &nextButton })
        arrow->setClickingTogglesState (false);

    previousLookAndFeel.setPressMode();
    nextLookAndFeel.setPressMode();

    setOpaque (false);
    // The panel itself lets clicks through to whatever lies behind it, while its children still
    // receive theirs.
    setInterceptsMouseClicks (false, true);

    startTimer (dotRepaintTimerId, 500);
    startTimer (rearmTimerId, 1000);

    setBrowserOpen (false);

    // A state without the entry reads "-1": nothing was marked, so no dot.
    processor->redDotShown = std::atoi (processor->getExtraValue (ExtraKeys::redDotState, extraType)
                                            .toString().toRawUTF8()) > 0;

    refreshPresetName();
    updateButtonStates();
}

// Takes apart what the constructor joined, in an order that matters: the timers stop first so that
// no tick meets a half-dismantled panel, then models, look-and-feels and listeners are detached
// while both sides of each link still exist.
MPresetManager::~MPresetManager()
{
    stopTimer (dotRepaintTimerId);
    stopTimer (rearmTimerId);

    if (list.getModel() != nullptr)
        list.setModel (nullptr);

    listModel.onDoubleClick = nullptr;
    // Cleared before favouritesStore is reset further down. With a null store the model refuses
    // changes and skips reloading instead of using a freed object.
    listModel.store = nullptr;

    tree.setLookAndFeel (nullptr);
    // This deletes the root item and the items below it, so the pointers to items are cleared
    // straight after and none is left dangling.
    tree.deleteRootItem();
    superRootItem = nullptr;
    favouritesItem = nullptr;
    presetsRootItem = nullptr;

    // A component must not keep a look-and-feel that is destroyed before it, so the editors let go
    // of theirs here, as the tree and the buttons do.
    renamePanel.editor.setLookAndFeel (nullptr);
    saveAsPanel.editor.setLookAndFeel (nullptr);

    // Every change reached the store when it was made.
    favouritesStore.reset();

    // These are the nine buttons that went through setUpButton. One added there has to be added
    // here too, or it keeps its listener and look-and-feel during destruction.
    for (auto* button : { &newFolderButton, &deleteButton, &renameButton, &closeButton, &previousButton,
                          &nextButton, &nameButton, &saveButton, &saveAsButton })
    {
        button->removeListener (this);
        button->setLookAndFeel (nullptr);
    }

    removeKeyListener (this);
}

// Gives a button its focus rules, look and listener and adds it to the panel. The button doesn't
// own look, which is why the destructor detaches it.
void MPresetManager::setUpButton (juce::ToggleButton& button, LAFs::ButtonLAF& look)
{
    // A click leaves the keyboard focus where it was, so the list's or the tree's keys go on working.
    button.setWantsKeyboardFocus (false);
    button.setMouseClickGrabsKeyboardFocus (false);
    button.setToggleable (true);
    button.setLookAndFeel (&look);
    button.setVisible (true);
    addAndMakeVisible (button);
    // The listener is called in addition to a button's onClick, so an action placed in both would
    // run twice for one click.
    button.addListener (this);
}

//==============================================================================
bool MPresetManager::isInsideRoot (const juce::File& entry) const
{
    // The root counts as inside itself. With a root of /P, both /P and /P/a/b are inside and /Pq
    // is not. MListBoxModel makes the same test against its presetRoot, so the two roots have to
    // stay equal.
    return presetsRoot != juce::File() && (entry == presetsRoot || entry.isAChildOf (presetsRoot));
}

// Nothing is cached: the name is read from the processor at each call, so the result follows
// whatever it holds at that moment.
juce::File MPresetManager::storedPresetFile() const
{
    return PresetPaths::fileForStoredName (presetsRoot,
                                           processor->getExtraValue (ExtraKeys::presetName, extraType).toString());
}

// While favourites are listed this is still the folder shown before, since setShowFavourites
// (true) leaves currentFolder alone. It need not be the folder of the selected row.
juce::File MPresetManager::currentFolderFile() const
{
    // currentFolder is always a full path this browser built; anything else is no folder.
    return listModel.currentFolder.startsWithChar ('/') ? juce::File (listModel.currentFolder) : juce::File();
}

// Returns an empty File when no row is selected: getSelectedRow gives -1, getPathForRow turns that
// into an empty string, and the test for a leading slash fails.
juce::File MPresetManager::selectedPresetFile() const
{
    const auto path = listModel.getPathForRow (list.getSelectedRow (0));

    if (! path.startsWithChar ('/'))
        return {};

    const juce::File file (path);
    // The disk is asked again because the rows are only as fresh as the last listing; a preset
    // deleted or replaced by a folder since then counts as no selection.
    return FileAttributes::read (file).kind == FileAttributes::Kind::file ? file : juce::File();
}

//==============================================================================
void MPresetManager::resized()
{
    const auto w = (double) getWidth(), h = (double) getHeight();
    // The bar's height follows the panel's height alone and is cut to whole pixels: a height of
    // 500 gives 38.57, so 38.
    const auto barHeight = (int) (h * 19.0 / 246.2963);

    auto placeWithImage = [] (juce::ToggleButton& button, LAFs::ButtonLAF& look, juce::Rectangle<int> bounds)
    {
        button.setBounds (bounds);
        // The image geometry is taken from the same rectangle as the bounds, so the picture keeps
        // pace with the button at every size.
        look.setImageGeometry (button, (float) bounds.getWidth(), (float) bounds.getHeight(), 0, 0, 0, 0);
    };

    // Horizontal places are fractions of a 1167-wide layout. At that width the previous arrow
    // covers 180 to 224, the name 233 to 748 and the next arrow 760 to 804.
    placeWithImage (nameButton, nameLookAndFeel, { (int) (w * 233.0 / 1167.0), 0, (int) (w * 515.0 / 1167.0), barHeight });
    placeWithImage (previousButton, previousLookAndFeel, { (int) (w * 180.0 / 1167.0), 0, (int) (w * 44.0 / 1167.0), barHeight });
    placeWithImage (nextButton, nextLookAndFeel, { (int) (w * 760.0 / 1167.0), 0, (int) (w * 44.0 / 1167.0), barHeight });

    // Read only after nameButton has been placed above; the tree, the list and the bottom row are
    // all measured in this height.
    const auto b = nameButton.getHeight();
    // The five panels share one rectangle, so two visible at once would cover each other.
    const juce::Rectangle<int> panelBounds ((int) (0.1 * w), (int) (0.3 * h), (int) (0.8 * w), (int) (0.4 * h));

    for (juce::Component* panel : { (juce::Component*) &overwritePanel, (juce::Component*) &deletePanel,
                                    (juce::Component*) &renameRefusalPanel, (juce::Component*) &saveAsPanel,
                                    (juce::Component*) &renamePanel })
        panel->setBounds (panelBounds);

    // At a height of 500 with b = 38 the tree and the list run from 38 to 443, and the bottom row
    // from 450 to 488, which leaves a narrow gap between them.
    tree.setBounds (0, b, (int) (0.4 * w), (int) (h - 2.5 * b));
    layOutTree();
    list.setBounds ((int) (0.4 * w), b, (int) (0.6 * w), (int) (h - 2.5 * b));
    // The minimum of 1 keeps the row height valid while the panel has no size. The model derives
    // its star box from this value: a height of 500 gives rows of 45, with a star margin of 5 and
    // a side of 35.
    list.setRowHeight (juce::jmax (1, (int) (0.09 * h)));
    list.updateContent();

    // Buttons and looks are paired by index and stand in left-to-right order, so both arrays and
    // the loop's count of 6 have to change together.
    juce::ToggleButton* bottomRow[] = { &newFolderButton, &saveButton, &saveAsButton, &renameButton, &deleteButton, &closeButton };
    LAFs::ButtonLAF* bottomLooks[] = { &newFolderLookAndFeel, &saveLookAndFeel, &saveAsLookAndFeel, &renameLookAndFeel,
                                       &deleteLookAndFeel, &closeLookAndFeel };

    // Each left edge is computed from the full width, so rounding doesn't add up: a width of 1167
    // gives 0, 194, 389, 583, 778 and 972, each button 194 wide.
    for (int i = 0; i < 6; ++i)
        placeWithImage (*bottomRow[i], *bottomLooks[i],
                        { (int) (w / 6.0 * i), (int) (h - 1.3 * b), getWidth() / 6, b });
}

void MPresetManager::paint (juce::Graphics& g)
{
    // Clamped before the cast to eight bits, where a value beyond 255 would wrap round. A level of
    // 0.5 gives 127.5, which rounds to 128.
    const auto alpha = dimLevel <= 0.0f ? 0 : dimLevel >= 1.0f ? 255 : (int) std::nearbyint (255.0f * dimLevel);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) alpha));
    // Dimming starts a tenth of the way down, below the name bar. The rectangle runs past the
    // bottom edge and is clipped there.
    g.fillRect (0, (int) (0.1 * getHeight()), getWidth(), getHeight());
}

// The dot lies on nameButton, a child, which would cover it if it were drawn in paint().
void MPresetManager::paintOverChildren (juce::Graphics& g)
{
    const auto b = nameButton.getHeight();

    if (isBrowserOpen())
    {
        // The colour literal has an alpha of zero, so without withAlpha the frame would be
        // invisible.
        g.setColour (juce::Colour (0xd3d3d3).withAlpha ((juce::uint8) 0xb2));
        // The rectangle starts b down but has the full height, so its bottom edge falls outside
        // the panel and only the top, left and right edges show.
        g.drawRect (0, b, getWidth(), getHeight(), 1);
    }

    // A paint over the dot with another state than the last one asked for leaves the square
    // unknown (perhaps only partly redrawn), so the next tick redraws all of it.
    if (g.clipRegionIntersects (dotSquare()) && dotDrawnShown != processor->redDotShown)
        dotDrawnShown.reset();

    if (processor->redDotShown)
    {
        g.setColour (juce::Colour (0xffff0000));
        // dotSquare has to cover this circle, so a change to its place or to the 2.5 must be made
        // there too.
        g.fillEllipse ((float) nameButton.getX(), (float) nameButton.getY(), (float) b / 2.5f, (float) b / 2.5f);
    }
}

juce::Rectangle<int> MPresetManager::dotSquare() const
{
    // The dot's square, rounded up with a pixel for the edge's smoothing, so none of it stays.
    const auto side = (int) std::ceil (nameButton.getHeight() / 2.5) + 1;
    // With a name button 38 high the dot is 15.2 across, which rounds up to 16, and the extra
    // pixel makes the side 17.
    return { nameButton.getX(), nameButton.getY(), side, side };
}
