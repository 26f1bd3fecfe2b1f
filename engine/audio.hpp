#pragma once
#include <string>
#include <vector>

namespace engine {

// Headless audio: records every clip asked to play, so tests can read what was heard.
class Audio {
public:
    struct Played {
        std::string source;  // name of the object whose audio source played
        std::string clip;
    };
    void record(const std::string& source, const std::string& clip) {
        if (keep_) played_.push_back({source, clip});
    }
    // A long headless run keeps nothing.
    void setKeepRecords(bool keep) { keep_ = keep; }
    const std::vector<Played>& played() const { return played_; }
    int count(const std::string& clip) const;
    void clear() { played_.clear(); }

private:
    std::vector<Played> played_;
    bool keep_ = true;
};

}  // namespace engine
