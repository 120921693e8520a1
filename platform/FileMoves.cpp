#include "platform/FileMoves.h"

#include "platform/AtomicFile.h"
#include "platform/FileAttributes.h"
#include "platform/SpecialFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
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

    /** The device of folder, or of its nearest existing ancestor when it does not exist yet. */
    bool deviceOfNearest (juce::File folder, dev_t& device)
    {
        for (;;)
        {
            struct stat st {};
            if (::stat (folder.getFullPathName().toRawUTF8(), &st) == 0)
            {
                device = st.st_dev;
                return true;
            }

            const auto parent = folder.getParentDirectory();
            if (parent == folder)
                return false;
            folder = parent;
        }
    }

    /** The top folder of the file system that holds entry (its mount point). */
    juce::File topFolderOf (const juce::File& entry, dev_t device)
    {
        auto top = entry.getParentDirectory();

        for (;;)
        {
            const auto parent = top.getParentDirectory();
            struct stat st {};

            if (parent == top || ::stat (parent.getFullPathName().toRawUTF8(), &st) != 0 || st.st_dev != device)
                return top;

            top = parent;
        }
    }

    /** A folder of the trash that is this user's own: a real folder (no link), owned by the user,
        made (0700) when missing. */
    bool isOwnFolder (const juce::File& folder)
    {
        const auto path = folder.getFullPathName().toRawUTF8();
        if (::mkdir (path, 0700) != 0 && errno != EEXIST)
            return false;

        struct stat st {};
        return ::lstat (path, &st) == 0 && S_ISDIR (st.st_mode) && st.st_uid == ::geteuid();
    }

    struct Trash
    {
        juce::File folder;   // holds "files" and "info"
        juce::File top;      // the file system's top folder; empty for the home trash

        /** What the record's Path= holds: the full path in the home trash, the path below the top
            folder in a file system's own trash. */
        juce::String recordedPath (const juce::File& entry) const
        {
            return top == juce::File() ? entry.getFullPathName() : entry.getRelativePathFrom (top);
        }
    };

    /** The trash that takes entry without crossing file systems, as the freedesktop trash
        standard places it: the home trash for the home trash's file system, else the top
        folder's ".Trash/<uid>" where ".Trash" is a real folder with the sticky bit, else the top
        folder's ".Trash-<uid>". None when the chosen trash cannot be made. */
    std::optional<Trash> trashFor (const juce::File& entry, const struct stat& entryInfo)
    {
        const auto home = SpecialFolders::getTrashFolder();
        dev_t homeDevice {};

        if (home != juce::File() && deviceOfNearest (home, homeDevice) && homeDevice == entryInfo.st_dev)
        {
            if (! home.getParentDirectory().createDirectory().wasOk() || ! makeFolder (home))
                return {};

            return Trash { home, {} };
        }

        const auto top = topFolderOf (entry, entryInfo.st_dev);
        const auto uid = juce::String ((juce::int64) ::geteuid());
        const auto shared = FileAttributes::childNamed (top, ".Trash");

        struct stat sharedInfo {};
        if (::lstat (shared.getFullPathName().toRawUTF8(), &sharedInfo) == 0 && S_ISDIR (sharedInfo.st_mode)
            && (sharedInfo.st_mode & S_ISVTX) != 0)
        {
            if (const auto own = FileAttributes::childNamed (shared, uid); isOwnFolder (own))
                return Trash { own, top };
        }

        if (const auto own = FileAttributes::childNamed (top, ".Trash-" + uid); isOwnFolder (own))
            return Trash { own, top };

        return {};
    }

    /** Removes entry and, for a folder, everything in it; links are removed, never followed. */
    bool removeEntry (const juce::File& entry, const struct stat& st)
    {
        const auto path = entry.getFullPathName();

        if (! S_ISDIR (st.st_mode))
            return ::unlink (path.toRawUTF8()) == 0;

        for (const auto& child : entry.findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                       juce::File::FollowSymlinks::no))
        {
            struct stat childInfo {};
            const auto named = FileAttributes::childNamed (entry, child.getFileName());

            if (named == juce::File() || ::lstat (named.getFullPathName().toRawUTF8(), &childInfo) != 0
                || ! removeEntry (named, childInfo))
                return false;
        }

        return ::rmdir (path.toRawUTF8()) == 0;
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

    juce::Result moveToTrash (const juce::File& entry, bool* noTrash)
    {
        if (noTrash != nullptr)
            *noTrash = false;

        struct stat st {};
        if (entry == juce::File() || ! entryExists (entry, st))
            return juce::Result::fail ("Nothing to move to the trash");

        auto refuse = [noTrash] (const juce::String& why)
        {
            if (noTrash != nullptr)
                *noTrash = true;
            return juce::Result::fail (why);
        };

        const auto trash = trashFor (entry, st);

        if (! trash.has_value())
            return refuse ("No trash can take \"" + entry.getFullPathName() + "\"");

        const auto filesFolder = FileAttributes::childNamed (trash->folder, "files");
        const auto infoFolder = FileAttributes::childNamed (trash->folder, "info");

        if (! makeFolder (filesFolder) || ! makeFolder (infoFolder))
            return refuse ("Cannot create the trash folder \"" + trash->folder.getFullPathName() + "\"");

        const auto name = entry.getFileName();

        for (int n = 1; n < 10000; ++n)
        {
            // Joined as plain names: a name such as "~x" is an entry of the trash, never a home folder.
            const auto trashName = n == 1 ? name : name + "." + juce::String (n);
            const auto info = FileAttributes::childNamed (infoFolder, trashName + ".trashinfo");
            const auto destination = FileAttributes::childNamed (filesFolder, trashName);

            if (info == juce::File() || destination == juce::File())
                return juce::Result::fail ("Cannot name \"" + name + "\" in the trash");

            // The record is claimed first (O_EXCL), as the freedesktop trash standard asks, so two
            // deletions of equal names never share one.
            const auto fd = ::open (info.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);

            if (fd < 0)
            {
                if (errno == EEXIST)
                    continue;

                return failure ("Cannot write the trash record for", entry, errno);
            }

            const auto text = "[Trash Info]\nPath=" + encodePath (trash->recordedPath (entry))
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
                const auto crossed = moved.getErrorMessage().endsWith (std::strerror (EXDEV));
                ::unlink (info.getFullPathName().toRawUTF8());
                return crossed ? refuse (moved.getErrorMessage()) : moved;
            }

            return juce::Result::ok();
        }

        return juce::Result::fail ("The trash holds too many entries named \"" + name + "\"");
    }

    juce::Result deletePermanently (const juce::File& entry)
    {
        struct stat st {};
        if (entry == juce::File() || ! entryExists (entry, st))
            return juce::Result::fail ("Nothing to delete");

        return removeEntry (entry, st) ? juce::Result::ok() : failure ("Cannot delete", entry, errno);
    }
}
