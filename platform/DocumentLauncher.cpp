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
        fork and exec only async-signal-safe calls are made, as a multi-threaded host requires. A pipe
        that closes on exec tells whether the program really started: the grandchild writes its errno
        into it only when exec fails. */
    bool spawnDetached (const juce::File& program, const juce::String& argument)
    {
        const juce::String programPath = program.getFullPathName();
        const char* const argv[] = { programPath.toRawUTF8(), argument.toRawUTF8(), nullptr };
        const auto maxFd = (int) juce::jlimit (256L, 65536L, ::sysconf (_SC_OPEN_MAX));

        int execReport[2];
        if (::pipe2 (execReport, O_CLOEXEC) != 0)
            return false;

        const auto child = ::fork();
        if (child < 0)
        {
            ::close (execReport[0]);
            ::close (execReport[1]);
            return false;
        }

        if (child == 0)
        {
            ::setsid();
            ::close (execReport[0]);

            const auto grandchild = ::fork();
            if (grandchild == 0)
            {
                const auto devNull = ::open ("/dev/null", O_RDWR);
                if (devNull >= 0)
                {
                    ::dup2 (devNull, 0);
                    ::dup2 (devNull, 1);
                    ::dup2 (devNull, 2);
                }

                for (int fd = 3; fd < maxFd; ++fd)
                    if (fd != execReport[1])
                        ::close (fd);

                ::execve (argv[0], const_cast<char* const*> (argv), environ);
                const int error = errno;
                [[maybe_unused]] const auto written = ::write (execReport[1], &error, sizeof (error));
                ::_exit (127);
            }

            ::_exit (grandchild < 0 ? 1 : 0);
        }

        ::close (execReport[1]);
        int status = 0;
        while (::waitpid (child, &status, 0) < 0 && errno == EINTR) {}

        // End of file without a report: the exec succeeded (or no grandchild was made, which the
        // intermediate child's status says).
        int error = 0;
        ssize_t got = 0;
        while ((got = ::read (execReport[0], &error, sizeof (error))) < 0 && errno == EINTR) {}
        ::close (execReport[0]);

        return WIFEXITED (status) && WEXITSTATUS (status) == 0 && got == 0;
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
    Launch launch (const juce::String& url)
    {
        if (! isAcceptedAddress (url))
            return Launch::refused;

        if (const auto& launcher = launcherOverride())
            return launcher (url) ? Launch::started : Launch::failed;

        const auto program = findOnPath ("xdg-open");
        if (program == juce::File())
            return Launch::noLauncher;

        return spawnDetached (program, url) ? Launch::started : Launch::failed;
    }

    bool openUrl (const juce::String& url)
    {
        return launch (url) == Launch::started;
    }

    PdfCheck checkPdf (const juce::File& file)
    {
        if (file == juce::File())
            return PdfCheck::missing;

        struct stat st {};
        if (::stat (file.getFullPathName().toRawUTF8(), &st) != 0 || S_ISDIR (st.st_mode))
            return PdfCheck::missing;

        if (! S_ISREG (st.st_mode) || ! file.hasFileExtension (".pdf"))
            return PdfCheck::refused;

        juce::FileInputStream in (file);
        if (! in.openedOk())
            return PdfCheck::refused;

        juce::MemoryBlock head;
        in.readIntoMemoryBlock (head, 1024);
        const auto* bytes = static_cast<const char*> (head.getData());
        const auto size = head.getSize();

        // An executable must be the document and nothing else from its first byte: a script ("#!")
        // or a program (ELF) could carry a PDF header further in.
        const bool executable = (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
        if (executable)
            return size >= 5 && std::memcmp (bytes, "%PDF-", 5) == 0 ? PdfCheck::openable : PdfCheck::refused;

        // A PDF names itself within its first kilobyte.
        for (size_t i = 0; i + 5 <= size; ++i)
            if (std::memcmp (bytes + i, "%PDF-", 5) == 0)
                return PdfCheck::openable;

        return PdfCheck::refused;
    }

    PdfOpen openPdf (const juce::File& file)
    {
        switch (checkPdf (file))
        {
            case PdfCheck::missing: return PdfOpen::missing;
            case PdfCheck::refused: return PdfOpen::notPdf;
            case PdfCheck::openable: break;
        }

        switch (launch (juce::URL (file).toString (false)))
        {
            case Launch::started:    return PdfOpen::opened;
            case Launch::noLauncher: return PdfOpen::noLauncher;
            case Launch::refused:
            case Launch::failed:     return PdfOpen::launchFailed;
        }

        return PdfOpen::launchFailed;
    }

    void setLauncherOverride (std::function<bool (const juce::String&)> launcher)
    {
        launcherOverride() = std::move (launcher);
    }
}
