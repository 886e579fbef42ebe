#include "platform/FileReplacement.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
bool WriteAll(int fd, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size())
    {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            errno = n == 0 ? EIO : errno;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// A fresh file to write; one that an earlier game of this process's number left behind
// when it stopped mid-save is replaced.
int OpenTemporary(const fs::path& temporary)
{
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST)
    {
        unlink(temporary.c_str());
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    return fd;
}

// The player's own permissions of an old file carry over to its replacement.
bool KeepPermissions(const fs::path& old, int replacement)
{
    struct stat status = {};
    return stat(old.c_str(), &status) != 0 || fchmod(replacement, status.st_mode & 07777) == 0;
}

// A rename reaches the disk with its folder.
void SyncFolder(const fs::path& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        fsync(fd);
        close(fd);
    }
}
} // namespace

bool FileReplacement::Write(const fs::path& temporary, const fs::path& file,
                            const std::string& text, std::string& why)
{
    const int fd = OpenTemporary(temporary);
    if (fd < 0)
    {
        why = std::strerror(errno);
        return false;
    }
    bool written = WriteAll(fd, text) && KeepPermissions(file, fd) && fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (close(fd) != 0 && written)
    {
        written = false;
        error = errno;
    }
    if (written && rename(temporary.c_str(), file.c_str()) != 0)
    {
        written = false;
        error = errno;
    }
    if (!written)
    {
        why = std::strerror(error);
        unlink(temporary.c_str());
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}
