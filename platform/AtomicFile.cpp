/*
 * Every writer here ends in publish, whose Mode decides how the target is checked beforehand and
 * how the finished temporary file gets its name. The order inside is fixed: check the target,
 * write, flush and close the temporary file, give it the name, then flush the folder.
 * replaceUnchanged also needs an Identity that the caller took earlier with identityOf. No state
 * is kept between calls.
 */
#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    juce::Result failure (const juce::String& what, const juce::File& target, int error)
    {
        return juce::Result::fail (what + " \"" + target.getFullPathName() + "\": "
                                   + juce::String (std::strerror (error)));
    }

    // A rename changes the folder, not the file, so the folder needs its own flush to outlast a
    // power cut. Errors are ignored because the target already has its new content by then.
    void syncFolder (const juce::File& folder)
    {
        const auto fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0)
        {
            ::fsync (fd);
            ::close (fd);
        }
    }
}

namespace AtomicFile
{
    namespace
    {
        enum class Mode { replace, createNew, replaceUnchanged };

        Identity identityFromStat (const struct stat& st)
        {
            Identity id;
            id.device = (juce::uint64) st.st_dev;
            id.inode = (juce::uint64) st.st_ino;
            id.size = (juce::int64) st.st_size;
            // Seconds and nanoseconds become one count: 5 s and 20 ns give 5000000020.
            id.modifiedNs = (juce::int64) st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec;
            return id;
        }

        /** The final step of a new file: a rename that refuses an existing name, or a hard link
            where the file system has no such rename. */
        int publishNew (const char* from, const char* to)
        {
            // Returns 0 or the errno value, so the caller can tell EEXIST from other failures.
            if (::renameat2 (AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
                return 0;

            // These two mean that the file system or the kernel lacks the no-replace rename. Any
            // other error, EEXIST included, is final.
            if (errno != EINVAL && errno != ENOSYS)
                return errno;

            // link also fails with EEXIST on a taken name. On success both names lead to the same
            // file until the temporary one is removed.
            if (::link (from, to) != 0)
                return errno;

            ::unlink (from);
            return 0;
        }

        juce::Result publish (const juce::File& target, const void* data, size_t size, Mode mode,
                              const Identity& expected, bool* nameTaken);
    }

    bool writeAll (int fd, const void* data, size_t size, int& error)
    {
        auto* bytes = static_cast<const char*> (data);

        while (size > 0)
        {
            const auto written = ::write (fd, bytes, size);

            if (written < 0)
            {
                if (errno == EINTR)
                    continue;

                error = errno;
                return false;
            }

            if (written == 0)
            {
                // A zero return sets no errno, and trying again could loop forever.
                error = ENOSPC;
                return false;
            }

            // If write takes 4 of 10 bytes, the next round starts at byte 4 with 6 left.
            bytes += written;
            size -= (size_t) written;
        }

        return true;
    }

    namespace
    {
        juce::Result publish (const juce::File& target, const void* data, size_t size, Mode mode,
                              const Identity& expected, bool* nameTaken)
        {
            // Null data with size 0 is allowed and produces an empty file.
            if (target == juce::File() || (data == nullptr && size > 0))
                return juce::Result::fail ("No file to write");

            const auto folder = target.getParentDirectory();
            const auto targetPath = target.getFullPathName();

            struct stat targetInfo {};
            // Except in replace mode the entry itself is examined, so even a link that leads
            // nowhere counts as existing.
            const bool targetExists = (mode == Mode::replace ? ::stat (targetPath.toRawUTF8(), &targetInfo)
                                                             : ::lstat (targetPath.toRawUTF8(), &targetInfo)) == 0;

            // This early answer saves the write; a name taken later is caught by publishNew.
            // nameTaken must not be null in this mode.
            if (mode == Mode::createNew && targetExists)
            {
                *nameTaken = true;
                return failure ("Cannot create", target, EEXIST);
            }

            if (targetExists && ! S_ISREG (targetInfo.st_mode))
                return juce::Result::fail ("\"" + targetPath + "\" is not a file");

            // A target that has vanished counts as changed too.
            if (mode == Mode::replaceUnchanged && ! (targetExists && identityFromStat (targetInfo) == expected))
                return juce::Result::fail ("\"" + targetPath + "\" changed meanwhile");

            // A dot name keeps the temporary file out of every preset listing; the target's name is
            // shortened so that the temporary name fits the file system's limit when the target's does.
            auto stem = target.getFileName();
            // Dropping whole characters never splits a UTF-8 sequence. The longest temporary name
            // is 1 + 200 + 5 + 16 = 222 bytes, below the usual limit of 255.
            while (stem.getNumBytesAsUTF8() > 200)
                stem = stem.dropLastCharacters (1);

            // Trimming the slash turns the root folder "/" into "", giving "/.name" instead of
            // "//.name".
            const juce::File tempFile (folder.getFullPathName().trimCharactersAtEnd ("/") + "/." + stem + ".tmp-"
                                       + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
            const auto tempPath = tempFile.getFullPathName();

            // O_EXCL refuses a name that already exists. The umask reduces 0666 to the user's
            // default permissions for a new file.
            const auto fd = ::open (tempPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0)
                return failure ("Cannot create a file beside", target, errno);

            int error = 0;
            bool ok = true;

            // The temporary file is a new inode, so the old permission bits must be copied or the
            // replacement would lose them.
            if (targetExists && ::fchmod (fd, targetInfo.st_mode & 07777) != 0)
                ok = false, error = errno;

            if (ok)
                ok = writeAll (fd, data, size, error);

            // Without this flush before the rename, a crash could leave the target's name on an
            // empty or partial file.
            if (ok && ::fsync (fd) != 0)
                ok = false, error = errno;

            // The descriptor is closed even after a failure, but an earlier error is the one
            // reported.
            if (::close (fd) != 0 && ok)
                ok = false, error = errno;

            if (ok && mode == Mode::replaceUnchanged)
            {
                // Checked again just before the rename: the write above took time.
                struct stat now {};
                if (::lstat (targetPath.toRawUTF8(), &now) != 0 || ! S_ISREG (now.st_mode) || ! (identityFromStat (now) == expected))
                {
                    ::unlink (tempPath.toRawUTF8());
                    return juce::Result::fail ("\"" + targetPath + "\" changed meanwhile");
                }
            }

            if (ok && mode == Mode::createNew)
            {
                if (const auto published = publishNew (tempPath.toRawUTF8(), targetPath.toRawUTF8()); published != 0)
                {
                    ok = false, error = published;
                    *nameTaken = published == EEXIST;
                }
            }
            else if (ok && ::rename (tempPath.toRawUTF8(), targetPath.toRawUTF8()) != 0)
            {
                ok = false, error = errno;
            }

            // error was saved at the failing step, since unlink may overwrite errno.
            if (! ok)
            {
                ::unlink (tempPath.toRawUTF8());
                return failure ("Cannot write", target, error);
            }

            syncFolder (folder);
            return juce::Result::ok();
        }
    }

    juce::Result write (const juce::File& target, const void* data, size_t size)
    {
        return publish (target, data, size, Mode::replace, {}, nullptr);
    }

    juce::Result writeNew (const juce::File& target, const juce::MemoryBlock& data, bool& nameTaken)
    {
        // Cleared first, so a failure for another reason never leaves the caller's old value
        // standing.
        nameTaken = false;
        return publish (target, data.getData(), data.getSize(), Mode::createNew, {}, &nameTaken);
    }

    bool Identity::operator== (const Identity& other) const noexcept
    {
        // Size and time alone could match after a quick replacement; the inode tells the two files
        // apart. Permissions are not compared, so a chmod alone keeps the identity equal.
        return device == other.device && inode == other.inode && size == other.size && modifiedNs == other.modifiedNs;
    }

    std::optional<Identity> identityOf (const juce::File& file)
    {
        struct stat st {};
        if (file == juce::File() || ::lstat (file.getFullPathName().toRawUTF8(), &st) != 0 || ! S_ISREG (st.st_mode))
            return {};

        return identityFromStat (st);
    }

    // Success gives target a new identity, so another call needs a fresh identityOf.
    juce::Result replaceUnchanged (const juce::File& target, const juce::MemoryBlock& data, const Identity& expected)
    {
        return publish (target, data.getData(), data.getSize(), Mode::replaceUnchanged, expected, nullptr);
    }
}
