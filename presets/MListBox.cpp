#include "presets/MListBox.h"

#include "engine/ControlIds.h"
#include "platform/FileAttributes.h"
#include "presets/PresetTransfer.h"
#include "ui/FallbackTypeface.h"


#include <algorithm>
#include <numeric>
#include <vector>

//==============================================================================
MListBox::MListBox (const juce::String& name)
    : juce::ListBox (name, nullptr)
{
    setMouseClickGrabsKeyboardFocus (true);
}

MListBox::~MListBox()
{
    onKeyPress = nullptr;
}

void MListBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
    g.fillAll (juce::Colour (0x4c555555));
}

void MListBox::paintOverChildren (juce::Graphics& g)
{
    // Wider than the list, so the frame shows on the top, left and bottom edges only.
    g.setColour (juce::Colour (0x80d3d3d3));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, 1.1f * (float) getWidth(), (float) getHeight()), 1.0f);
}

bool MListBox::keyPressed (const juce::KeyPress& key)
{
    if (onKeyPress != nullptr)
        onKeyPress (key);

    return true;
}

//==============================================================================
MListBoxModel::MListBoxModel()
    // The stars come from the embedded face (the system's fonts may have no such glyphs); names in
    // other scripts from the installed faces that have them.
    : typeface (FallbackTypeface::getShared())
{
}

MListBoxModel::~MListBoxModel() = default;

int MListBoxModel::getNumRows()
{
    return rows.size();
}

juce::String MListBoxModel::presetNameOf (const juce::String& path)
{
    const auto name = path.fromLastOccurrenceOf ("/", false, false);
    return name.containsChar ('.') ? name.upToLastOccurrenceOf (".", false, false) : name;
}

juce::StringArray MListBoxModel::sortByPresetName (juce::StringArray paths)
{
    // The list has always been ordered by an exchange sort: size - 1 passes over every neighbour
    // pair, swapping unless the left name is strictly smaller, so equal names (ignoring case) swap
    // too and end in an order people have come to see. That order is computed here without the
    // quadratic passes. In one pass the element carried rightwards is the first of the largest seen
    // so far; so the members of a group of equal names change order only when the group's first
    // member has no larger name before it: it is then carried past the members up to the first
    // larger name. The larger names leave the group one per pass, the one with the fewest members
    // before it first, and each pass after they have all left rotates the whole group by one.
    const int n = paths.size();

    if (n < 2)
        return paths;

    std::vector<juce::String> names;
    names.reserve ((size_t) n);

    for (const auto& path : paths)
        names.push_back (presetNameOf (path));

    std::vector<int> order ((size_t) n);
    std::iota (order.begin(), order.end(), 0);
    std::stable_sort (order.begin(), order.end(), [&names] (int a, int b)
    {
        return names[(size_t) a].compareIgnoreCase (names[(size_t) b]) < 0;
    });

    // Counts, by original position, of the names larger than the group in hand (a Fenwick tree).
    std::vector<int> larger ((size_t) n + 1, 0);
    auto addLarger = [&larger, n] (int position)
    {
        for (int i = position + 1; i <= n; i += i & -i)
            ++larger[(size_t) i];
    };
    auto largerBefore = [&larger] (int position)
    {
        int count = 0;
        for (int i = position; i > 0; i -= i & -i)
            count += larger[(size_t) i];
        return count;
    };

    const int passes = n - 1;
    std::vector<int> result ((size_t) n);
    std::vector<int> members, gapCounts;

    for (int end = n; end > 0;)
    {
        int begin = end - 1;

        while (begin > 0 && names[(size_t) order[(size_t) begin - 1]].compareIgnoreCase (names[(size_t) order[(size_t) end - 1]]) == 0)
            --begin;

        // The stable sort keeps each group's members in their original order.
        members.assign (order.begin() + begin, order.begin() + end);
        const int size = end - begin;
        const int largerTotal = n - end;

        // gapCounts[j]: the larger names with exactly j members of the group before them.
        gapCounts.assign ((size_t) size + 1, 0);
        int before = 0;

        for (int j = 0; j < size; ++j)
        {
            const auto upTo = largerBefore (members[(size_t) j]);
            gapCounts[(size_t) j] = upTo - before;
            before = upTo;
        }

        gapCounts[(size_t) size] = largerTotal - before + (passes - largerTotal);

        for (int prefix = 2; prefix <= size; ++prefix)
            if (const auto turns = gapCounts[(size_t) prefix] % prefix; turns > 0)
                std::rotate (members.begin(), members.begin() + turns, members.begin() + prefix);

        std::copy (members.begin(), members.end(), result.begin() + begin);

        for (const auto position : members)
            addLarger (position);

        end = begin;
    }

    juce::StringArray sorted;
    sorted.ensureStorageAllocated (n);

    for (const auto index : result)
        sorted.add (paths[index]);

    return sorted;
}

bool MListBoxModel::isInsideRoot (const juce::File& entry) const
{
    return presetRoot != juce::File() && (entry == presetRoot || entry.isAChildOf (presetRoot));
}

void MListBoxModel::showFolder (const juce::File& folder)
{
    showFavourites = false;
    currentFolder = folder.getFullPathName();
    rows.clear();

    if (! isInsideRoot (folder) || FileAttributes::read (folder).kind != FileAttributes::Kind::folder)
        return;

    const auto listed = folder.findChildFiles (juce::File::findFiles, false, "*");

    auto isListable = [] (const juce::File& f)
    {
        return ! f.getFileName().startsWithChar ('.') && f.hasFileExtension (presetExtension);
    };

    for (const auto& f : listed)
        if (isListable (f) && ! f.getFileNameWithoutExtension().equalsIgnoreCase ("Default"))
            rows.add (f.getFullPathName());

    rows = sortByPresetName (rows);

    for (const auto& f : listed)
        if (isListable (f) && f.getFileNameWithoutExtension().equalsIgnoreCase ("Default"))
            rows.insert (0, f.getFullPathName());
}

void MListBoxModel::setShowFavourites (bool shouldShow)
{
    showFavourites = shouldShow;
    rows.clear();

    if (! shouldShow)
    {
        showFolder (currentFolder.startsWithChar ('/') ? juce::File (currentFolder) : juce::File());
        return;
    }

    for (const auto& entry : favourites)
    {
        // The store is a file anyone can edit: only absolute paths of preset files in the root.
        if (! entry.startsWithChar ('/'))
            continue;

        const juce::File file (entry);

        if (file.getFullPathName() == entry && isInsideRoot (file)
            && FileAttributes::read (file).kind == FileAttributes::Kind::file
            && file.hasFileExtension (presetExtension))
            rows.add (entry);
    }

    rows = sortByPresetName (rows);

    if (listBox != nullptr)
        listBox->updateContent();
}

int MListBoxModel::getRowForPath (const juce::String& path) const
{
    return rows.indexOf (path);
}

juce::String MListBoxModel::getPathForRow (int row) const
{
    return juce::isPositiveAndBelow (row, rows.size()) ? rows[row] : juce::String();
}

//==============================================================================
void MListBoxModel::loadFavourites()
{
    favourites.clear();

    // Paths are case-sensitive here: "a" and "A" are two presets.
    if (store != nullptr)
        favourites = store->getPaths();
}

bool MListBoxModel::changeStore (const std::function<void (juce::StringArray&)>& edit)
{
    if (store == nullptr)
        return false;

    const bool changed = store->change (edit);
    favourites = store->getPaths();

    if (! changed && onWarning != nullptr)
        onWarning ("Favourites", store->refusalMessage());

    return changed;
}

bool MListBoxModel::addFavourite (const juce::String& path)
{
    return changeStore ([&path] (juce::StringArray& paths) { paths.add (path); });
}

bool MListBoxModel::removeFavourite (const juce::String& path)
{
    return changeStore ([&path] (juce::StringArray& paths) { paths.removeString (path); });
}

void MListBoxModel::reloadFavourites()
{
    if (store == nullptr)
        return;

    store->reload();
    loadFavourites();
}

void MListBoxModel::moveFavouritesBelow (const juce::File& oldFolder, const juce::File& newFolder)
{
    const auto moved = [&oldFolder, &newFolder] (juce::StringArray& paths)
    {
        bool changed = false;

        for (auto& entry : paths)
        {
            // Joined as text: getChildFile would read a "~" component as the home folder.
            if (entry.startsWithChar ('/') && (entry == oldFolder.getFullPathName() || juce::File (entry).isAChildOf (oldFolder)))
            {
                entry = newFolder.getFullPathName() + entry.substring (oldFolder.getFullPathName().length());
                changed = true;
            }
        }

        return changed;
    };

    reloadFavourites();
    auto probe = favourites;

    if (moved (probe))
        changeStore ([&moved] (juce::StringArray& paths) { moved (paths); });
}

//==============================================================================
void MListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (rowIsSelected)
        g.fillAll (juce::Colour (0xff555555));

    if (! juce::isPositiveAndBelow (row, rows.size()))
        return;

    const auto m = starMargin (height);
    const auto s = starSide (height);
    const auto& path = rows[row];
    const bool favourite = favourites.contains (path);

    g.setColour (favourite ? juce::Colour (0xffffff00) : juce::Colour (0xffffffff));
    g.setFont (juce::Font (typeface).withHeight (0.9f * (float) s));
    g.drawText (favourite ? juce::String (juce::CharPointer_UTF8 ("\xe2\x98\x85"))
                          : juce::String (juce::CharPointer_UTF8 ("\xe2\x98\x86")),
                juce::Rectangle<int> (m, m, s, s), juce::Justification::centred, true);

    const auto x = nameX (height);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (typeface).withHeight (0.8f * (float) height));
    g.drawText (presetNameOf (path), juce::Rectangle<int> (x, 0, juce::jmax (0, width - x - 4), height),
                juce::Justification::centredLeft, true);
}

void MListBoxModel::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    if (! juce::isPositiveAndBelow (row, rows.size()) || listBox == nullptr)
        return;

    const auto rowHeight = listBox->getRowHeight();
    const auto inRow = e.getEventRelativeTo (listBox).getPosition()
                       - listBox->getRowPosition (row, true).getPosition();
    const auto m = starMargin (rowHeight);
    const auto s = starSide (rowHeight);
    const bool onStar = inRow.x >= m && inRow.x < m + s && inRow.y >= m && inRow.y < m + s;

    const auto path = rows[row];

    if (! onStar)
    {
        if (auto* owner = e.eventComponent != nullptr ? e.eventComponent->findParentComponentOfClass<MListBox>() : nullptr)
            owner->selectRow (row, true, true);

        if (juce::isPositiveAndBelow (row, rows.size()) && onClick != nullptr)
            onClick (juce::File (path));

        return;
    }

    if (favourites.contains (path))
        removeFavourite (path);
    else
        addFavourite (path);

    listBox->updateContent();
    listBox->repaintRow (row);

    if (onFavouriteToggled != nullptr)
        onFavouriteToggled (juce::File (path));
}

void MListBoxModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    if (juce::isPositiveAndBelow (row, rows.size()) && onDoubleClick != nullptr)
        onDoubleClick (juce::File (rows[row]));
}

juce::var MListBoxModel::getDragSourceDescription (const juce::SparseSet<int>& rowsToDescribe)
{
    juce::StringArray paths;

    for (int i = 0; i < rowsToDescribe.size(); ++i)
    {
        const auto row = rowsToDescribe[i];

        if (! juce::isPositiveAndBelow (row, rows.size()))
            continue;

        if (! juce::File (rows[row]).hasFileExtension (presetExtension))
            return {};

        paths.add (rows[row]);
    }

    if (paths.isEmpty())
        return {};

    return PresetTransfer::makeFilesDragDescription (paths);
}
