// Whole-file reads and atomic whole-file replacement.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/system.h"

namespace gorge::System {

namespace {
bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string parentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
}  // namespace

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes, std::string* error) {
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Non-blocking, so that opening a FIFO cannot hang; anything but a regular file is refused below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return refuse(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse("not a regular file");
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return refuse("larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::string out;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int saved = errno;
            ::close(fd);
            return refuse(std::strerror(saved));
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        // The file may grow while it is read.
        if (out.size() > maxBytes) {
            ::close(fd);
            return refuse("larger than " + std::to_string(maxBytes) + " bytes");
        }
    }
    ::close(fd);
    return out;
}

bool WriteFileAtomic(const std::string& path, std::string_view content, std::string* error) {
    // A unique temporary name, so that two processes writing the same file never share one.
    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail(error, "cannot create a temporary file beside '" + path + "'");
    auto abandon = [&](const std::string& what) {
        int saved = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        return fail(error, what);
    };
    if (!writeAll(fd, content)) return abandon("cannot write '" + temp + "'");
    if (::fsync(fd) != 0) return abandon("cannot sync '" + temp + "'");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon("cannot close '" + temp + "'");
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("cannot rename '" + temp + "' to '" + path + "'");
    // The rename itself is only durable once the folder is synced. The new content is in place by
    // now, so a failure here is not a failed write.
    int dir = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace gorge::System
