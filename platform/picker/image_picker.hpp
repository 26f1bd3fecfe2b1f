#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace platform {

// The phone's native image picker. Completion comes on the main thread from the frame loop,
// with the path of the file it wrote; a cancel completes nothing.
class ImagePicker {
public:
    using Completion = std::function<void(const std::string& path)>;
    virtual ~ImagePicker() = default;
    virtual void setCompletion(Completion done) = 0;  // one handler; the latest replaces it
    virtual void show(const std::string& title, const std::string& outputFileName, int maxSize) = 0;

    // The instance's picker, a local one provided on first use.
    static ImagePicker& of(engine::App& app);
};

// A local picker: records each show; the test picks a file or cancels. A picked PNG or JPEG
// is written as PNG under the output name (".png") in the data folder, no side above the
// maximum; any other file is copied there as it is (under the output name).
class LocalImagePicker final : public ImagePicker {
public:
    struct Shown {
        std::string title;
        std::string outputFileName;
        int maxSize;
    };
    explicit LocalImagePicker(engine::App& app);

    void setCompletion(Completion done) override { done_ = std::move(done); }
    void show(const std::string& title, const std::string& outputFileName, int maxSize) override;

    // The answer to the latest show; false when none is open.
    bool pick(const std::filesystem::path& source);
    bool cancel();
    const std::vector<Shown>& shown() const { return shown_; }
    bool open() const { return open_; }

    static LocalImagePicker& of(engine::App& app);

private:
    engine::App& app_;
    Completion done_;
    std::vector<Shown> shown_;
    bool open_ = false;
    std::optional<std::string> answer_;  // the written path, delivered next frame
};

}  // namespace platform
