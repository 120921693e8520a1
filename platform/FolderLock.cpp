#include "platform/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FolderLock::FolderLock (const juce::File& entry)
{
    if (entry == juce::File())
        return;

    // O_NONBLOCK: a FIFO put where a store should be must not hang the open.
    fd = ::open (entry.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);

    if (fd < 0)
        return;

    while (::flock (fd, LOCK_EX) != 0)
    {
        if (errno != EINTR)
        {
            ::close (fd);
            fd = -1;
            return;
        }
    }
}

FolderLock::~FolderLock()
{
    if (fd >= 0)
        ::close (fd);   // closing the last descriptor releases the lock
}
