#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Application services: quitting, opening URLs, keeping the screen on and the device id.
// Headless: records what it was asked to do.
class Application {
public:
    explicit Application(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {}

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void openURL(const std::string& url) { openedUrls_.push_back(url); }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    void setKeepScreenOn(bool on) { keepScreenOn_ = on; }
    bool keepScreenOn() const { return keepScreenOn_; }
    // A stable id for this installation, kept in the data folder.
    const std::string& deviceId();

private:
    std::optional<std::filesystem::path> folder_;
    bool quitRequested_ = false;
    bool keepScreenOn_ = false;
    std::vector<std::string> openedUrls_;
    std::string deviceId_;
};

}  // namespace engine
