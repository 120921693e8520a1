#include "platform/FileMoves.h"

#include "platform/AtomicFile.h"
#include "platform/SpecialFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    juce::Result failure (const juce::String& what, const juce::File& entry, int error)
    {
        return juce::Result::fail (what + " \"" + entry.getFullPathName() + "\": " + juce::String (std::strerror (error)));
    }

    bool entryExists (const juce::File& entry, struct stat& st)
    {
        return ::lstat (entry.getFullPathName().toRawUTF8(), &st) == 0;
    }

    bool makeFolder (const juce::File& folder)
    {
        if (::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0)
            return true;

        struct stat st {};
        return errno == EEXIST && ::stat (folder.getFullPathName().toRawUTF8(), &st) == 0 && S_ISDIR (st.st_mode);
    }

    /** The path as the trash records it: percent-encoded bytes except unreserved ones and "/". */
    juce::String encodePath (const juce::String& path)
    {
        juce::String out;

        for (const auto* p = path.toRawUTF8(); *p != 0; ++p)
        {
            const auto c = (unsigned char) *p;

            if (juce::CharacterFunctions::isLetterOrDigit ((char) c) || std::strchr ("-_.!~*'()/", c) != nullptr)
                out << (char) c;
            else
                out << "%" << juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
        }

        return out;
    }

    juce::String deletionDate()
    {
        const auto now = std::time (nullptr);
        std::tm local {};
        ::localtime_r (&now, &local);
        char text[32] {};
        std::strftime (text, sizeof (text), "%Y-%m-%dT%H:%M:%S", &local);
        return text;
    }

    bool writeAll (int fd, const juce::String& text)
    {
        int error = 0;
        return AtomicFile::writeAll (fd, text.toRawUTF8(), std::strlen (text.toRawUTF8()), error);
    }
}

namespace FileMoves
{
    bool isSameEntry (const juce::File& a, const juce::File& b)
    {
        struct stat sa {}, sb {};
        return entryExists (a, sa) && entryExists (b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    }

    juce::Result renameNoReplace (const juce::File& source, const juce::File& target)
    {
        if (source == juce::File() || target == juce::File())
            return juce::Result::fail ("No file to rename");

        const auto from = source.getFullPathName().toRawUTF8();
        const auto to = target.getFullPathName().toRawUTF8();

        if (isSameEntry (source, target))
            return ::rename (from, to) == 0 ? juce::Result::ok() : failure ("Cannot rename", source, errno);

        if (::renameat2 (AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
            return juce::Result::ok();

        const auto error = errno;

        if (error != EINVAL && error != ENOSYS)
            return failure ("Cannot rename", source, error);

        // A file system without the no-replace flag: a hard link cannot replace either.
        struct stat st {};
        if (! entryExists (source, st))
            return failure ("Cannot rename", source, errno);

        if (S_ISDIR (st.st_mode))
            return juce::Result::fail ("Cannot rename the folder \"" + source.getFullPathName() + "\" safely here");

        if (::link (from, to) != 0)
            return failure ("Cannot rename", source, errno);

        if (::unlink (from) != 0)
        {
            const auto unlinkError = errno;
            ::unlink (to);
            return failure ("Cannot rename", source, unlinkError);
        }

        return juce::Result::ok();
    }

    juce::Result moveToTrash (const juce::File& entry)
    {
        struct stat st {};
        if (entry == juce::File() || ! entryExists (entry, st))
            return juce::Result::fail ("Nothing to move to the trash");

        const auto trash = SpecialFolders::getTrashFolder();
        const auto filesFolder = trash.getChildFile ("files");
        const auto infoFolder = trash.getChildFile ("info");

        if (! trash.getParentDirectory().createDirectory().wasOk()
            || ! makeFolder (trash) || ! makeFolder (filesFolder) || ! makeFolder (infoFolder))
            return juce::Result::fail ("Cannot create the trash folder \"" + trash.getFullPathName() + "\"");

        const auto name = entry.getFileName();

        for (int n = 1; n < 10000; ++n)
        {
            const auto trashName = n == 1 ? name : name + "." + juce::String (n);
            const auto info = infoFolder.getChildFile (trashName + ".trashinfo");
            const auto destination = filesFolder.getChildFile (trashName);

            // The record is claimed first (O_EXCL), as the freedesktop trash standard asks, so two
            // deletions of equal names never share one.
            const auto fd = ::open (info.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);

            if (fd < 0)
            {
                if (errno == EEXIST)
                    continue;

                return failure ("Cannot write the trash record for", entry, errno);
            }

            const auto text = "[Trash Info]\nPath=" + encodePath (entry.getFullPathName())
                              + "\nDeletionDate=" + deletionDate() + "\n";
            const bool written = writeAll (fd, text) && ::fsync (fd) == 0;
            const bool closed = ::close (fd) == 0;

            if (! written || ! closed)
            {
                ::unlink (info.getFullPathName().toRawUTF8());
                return juce::Result::fail ("Cannot write the trash record for \"" + entry.getFullPathName() + "\"");
            }

            struct stat existing {};
            if (entryExists (destination, existing))
            {
                ::unlink (info.getFullPathName().toRawUTF8());
                continue;
            }

            if (const auto moved = renameNoReplace (entry, destination); moved.failed())
            {
                ::unlink (info.getFullPathName().toRawUTF8());
                return moved;
            }

            return juce::Result::ok();
        }

        return juce::Result::fail ("The trash holds too many entries named \"" + name + "\"");
    }
}
