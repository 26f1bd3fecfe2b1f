/*
 * Stands in for a phone's picker: show opens a request, pick answers it by writing a file, and a
 * pump hands the file's path to the completion handler from the frame loop. The open request and
 * the waiting path are what links those steps, so pick does nothing without a show before it. One
 * picker object is registered under both the interface and the local type.
 */
#include "platform/picker/image_picker.hpp"

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "engine/app.hpp"
#include "platform/picture/picture.hpp"

namespace platform {

ImagePicker& ImagePicker::of(engine::App& app) {
    if (auto* p = app.find<ImagePicker>()) return *p;
    return LocalImagePicker::of(app);
}

LocalImagePicker& LocalImagePicker::of(engine::App& app) {
    if (auto* local = app.find<LocalImagePicker>()) return *local;
    // Checked before anything is provided, so a failure here leaves the app unchanged.
    if (app.find<ImagePicker>()) throw std::logic_error("another image picker is in use");
    auto picker = std::make_shared<LocalImagePicker>(app);
    app.provide<ImagePicker>(picker);
    LocalImagePicker& ref = app.provide<LocalImagePicker>(picker);
    app.addPump({.pump =
                     [&ref] {
                         if (!ref.answer_) return;
                         const std::string path = std::move(*ref.answer_);
                         // Cleared before the handler runs, so a handler that shows and picks
                         // again keeps its new answer.
                         ref.answer_.reset();
                         if (ref.done_) ref.done_(path);
                     },
                 .nextDue = [&ref] { return ref.answer_ ? engine::Pump::now : engine::Pump::idle; }});
    return ref;
}

LocalImagePicker::LocalImagePicker(engine::App& app) : app_(app) {}

void LocalImagePicker::show(const std::string& title, const std::string& outputFileName, int maxSize) {
    shown_.push_back({title, outputFileName, maxSize});
    open_ = true;
}

bool LocalImagePicker::cancel() {
    if (!open_) return false;
    open_ = false;
    return true;
}

bool LocalImagePicker::pick(const std::filesystem::path& source) {
    if (!open_) return false;
    open_ = false;
    std::ifstream in(source, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // open_ is set only after show has added an entry, so back() has one to return.
    const Shown& request = shown_.back();
    const auto folder = app_.options().dataFolder.value_or(std::filesystem::temp_directory_path());
    std::filesystem::path out = folder / request.outputFileName;
    std::string written = bytes;
    if (auto picture = decodePicture(bytes)) {
        // Appended, not put in place of an extension: photo.jpg becomes photo.jpg.png.
        out += ".png";
        written = encodePng(fitWithin(*picture, request.maxSize));
    }
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << written;
    if (!file) return false;
    answer_ = out.string();
    return true;
}

}  // namespace platform
