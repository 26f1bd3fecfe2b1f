/*
 * Lowers the soft descriptor limit and opens /dev/null until that fails; destruction closes those
 * descriptors and restores the limit.
 */
#pragma once
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace testing_support {

// While held, every descriptor the process may open is taken.
class NoFreeDescriptors {
public:
    NoFreeDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &old_);
        rlimit low = old_;
        // The cap keeps the filling loop short; a limit already below 256, such as 100, stays as
        // it is.
        low.rlim_cur = std::min<rlim_t>(old_.rlim_cur, 256);
        ::setrlimit(RLIMIT_NOFILE, &low);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held_.push_back(fd);
    }
    ~NoFreeDescriptors() {
        for (int fd : held_) ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &old_);
    }
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

private:
    rlimit old_{};
    std::vector<int> held_;
};

}  // namespace testing_support
