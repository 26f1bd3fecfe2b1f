#include "engine/atomic_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {
// Temporary files are named per process and per write, so no two writers share one.
std::string temporaryName(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    return file.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}
}  // namespace

bool writeFileAtomically(const std::filesystem::path& file, std::string_view text, std::string& why, unsigned mode) {
    // A name already taken is a file a writer of an earlier process with this id left behind:
    // the write takes the next name.
    std::string tmp;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 64; ++tries) {
        tmp = temporaryName(file);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd < 0 && errno != EEXIST) break;
    }
    bool ok = fd >= 0;
    size_t done = 0;
    while (ok && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0) ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tmp.c_str(), file.c_str()) == 0;
    if (!ok) {
        why = std::strerror(errno);
        if (fd >= 0) ::unlink(tmp.c_str());  // only a file this write created
        return false;
    }
    // Make the rename itself durable.
    const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace engine
