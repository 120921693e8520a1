#include "platform/DocumentLauncher.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
    std::function<bool (const juce::String&)>& launcherOverride()
    {
        static std::function<bool (const juce::String&)> launcher;
        return launcher;
    }

    juce::File findOnPath (const juce::String& program)
    {
        const auto* path = ::getenv ("PATH");
        juce::StringArray folders;
        folders.addTokens (path != nullptr ? juce::String (path) : juce::String ("/usr/local/bin:/usr/bin:/bin"), ":", {});

        for (const auto& folder : folders)
        {
            if (! juce::File::isAbsolutePath (folder))
                continue;

            const auto candidate = juce::File (folder).getChildFile (program);
            if (::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0 && ! candidate.isDirectory())
                return candidate;
        }

        return {};
    }

    /** Runs program with one argument in a new session, detached: the intermediate child exits at
        once (and is reaped here), so the launched program never becomes a zombie of the host. Between
        fork and exec only async-signal-safe calls are made, as a multi-threaded host requires. */
    bool spawnDetached (const juce::File& program, const juce::String& argument)
    {
        const juce::String programPath = program.getFullPathName();
        const char* const argv[] = { programPath.toRawUTF8(), argument.toRawUTF8(), nullptr };
        const auto maxFd = (int) juce::jlimit (256L, 65536L, ::sysconf (_SC_OPEN_MAX));

        const auto child = ::fork();
        if (child < 0)
            return false;

        if (child == 0)
        {
            ::setsid();

            if (::fork() == 0)
            {
                const auto devNull = ::open ("/dev/null", O_RDWR);
                if (devNull >= 0)
                {
                    ::dup2 (devNull, 0);
                    ::dup2 (devNull, 1);
                    ::dup2 (devNull, 2);
                }

                for (int fd = 3; fd < maxFd; ++fd)
                    ::close (fd);

                ::execve (argv[0], const_cast<char* const*> (argv), environ);
                ::_exit (127);
            }

            ::_exit (0);
        }

        int status = 0;
        while (::waitpid (child, &status, 0) < 0 && errno == EINTR) {}
        return WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }

    bool isAcceptedAddress (const juce::String& url)
    {
        if (url.containsChar (0) || url.containsAnyOf ("\r\n"))
            return false;

        return url.startsWith ("https://") || url.startsWith ("file:///");
    }
}

namespace DocumentLauncher
{
    bool openUrl (const juce::String& url)
    {
        if (! isAcceptedAddress (url))
            return false;

        if (const auto& launcher = launcherOverride())
            return launcher (url);

        const auto program = findOnPath ("xdg-open");
        return program != juce::File() && spawnDetached (program, url);
    }

    PdfCheck checkPdf (const juce::File& file)
    {
        if (file == juce::File())
            return PdfCheck::missing;

        struct stat st {};
        if (::stat (file.getFullPathName().toRawUTF8(), &st) != 0 || S_ISDIR (st.st_mode))
            return PdfCheck::missing;

        if (! S_ISREG (st.st_mode) || (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0
            || ! file.hasFileExtension (".pdf"))
            return PdfCheck::refused;

        // A PDF names itself within its first kilobyte.
        juce::FileInputStream in (file);
        if (! in.openedOk())
            return PdfCheck::refused;

        juce::MemoryBlock head;
        in.readIntoMemoryBlock (head, 1024);
        const auto* bytes = static_cast<const char*> (head.getData());

        for (size_t i = 0; i + 5 <= head.getSize(); ++i)
            if (std::memcmp (bytes + i, "%PDF-", 5) == 0)
                return PdfCheck::openable;

        return PdfCheck::refused;
    }

    bool openPdf (const juce::File& file)
    {
        return checkPdf (file) == PdfCheck::openable && openUrl (juce::URL (file).toString (false));
    }

    void setLauncherOverride (std::function<bool (const juce::String&)> launcher)
    {
        launcherOverride() = std::move (launcher);
    }
}
