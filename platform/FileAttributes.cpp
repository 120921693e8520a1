#include "platform/FileAttributes.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace FileAttributes
{
    Info read (const juce::File& entry)
    {
        Info info;

        struct stat st {};
        if (entry == juce::File() || ::stat (entry.getFullPathName().toRawUTF8(), &st) != 0)
            return info;

        if (S_ISDIR (st.st_mode))
            info.kind = Kind::folder;
        else if (S_ISREG (st.st_mode))
            info.kind = Kind::file;

        struct stat own {};
        info.link = ::lstat (entry.getFullPathName().toRawUTF8(), &own) == 0 && S_ISLNK (own.st_mode);

        info.hidden = entry.getFileName().startsWithChar ('.');
        // The mode bits as well as access(): root may write anything, but a file its owner marked
        // read-only is still one the user meant to keep.
        info.readOnly = (st.st_mode & 0222) == 0 || ::access (entry.getFullPathName().toRawUTF8(), W_OK) != 0;
        return info;
    }

    juce::File resolved (const juce::File& entry)
    {
        if (entry == juce::File())
            return {};

        char buffer[PATH_MAX] {};
        if (::realpath (entry.getFullPathName().toRawUTF8(), buffer) == nullptr)
            return {};

        return juce::File (juce::CharPointer_UTF8 (buffer));
    }

    juce::File childNamed (const juce::File& folder, const juce::String& name)
    {
        if (folder == juce::File() || name.isEmpty() || name == "." || name == ".."
            || name.containsChar ('/') || name.containsChar (0))
            return {};

        const juce::File child (folder.getFullPathName().trimCharactersAtEnd ("/") + "/" + name);

        return child.getParentDirectory() == folder && child.getFileName() == name ? child : juce::File();
    }
}
