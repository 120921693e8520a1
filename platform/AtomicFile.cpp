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
                error = ENOSPC;
                return false;
            }

            bytes += written;
            size -= (size_t) written;
        }

        return true;
    }

    juce::Result write (const juce::File& target, const void* data, size_t size)
    {
        if (target == juce::File() || (data == nullptr && size > 0))
            return juce::Result::fail ("No file to write");

        const auto folder = target.getParentDirectory();
        const auto targetPath = target.getFullPathName();

        struct stat targetInfo {};
        const bool targetExists = ::stat (targetPath.toRawUTF8(), &targetInfo) == 0;

        if (targetExists && ! S_ISREG (targetInfo.st_mode))
            return juce::Result::fail ("\"" + targetPath + "\" is not a file");

        // A dot name keeps the temporary file out of every preset listing; the target's name is
        // shortened so that the temporary name fits the file system's limit when the target's does.
        auto stem = target.getFileName();
        while (stem.getNumBytesAsUTF8() > 200)
            stem = stem.dropLastCharacters (1);

        const auto tempFile = folder.getChildFile ("." + stem + ".tmp-"
                                                   + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        const auto tempPath = tempFile.getFullPathName();

        const auto fd = ::open (tempPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return failure ("Cannot create a file beside", target, errno);

        int error = 0;
        bool ok = true;

        if (targetExists && ::fchmod (fd, targetInfo.st_mode & 07777) != 0)
            ok = false, error = errno;

        if (ok)
            ok = writeAll (fd, data, size, error);

        if (ok && ::fsync (fd) != 0)
            ok = false, error = errno;

        if (::close (fd) != 0 && ok)
            ok = false, error = errno;

        if (ok && ::rename (tempPath.toRawUTF8(), targetPath.toRawUTF8()) != 0)
            ok = false, error = errno;

        if (! ok)
        {
            ::unlink (tempPath.toRawUTF8());
            return failure ("Cannot write", target, error);
        }

        syncFolder (folder);
        return juce::Result::ok();
    }
}
