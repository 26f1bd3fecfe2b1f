#include "engine/application.hpp"

#include <fstream>
#include <random>

namespace engine {

const std::string& Application::deviceId() {
    if (!deviceId_.empty()) return deviceId_;
    std::filesystem::path file;
    if (folder_) {
        file = *folder_ / "device_id";
        std::ifstream in(file);
        std::getline(in, deviceId_);
        if (!deviceId_.empty()) return deviceId_;
    }
    if (!folder_) {
        deviceId_ = "headless-device";
        return deviceId_;
    }
    std::random_device rd;
    static constexpr char hex[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) deviceId_ += hex[rd() % 16];
    std::error_code ec;
    std::filesystem::create_directories(*folder_, ec);
    std::ofstream(file) << deviceId_ << '\n';
    return deviceId_;
}

}  // namespace engine
