#pragma once

#include <sys/wait.h>
#include <unistd.h>

// Runs work in a child process, standing for another instance of the
// program: it holds what work opened until the object goes. ready() tells
// whether work answered true.
struct ChildProcess
{
    pid_t pid = -1;
    int toParent = -1;
    int toChild = -1;

    template <typename Work> explicit ChildProcess(Work work)
    {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            const char ok = work() ? 'y' : 'n';
            (void)!::write(up[1], &ok, 1);
            char c;
            (void)!::read(down[0], &c, 1);
            ::_exit(0);
        }
        toParent = up[0];
        toChild = down[1];
    }
    bool ready()
    {
        char c = 0;
        return ::read(toParent, &c, 1) == 1 && c == 'y';
    }
    ~ChildProcess()
    {
        (void)!::write(toChild, "x", 1);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
};
