#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Log;

// Application services: quitting, opening URLs, keeping the screen on and the device id.
// Headless: records what it was asked to do.
class Application {
public:
    // `log`, when given, hears of a device id that could not be written.
    explicit Application(std::optional<std::filesystem::path> folder, Log* log = nullptr)
        : folder_(std::move(folder)), log_(log) {}

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void openURL(const std::string& url) { openedUrls_.push_back(url); }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    void setKeepScreenOn(bool on) { keepScreenOn_ = on; }
    bool keepScreenOn() const { return keepScreenOn_; }
    // A stable id for this installation, kept in the data folder. One that could not be
    // written there is written at a later call; an id file that could not be read is left
    // alone for the run.
    const std::string& deviceId();

private:
    void saveDeviceId();

    std::optional<std::filesystem::path> folder_;
    Log* log_;
    bool deviceIdSaved_ = false;
    bool keepIdFile_ = false;  // the id file could not be read: left alone this run
    bool quitRequested_ = false;
    bool keepScreenOn_ = false;
    std::vector<std::string> openedUrls_;
    std::string deviceId_;
};

}  // namespace engine
