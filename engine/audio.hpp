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
    void record(std::string source, std::string clip) {
        if (keep_) played_.push_back({std::move(source), std::move(clip)});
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
