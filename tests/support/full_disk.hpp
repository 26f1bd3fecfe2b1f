#pragma once
#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

namespace testing_support {

// While held, no file of this process grows past `bytes`: a write beyond that fails with
// EFBIG, as one on a full disk fails with ENOSPC (pipes and terminals are not limited).
class FullDisk {
public:
    explicit FullDisk(std::size_t bytes = 16) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit low = old_;
        low.rlim_cur = static_cast<rlim_t>(bytes);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &oldSignal_);  // else the process ends at the limit
        ::setrlimit(RLIMIT_FSIZE, &low);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::sigaction(SIGXFSZ, &oldSignal_, nullptr);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit old_{};
    struct sigaction oldSignal_ {};
};

}  // namespace testing_support
