/*
 * Opens a file once, checks that descriptor's type and size, then appends its bytes to the
 * caller's text in blocks. The first failure sets the result and reason, ends the reading and
 * still reaches the close.
 */
#include "engine/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

FileRead readRegularFile(const std::filesystem::path& path, std::string& text, std::string& why, std::size_t maxBytes) {
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is its own result and leaves `why` untouched.
        if (errno == ENOENT) return FileRead::Absent;
        why = std::strerror(errno);
        return FileRead::Failed;
    }
    struct stat st {};
    FileRead result = FileRead::Whole;
    // Asking the open descriptor, not the path, means the file checked is the file read, even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        result = FileRead::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        result = FileRead::Failed;
    } else if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
        why = tooLarge;
        result = FileRead::Failed;
    }
    char buffer[16384];
    while (result == FileRead::Whole) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            result = FileRead::Failed;
        } else if (n == 0) {
            // Text already held by the caller counts towards the limit, and a failure partway
            // leaves the blocks read so far in `text`.
            break;
        } else if (text.size() + static_cast<size_t>(n) > maxBytes) {
            why = tooLarge;  // it grew while being read
            result = FileRead::Failed;
        } else {
            text.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return result;
}

}  // namespace engine
