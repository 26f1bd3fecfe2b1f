#include "engine/application.hpp"

#include <unistd.h>

#include <random>
#include <string>

#include "engine/atomic_file.hpp"
#include "engine/log.hpp"
#include "engine/regular_file.hpp"

namespace engine {

namespace {
constexpr std::size_t kMaxIdFileBytes = 4096;  // an id and its newline, with room to spare
}  // namespace

const std::string& Application::deviceId() {
    if (deviceId_.empty() && folder_) {
        const auto file = *folder_ / "device_id";
        std::error_code ec;
        std::string text, why;
        // Anything but a regular file in its place (a FIFO, never waited for) is replaced, and so
        // is one too large for any id: no run could read an id from it.
        const bool regular = std::filesystem::is_regular_file(file, ec);
        const auto size = regular ? std::filesystem::file_size(file, ec) : 0;
        const bool oversized = regular && !ec && size > kMaxIdFileBytes;
        if (oversized && log_)
            log_->error("The device id file " + file.string() + " is larger than " + std::to_string(kMaxIdFileBytes) +
                        " bytes and holds no id; it is replaced");
        switch (regular && !oversized ? readRegularFile(file, text, why, kMaxIdFileBytes) : FileRead::Absent) {
            case FileRead::Whole:
                deviceId_ = text.substr(0, text.find('\n'));
                deviceIdSaved_ = !deviceId_.empty();
                break;
            case FileRead::Absent: break;
            case FileRead::Failed:
                // The id in it stays for the next run; this run's own is never written over it.
                keepIdFile_ = true;
                if (log_)
                    log_->error("The device id file " + file.string() + " could not be read (" + why +
                                "); left in place, this run uses an id of its own");
                break;
        }
    }
    if (deviceId_.empty()) {
        // 16 random bytes in one system call; std::random_device, which probes the processor
        // when made, only when that fails.
        unsigned char bytes[16];
        if (::getentropy(bytes, sizeof bytes) != 0) {
            std::random_device rd;
            for (auto& b : bytes) b = static_cast<unsigned char>(rd());
        }
        constexpr char hex[] = "0123456789abcdef";
        for (const unsigned char b : bytes) {
            deviceId_ += hex[b >> 4];
            deviceId_ += hex[b & 15];
        }
    }
    if (folder_ && !deviceIdSaved_ && !keepIdFile_) saveDeviceId();  // without a folder: this instance only
    return deviceId_;
}

void Application::saveDeviceId() {
    std::error_code ec;
    std::filesystem::create_directories(*folder_, ec);
    const auto file = *folder_ / "device_id";
    std::string why;
    // The file keeps the permissions it always had.
    deviceIdSaved_ = writeFileAtomically(file, deviceId_ + "\n", why, 0666);
    if (!deviceIdSaved_ && log_) log_->error("The device id could not be written to " + file.string() + ": " + why);
}

}  // namespace engine
