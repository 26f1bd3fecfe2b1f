#pragma once
#include <map>
#include <string>
#include <vector>

namespace engine {

class Log;

struct Resource {
    std::string path;  // "Avatars/1", "Audio/buttonclick1"
    std::string name;  // last path element
};

// Resources addressed by path, from a manifest supplied with the build.
class Resources {
public:
    explicit Resources(Log& log) : log_(log) {}
    void add(const std::string& path);
    bool exists(const std::string& path) const { return entries_.count(path) > 0; }
    // A missing path gives null and a log line.
    const Resource* load(const std::string& path) const;
    // The entries directly inside a folder, in name order.
    std::vector<const Resource*> loadAll(const std::string& folder) const;

private:
    std::map<std::string, Resource> entries_;
    Log& log_;
};

}  // namespace engine
