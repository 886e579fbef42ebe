#pragma once

#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

// Called in a child between fork and exec: the child gets `signal` as soon as the test
// process that started it dies, however it dies (an abort and SIGKILL run no destructor).
// The signal comes when the thread that forked ends, so the child must not outlive that
// thread either. `parent` is the test's process id, taken before the fork.
inline void EndWithTest(pid_t parent, int signal)
{
    prctl(PR_SET_PDEATHSIG, signal);
    // A test that died before the call sends nothing: the child is an orphan already.
    if (getppid() != parent)
    {
        _exit(127);
    }
}
