#include "engine/key_value_store.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.hpp"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// JSON has no NaN or infinities: they are kept as these names.
json floatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return f;
}
}  // namespace

float KeyValueStore::nonFinite(const std::string& name) {
    if (name == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (name == "Infinity") return std::numeric_limits<float>::infinity();
    if (name == "-Infinity") return -std::numeric_limits<float>::infinity();
    throw std::runtime_error("bad float " + name);
}

KeyValueStore::KeyValueStore(std::optional<fs::path> folder, Log& log) : log_(log) {
    if (folder) {
        std::error_code ec;
        fs::create_directories(*folder, ec);
        file_ = *folder / "prefs.json";
        load();
    }
}

void KeyValueStore::load() {
    std::error_code ec;
    if (!fs::exists(*file_, ec)) return;
    try {
        std::ifstream in(*file_);
        if (!in) throw std::runtime_error("unreadable");
        json doc = json::parse(in);
        if (!doc.is_object()) throw std::runtime_error("not an object");
        for (auto& [key, v] : doc.at("strings").items()) values_[key] = v.get<std::string>();
        for (auto& [key, v] : doc.at("ints").items()) values_[key] = v.get<int>();
        for (auto& [key, v] : doc.at("floats").items()) values_[key] = v.is_string() ? nonFinite(v.get<std::string>()) : v.get<float>();
    } catch (const std::exception& e) {
        forgetLookups();
        values_.clear();
        fs::path aside = *file_;
        for (int n = 1;; ++n) {
            aside = file_->string() + ".corrupt-" + std::to_string(n);
            if (!fs::exists(aside, ec)) break;
        }
        fs::rename(*file_, aside, ec);
        log_.error("Key-value store file " + file_->string() + " could not be read (" + e.what() +
                   "); kept as " + aside.string() + ", starting empty");
    }
}


KeyValueStore::Map::value_type* KeyValueStore::lookupByHash(std::string_view key, CachedLookup* set) const {
    auto it = const_cast<Map&>(values_).find(key);
    if (it == values_.end()) return nullptr;
    set[1] = set[0];
    set[0] = {key.data(), key.size(), &*it};  // elements keep their address until erased
    return &*it;
}

void KeyValueStore::forgetLookups() const { lookups_.fill({}); }

template <class T>
void KeyValueStore::put(std::string_view key, T value) {
    if (auto* e = lookup(key)) e->second = std::move(value);
    else values_.emplace(std::string(key), std::move(value));
    touch();
}

void KeyValueStore::putString(std::string_view key, std::string_view value) {
    if (auto* e = lookup(key)) e->second = std::string(value);
    else values_.emplace(std::string(key), std::string(value));
    touch();
}
template void KeyValueStore::put<int>(std::string_view key, int value);  // a new or retyped int key
void KeyValueStore::setFloat(std::string_view key, float value) { put(key, value); }

std::string KeyValueStore::getString(std::string_view key, const std::string& fallback) const {
    const auto* e = lookup(key);
    if (!e) return fallback;
    const auto* v = std::get_if<std::string>(&e->second);
    return v ? *v : fallback;
}

float KeyValueStore::getFloat(std::string_view key, float fallback) const {
    const auto* e = lookup(key);
    if (!e) return fallback;
    const auto* v = std::get_if<float>(&e->second);
    return v ? *v : fallback;
}

void KeyValueStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    forgetLookups();
    values_.erase(it);
    touch();
}

void KeyValueStore::deleteAll() {
    forgetLookups();
    values_.clear();
    touch();
}

bool KeyValueStore::save() {
    if (!file_ || !dirty_) return true;
    json doc = {{"strings", json::object()}, {"ints", json::object()}, {"floats", json::object()}};
    for (const auto& [key, value] : values_) {
        if (const auto* s = std::get_if<std::string>(&value)) doc["strings"][key] = *s;
        else if (const auto* i = std::get_if<int>(&value)) doc["ints"][key] = *i;
        else doc["floats"][key] = floatToJson(std::get<float>(value));
    }
    std::string text = doc.dump(1);
    fs::path tmp = file_->string() + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    size_t done = 0;
    while (ok && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0) ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tmp.c_str(), file_->c_str()) == 0;
    if (ok) {  // make the rename itself durable
        int dir = ::open(file_->parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    if (!ok) {
        log_.error("Key-value store could not be written to " + file_->string() + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    dirty_ = false;
    ++writes_;
    return true;
}

void KeyValueStore::flushIfDue(double now) {
    if (flushed_ && now - lastFlush_ < 1.0) return;
    flushed_ = true;
    lastFlush_ = now;  // a failed write is tried again a second later
    save();
}

}  // namespace engine
