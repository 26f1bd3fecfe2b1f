/*
 * Loads a JSON file once at construction, serves values from slots in memory and writes the whole
 * document back after changes. A name keeps its slot index for the store's life: deleting empties
 * the value but leaves the name and its bucket, so handles stay valid. Setting or erasing a value
 * marks the store dirty, and the file is then written by a direct save() or by the frame tick.
 * When a file on disk must not be replaced, writable_ turns false and the run goes on in memory.
 */
#include "engine/key_value_store.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/atomic_file.hpp"
#include "engine/log.hpp"
#include "engine/regular_file.hpp"
#include "engine/utf8.hpp"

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

std::optional<float> floatFromJson(const json& v) {
    if (v.is_string()) {
        const auto& name = v.get_ref<const std::string&>();
        if (name == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (name == "Infinity") return std::numeric_limits<float>::infinity();
        if (name == "-Infinity") return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    // Whole numbers count as floats too, so 2 reads as 2.0. The unsigned test comes first because
    // is_number_integer() is also true for unsigned values.
    if (v.is_number_unsigned()) return static_cast<float>(v.get<uint64_t>());
    if (v.is_number_integer()) return static_cast<float>(v.get<int64_t>());
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // A double past the float range, such as 1e39, is refused: converting it would be
        // undefined.
        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
    }
    return std::nullopt;
}

std::optional<int> intFromJson(const json& v) {
    // The parser keeps non-negative integers as unsigned, so 5 takes this branch and -5 the next.
    // 2147483648 is one past the largest int and gives nothing.
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
    } else if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return static_cast<int>(i);
    }
    return std::nullopt;  // fractions, booleans and numbers past 32 bits
}

std::string tooLarge() { return "larger than " + std::to_string(KeyValueStore::kMaxFileBytes) + " bytes"; }

}  // namespace

KeyValueStore::KeyValueStore(std::optional<fs::path> folder, Log& log) : log_(log) {
    if (folder) {
        std::error_code ec;
        fs::create_directories(*folder, ec);
        file_ = *folder / "prefs.json";
        load();
    }
}

void KeyValueStore::load() {
    std::string text, why;
    switch (readRegularFile(*file_, text, why, kMaxFileBytes)) {
        // writable_ stays true here, so the first save creates the file.
        case FileRead::Absent: return;
        case FileRead::Whole: return parse(text);
        case FileRead::Failed:
            writable_ = false;
            log_.error("Key-value store file " + file_->string() + " could not be read (" + why +
                       "); left in place, this run's changes stay in memory");
            return;
    }
}

void KeyValueStore::parse(const std::string& text) {
    json doc;
    try {
        doc = json::parse(text);
        if (!doc.is_object()) throw std::runtime_error("not an object");
        for (const char* section : {"strings", "ints", "floats"})
            if (!doc.contains(section) || !doc[section].is_object())
                throw std::runtime_error(std::string("no \"") + section + "\" object");
    } catch (const json::parse_error& e) {
        // Its message quotes the text last read, which may be a stored secret: only where it failed.
        return setAside("not JSON from byte " + std::to_string(e.byte));
    } catch (const std::exception& e) {
        return setAside(e.what());
    }
    const auto leaveOut = [&](const std::string& key, const char* section, const char* what) {
        log_.error("Key-value store file " + file_->string() + ": " + section + " value of key '" + key + "' is " +
                   what + "; left out");
    };
    for (auto& [key, v] : doc["strings"].items()) {
        // Values go straight into the slot, not through setString(), so loading does not mark the
        // store dirty. A key found in several sections keeps the last one read: floats win over
        // ints, and ints over strings.
        if (v.is_string()) at(this->key(key)).value = std::move(v.get_ref<std::string&>());
        else leaveOut(key, "strings", "not a text");
    }
    for (auto& [key, v] : doc["ints"].items()) {
        if (auto i = intFromJson(v)) at(this->key(key)).value = *i;
        else leaveOut(key, "ints", "not a 32-bit integer");
    }
    for (auto& [key, v] : doc["floats"].items()) {
        if (auto f = floatFromJson(v)) at(this->key(key)).value = *f;
        else leaveOut(key, "floats", "not a float");
    }
}

// The corrupt file is kept under the first free name beside it; when it cannot be moved,
// it stays where it is and is never written over.
void KeyValueStore::setAside(const std::string& why) {
    std::error_code ec;
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = file_->string() + ".corrupt-" + std::to_string(n);
        if (!fs::exists(aside, ec)) break;
    }
    const std::string what = "Key-value store file " + file_->string() + " is corrupt (" + why + ")";
    if (::rename(file_->c_str(), aside.c_str()) == 0) {
        log_.error(what + "; kept as " + aside.string() + ", starting empty");
    } else {
        // Without this the next save would rename its new file over the corrupt one.
        writable_ = false;
        log_.error(what + " and could not be moved aside (" + std::strerror(errno) +
                   "); left in place, starting empty, this run's changes stay in memory");
    }
}

void storeMisuse(const char* what) {
    std::fprintf(stderr, "KeyValueStore misuse: %s\n", what);
    std::abort();
}

const KeyValueStore::Slot KeyValueStore::kAbsent{};

// Expects a name that find() did not find; key() checks that first. Slots fill in order, so the
// 65th name gets index 64 and opens the second chunk.
uint32_t KeyValueStore::add(std::string_view name) {
    if (size_ % kChunk == 0) chunks_.push_back(std::make_unique<Slot[]>(kChunk));
    const uint32_t i = size_++;
    slot(i).name.assign(name);
    // At least half the buckets stay free, which keeps probes short and lets find() stop at a free
    // one. With 64 buckets the 33rd name doubles them to 128. Entries are placed again by their
    // stored hashes, since the mask has changed, and the new name goes in after that.
    if (size_ * 2 > buckets_.size()) {
        std::vector<Bucket> old(buckets_.size() * 2);
        old.swap(buckets_);
        for (const Bucket& b : old)
            if (b.index != StoreKey::kNone) place(b);
    }
    place({hashOf(name), i});
    return i;
}

void KeyValueStore::place(Bucket bucket) {
    const size_t mask = buckets_.size() - 1;
    // The mask works as a remainder because the bucket count is a power of two: hash 130 in 128
    // buckets starts at 2. A taken bucket passes the entry to the next, wrapping from the last to
    // the first.
    size_t b = bucket.hash & mask;
    while (buckets_[b].index != StoreKey::kNone) b = (b + 1) & mask;
    buckets_[b] = bucket;
}

std::string KeyValueStore::getString(std::string_view name, const std::string& fallback) const {
    const auto* v = std::get_if<std::string>(&slotOf(name).value);
    // A stored empty text is returned as it is; only an absent key or another type gives the
    // fallback.
    return v ? *v : fallback;
}

void KeyValueStore::deleteKey(std::string_view name) {
    const uint32_t i = find(name);
    if (i != StoreKey::kNone) erase(slot(i));
}

void KeyValueStore::deleteAll() {
    for (uint32_t i = 0; i < size_; ++i) {
        Slot& s = slot(i);
        if (present(s)) erase(s);
    }
    // Set even when no key was present, so the next save still writes the file.
    dirty_ = true;
}

bool KeyValueStore::save() {
    // With no file or no changes there is nothing to lose, so this counts as success, even when
    // the file may not be written.
    if (!file_ || !dirty_) return true;
    if (!writable_) return false;
    json doc = {{"strings", json::object()}, {"ints", json::object()}, {"floats", json::object()}};
    for (uint32_t index = 0; index < size_; ++index) {
        const Slot& s = slot(index);
        if (!present(s)) continue;
        const std::string& key = s.name;
        const Value& value = s.value;
        // dump() throws on ill-formed UTF-8, so names and texts are decoded first; a difference
        // from the original shows that bytes were replaced.
        std::string name = decodeUtf8(key);
        bool bad = name != key;
        if (const auto* s = std::get_if<std::string>(&value)) {
            std::string text = decodeUtf8(*s);
            bad = bad || text != *s;
            doc["strings"][std::move(name)] = std::move(text);
        } else if (const auto* i = std::get_if<int>(&value)) {
            doc["ints"][std::move(name)] = *i;
        } else {
            doc["floats"][std::move(name)] = floatToJson(std::get<float>(value));
        }
        // insert() reports true only the first time, so a bad key is logged once and not at every
        // save.
        if (bad && badTextLogged_.insert(key).second)
            log_.error("Key-value store: key '" + decodeUtf8(key) +
                       "' or its text is not valid UTF-8; written with U+FFFD in place of the bad bytes");
    }
    const std::string text = doc.dump(1);
    // load() refuses a file over this limit, so writing one would leave the next run unable to
    // read it.
    if (text.size() > kMaxFileBytes) {
        log_.error("Key-value store could not be written to " + file_->string() + ": " + tooLarge());
        return false;
    }
    std::string why;
    if (!writeFileAtomically(*file_, text, why)) {
        log_.error("Key-value store could not be written to " + file_->string() + ": " + why);
        return false;
    }
    // Reached only after a successful write: each failure above leaves the changes marked unsaved
    // for another try.
    dirty_ = false;
    ++writes_;
    return true;
}

void KeyValueStore::flushIfDue(double now) {
    // The first call writes at once. After a flush at 10.0, a call at 10.5 returns here and one at
    // 11.0 saves.
    if (flushed_ && now - lastFlush_ < 1.0) return;
    flushed_ = true;
    lastFlush_ = now;  // a failed write is tried again a second later
    save();
}

}  // namespace engine
