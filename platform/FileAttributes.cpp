/*
 * Answers questions about paths with direct POSIX calls and reports failure as a default or empty
 * value. Nothing is cached, so an answer holds for the moment of the call and the entry may change
 * right after.
 */
#include "platform/FileAttributes.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileAttributes
{
    Info read (const juce::File& entry)
    {
        Info info;

        struct stat st {};
        // A link that leads nowhere fails here too and keeps every default, link = false included.
        if (entry == juce::File() || ::stat (entry.getFullPathName().toRawUTF8(), &st) != 0)
            return info;

        // A device or FIFO stays unusable, yet its flags below are still filled in.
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

    ReadOutcome readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes)
    {
        bytes.reset();

        if (file == juce::File())
            return ReadOutcome::missing;

        // O_NONBLOCK lets the open of a FIFO without a writer return at once; O_NOCTTY keeps a
        // terminal from becoming the controlling one.
        const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);

        // Only ENOENT counts as missing; a denied permission, for example, is unusable.
        if (fd < 0)
            return errno == ENOENT ? ReadOutcome::missing : ReadOutcome::unusable;

        struct stat st {};
        auto outcome = ReadOutcome::unusable;

        // fstat asks about the open descriptor, so the file checked is the file read even if the
        // path is replaced meanwhile.
        if (::fstat (fd, &st) == 0 && S_ISREG (st.st_mode) && (juce::int64) st.st_size <= maxBytes)
        {
            bytes.setSize ((size_t) st.st_size);
            size_t done = 0;
            outcome = ReadOutcome::read;

            while (done < bytes.getSize())
            {
                const auto got = ::read (fd, static_cast<char*> (bytes.getData()) + done, bytes.getSize() - done);

                if (got < 0 && errno == EINTR)
                    continue;

                if (got <= 0)
                {
                    // Shorter than it said: another writer truncated it; what was read is not the file.
                    outcome = ReadOutcome::unusable;
                    break;
                }

                done += (size_t) got;
            }

            // One byte past the stated size reveals growth: a file of 100 bytes that now has 101
            // yields a byte here and is rejected.
            char extra = 0;
            if (outcome == ReadOutcome::read && ::read (fd, &extra, 1) > 0)
                outcome = ReadOutcome::unusable;   // grew while read
        }

        ::close (fd);

        // The caller never receives partial content.
        if (outcome != ReadOutcome::read)
            bytes.reset();

        return outcome;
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

        // For the root folder the trim leaves "", so "a" becomes "/a".
        const juce::File child (folder.getFullPathName().trimCharactersAtEnd ("/") + "/" + name);

        // The File is compared with what was asked for, so a path that JUCE changed on
        // construction is refused.
        return child.getParentDirectory() == folder && child.getFileName() == name ? child : juce::File();
    }
}
