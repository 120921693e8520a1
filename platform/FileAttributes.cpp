#include "platform/FileAttributes.h"

#include <sys/stat.h>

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

        info.hidden = entry.getFileName().startsWithChar ('.');
        return info;
    }
}
