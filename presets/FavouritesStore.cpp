#include "presets/FavouritesStore.h"

#include "platform/AtomicFile.h"
#include "platform/FileAttributes.h"
#include "platform/FolderLock.h"

#include <string>
#include <string_view>
#include <unordered_set>

namespace
{
    const char* const rootTag = "PROPERTIES";
    const char* const valueTag = "VALUE";

    /** The store's text with each "&#10;" (how the paths' line feeds are written) made a plain line
        feed, which means the same inside an attribute. JUCE's parser appends each entity to a string
        that it measures again every time, so a store of many stars would take seconds to read. */
    juce::String textWithLiteralLineFeeds (const juce::MemoryBlock& bytes)
    {
        const std::string_view in (static_cast<const char*> (bytes.getData()), bytes.getSize());
        std::string out;
        out.reserve (in.size());

        for (size_t i = 0; i < in.size(); ++i)
        {
            if (in.compare (i, 5, "&#10;") == 0)
            {
                out += '\n';
                i += 4;
            }
            else
            {
                out += in[i];
            }
        }

        return juce::String::fromUTF8 (out.data(), (int) out.size());
    }
}

FavouritesStore::FavouritesStore (const juce::File& storeFile)
    : file (storeFile)
{
    reload();
}

juce::StringArray FavouritesStore::cleanPaths (const juce::StringArray& lines)
{
    juce::StringArray result;
    std::unordered_set<std::string> seen;
    seen.reserve ((size_t) lines.size());

    for (const auto& line : lines)
        if (! line.trim().isEmpty() && seen.insert (line.toStdString()).second)
            result.add (line);

    return result;
}

FavouritesStore::Status FavouritesStore::reload()
{
    paths.clear();
    document.reset();

    juce::MemoryBlock bytes;
    const auto outcome = FileAttributes::readRegularFile (file, maxBytes, bytes);

    if (outcome == FileAttributes::ReadOutcome::missing)
        return status = Status::missing;

    if (outcome != FileAttributes::ReadOutcome::read)
        return status = Status::unusable;

    const auto text = textWithLiteralLineFeeds (bytes);

    // An empty file holds no stars to lose (a store cut short before it was ever written).
    if (text.trim().isEmpty())
    {
        document = std::make_unique<juce::XmlElement> (rootTag);
    }
    else
    {
        juce::XmlDocument parser (text);
        document = parser.getDocumentElement();

        if (document == nullptr || parser.getLastParseError().isNotEmpty() || ! document->hasTagName (rootTag))
        {
            document.reset();
            return status = Status::unusable;
        }
    }

    juce::StringArray lines;
    for (auto* value : document->getChildWithTagNameIterator (valueTag))
    {
        if (value->getStringAttribute ("name") != key)
            continue;

        // The parser passes over some typos without a word (an unquoted value is dropped): an entry
        // without its value is a store damaged, not one without stars.
        if (! value->hasAttribute ("val"))
        {
            document.reset();
            return status = Status::unusable;
        }

        lines.addLines (value->getStringAttribute ("val"));
    }

    paths = cleanPaths (lines);
    return status = FileAttributes::read (file).readOnly ? Status::readOnly : Status::usable;
}

bool FavouritesStore::change (const std::function<void (juce::StringArray&)>& edit)
{
    lastWriteFailed = false;
    const auto folder = file.getParentDirectory();

    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
    {
        reload();
        lastWriteFailed = true;
        return false;
    }

    const FolderLock lock (folder);

    if (! lock.locked() || reload() == Status::unusable || status == Status::readOnly)
    {
        lastWriteFailed = lock.locked() == false;
        return false;
    }

    auto edited = paths;
    edit (edited);
    edited = cleanPaths (edited);

    if (document == nullptr)
        document = std::make_unique<juce::XmlElement> (rootTag);

    juce::XmlElement* entry = nullptr;
    for (auto* value : document->getChildWithTagNameIterator (valueTag))
        if (value->getStringAttribute ("name") == key)
            entry = value;

    if (entry == nullptr)
    {
        entry = document->createNewChildElement (valueTag);
        entry->setAttribute ("name", key);
    }

    entry->setAttribute ("val", edited.joinIntoString ("\n"));

    // Written where a link leads, so that a store kept elsewhere stays linked.
    const auto target = status == Status::missing ? file : FileAttributes::resolved (file);
    const auto text = document->toString();

    if (target == juce::File() || AtomicFile::write (target, text.toRawUTF8(), text.getNumBytesAsUTF8()).failed())
    {
        reload();
        lastWriteFailed = true;
        return false;
    }

    paths = edited;
    status = Status::usable;
    return true;
}

juce::String FavouritesStore::refusalMessage() const
{
    if (status == Status::readOnly)
        return "The favourites file is read-only, so the star was not changed:\n" + file.getFullPathName();

    if (lastWriteFailed)
        return "The favourites file could not be written, so the star was not changed:\n" + file.getFullPathName();

    return "The favourites file cannot be read, so the star was not changed and the file was left as it is:\n"
           + file.getFullPathName();
}
