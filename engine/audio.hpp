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
        ++plays_;
        if (keep_) played_.push_back({std::move(source), std::move(clip)});
    }
    // A long headless run keeps only the count.
    void setKeepRecords(bool keep) { keep_ = keep; }
    long long plays() const { return plays_; }
    const std::vector<Played>& played() const { return played_; }
    int count(const std::string& clip) const;
    void clear() { played_.clear(); }

private:
    std::vector<Played> played_;
    bool keep_ = true;
    long long plays_ = 0;
};

}  // namespace engine
