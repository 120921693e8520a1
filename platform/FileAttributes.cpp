#include "platform/FileAttributes.h"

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

        info.hidden = entry.getFileName().startsWithChar ('.');
        // The mode bits as well as access(): root may write anything, but a file its owner marked
        // read-only is still one the user meant to keep.
        info.readOnly = (st.st_mode & 0222) == 0 || ::access (entry.getFullPathName().toRawUTF8(), W_OK) != 0;
        return info;
    }
}
