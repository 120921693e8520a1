#pragma once

// The preset list of the browser: MListBox draws the list's background and frame and hands every
// key to its owner; MListBoxModel holds the rows (one folder's presets, the Default preset first,
// or the user's favourites from all folders), paints each row with its star box and name, toggles
// favourites and reports clicks. The favourites live in a store that the browser owns; each change
// is made to the store as it is on disk, so that several plug-in instances keep each other's stars.
// Message thread only.

#include "presets/FavouritesStore.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class MListBox : public juce::ListBox
{
public:
    explicit MListBox (const juce::String& name);
    ~MListBox() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;

    /** Every key goes to onKeyPress; none reaches JUCE's list navigation or the parents. */
    bool keyPressed (const juce::KeyPress&) override;

    std::function<bool (const juce::KeyPress&)> onKeyPress;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MListBox)
};

class MListBoxModel : public juce::ListBoxModel
{
public:
    MListBoxModel();
    ~MListBoxModel() override;

    /** The key of the favourites in their store. */
    static constexpr const char* favouritesKey = FavouritesStore::key;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rowsToDescribe) override;

    /** Lists the presets of folder (nothing for a folder outside the preset root). The caller
        refreshes the list box. */
    void showFolder (const juce::File& folder);
    /** Favourites mode lists the favourites that are existing preset files inside the root; leaving
        it lists currentFolder again. */
    void setShowFavourites (bool shouldShow);

    /** paths ordered by preset name, ignoring case. */
    static juce::StringArray sortByPresetName (juce::StringArray paths);
    /** The text after the last "/" up to the last dot (to the end without a dot). */
    static juce::String presetNameOf (const juce::String& path);

    int getRowForPath (const juce::String& path) const;
    juce::String getPathForRow (int row) const;

    /** Store changes re-read the store first and write it at once; paths compare exactly. False,
        after onWarning was told why, when the store refused the change (it is left as it is). */
    bool addFavourite (const juce::String& path);
    bool removeFavourite (const juce::String& path);
    void loadFavourites();
    /** The store read again from the disk (another instance may have changed it). */
    void reloadFavourites();
    /** Every favourite at or below oldFolder moved to the same place below newFolder (a folder
        renamed or moved; given two preset files, that one star moved); one write. */
    void moveFavouritesBelow (const juce::File& oldFolder, const juce::File& newFolder);
    bool isFavourite (const juce::String& path) const  { return favourites.contains (path); }

    /** Star box geometry for a row height: margin m and side s. */
    static int starMargin (int rowHeight) noexcept  { return juce::jmax (2, rowHeight / 8); }
    static int starSide (int rowHeight) noexcept    { return juce::jmax (14, rowHeight - 2 * starMargin (rowHeight)); }
    static int nameX (int rowHeight) noexcept
    {
        return starMargin (rowHeight) + starSide (rowHeight) + juce::jmax (6, rowHeight / 6);
    }

    std::function<void (const juce::File&)> onDoubleClick;
    std::function<void (const juce::File&)> onClick;
    juce::StringArray rows;
    juce::String currentFolder;
    std::function<void (const juce::File&)> onFavouriteToggled;
    std::function<void (const juce::String& title, const juce::String& text)> onWarning;
    juce::ListBox* listBox = nullptr;
    juce::StringArray favourites;
    bool showFavourites = false;
    FavouritesStore* store = nullptr;
    /** Nothing outside this folder is ever listed. */
    juce::File presetRoot;

private:
    bool isInsideRoot (const juce::File& entry) const;
    bool changeStore (const std::function<void (juce::StringArray&)>& edit);

    juce::Typeface::Ptr typeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MListBoxModel)
};
