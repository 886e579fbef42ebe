/*
 * Opens a path without blocking, then judges what was opened by its descriptor, not by its name,
 * so the answer holds for the very file that Read reads. Open comes first, and Read goes on only
 * after it gave Plain.
 */
#include "platform/PlainFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PlainFile::~PlainFile()
{
    if (handle >= 0)
    {
        close(static_cast<int>(handle));
    }
}

PlainFile::Opened PlainFile::Open(const std::string& path, std::uintmax_t& size, std::string& why)
{
    why.clear();
    // Without waiting: a FIFO without a writer would block an ordinary open for good.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
    {
        const int error = errno;
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either.
        if (error == ENOENT || error == ENOTDIR)
        {
            return Opened::Missing;
        }
        why = std::strerror(error);
        return Opened::Failed;
    }
    // Kept before the checks, so that the destructor closes it on the failing returns below too.
    handle = fd;
    struct stat status = {};
    if (fstat(fd, &status) != 0)
    {
        why = std::strerror(errno);
        return Opened::Failed;
    }
    if (S_ISDIR(status.st_mode))
    {
        why = std::strerror(EISDIR);
        return Opened::NotPlain;
    }
    if (!S_ISREG(status.st_mode))
    {
        why = "not a plain file (a FIFO or a device)";
        return Opened::NotPlain;
    }
    size = static_cast<std::uintmax_t>(status.st_size);
    // A plain file never blocks; reads go on as ordinary ones.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return Opened::Plain;
}

long long PlainFile::Read(char* into, std::size_t count, std::string& why)
{
    for (;;)
    {
        const ssize_t n = read(static_cast<int>(handle), into, count);
        if (n >= 0)
        {
            return n;
        }
        // A signal that arrives before any byte was read is no failure: the read is tried again.
        if (errno != EINTR)
        {
            why = std::strerror(errno);
            return -1;
        }
    }
}
