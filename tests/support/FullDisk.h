#pragma once

// While it lives, files of this process cannot grow beyond 64 bytes: a full disk for every preset
// write. The signal the limit raises is ignored, so that the write itself reports the error.

#include <csignal>
#include <sys/resource.h>

class FullDisk
{
public:
    FullDisk()
    {
        ok = ::getrlimit (RLIMIT_FSIZE, &saved) == 0;
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = 64;
        ok = ok && ::setrlimit (RLIMIT_FSIZE, &limited) == 0;
    }

    ~FullDisk()
    {
        ::setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
    }

    bool isActive() const noexcept  { return ok; }

private:
    rlimit saved {};
    void (*previousHandler) (int) = nullptr;
    bool ok = false;
};
