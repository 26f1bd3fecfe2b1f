#include "engine/application.hpp"

#include <unistd.h>

#include <fstream>
#include <random>
#include <string>

namespace engine {

const std::string& Application::deviceId() {
    if (!deviceId_.empty()) return deviceId_;
    std::filesystem::path file;
    if (folder_) {
        file = *folder_ / "device_id";
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) {  // never blocks on a FIFO in its place
            std::ifstream in(file);
            std::getline(in, deviceId_);
            if (!deviceId_.empty()) return deviceId_;
        }
    }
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
    if (!folder_) return deviceId_;  // this instance only
    std::error_code ec;
    std::filesystem::create_directories(*folder_, ec);
    std::filesystem::path tmp = file;
    tmp += ".tmp-" + std::to_string(::getpid());  // another process writes a file of its own
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << deviceId_ << '\n';
        out.flush();
        if (!out) return deviceId_;
    }
    std::filesystem::rename(tmp, file, ec);
    return deviceId_;
}

}  // namespace engine
