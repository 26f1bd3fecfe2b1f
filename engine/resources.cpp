/*
 * Keeps resources in a map sorted by path, so a folder's contents form one contiguous run.
 */
#include "engine/resources.hpp"

#include "engine/log.hpp"

namespace engine {

void Resources::add(const std::string& path) {
    auto slash = path.rfind('/');
    // Adding a path again overwrites its entry in place, so pointers given out earlier stay valid.
    entries_[path] = Resource{path, slash == std::string::npos ? path : path.substr(slash + 1)};
}

const Resource* Resources::load(const std::string& path) const {
    auto it = entries_.find(path);
    if (it == entries_.end()) {
        log_.write("Resource not found: " + path);
        return nullptr;
    }
    return &it->second;
}

std::vector<const Resource*> Resources::loadAll(const std::string& folder) const {
    // The closing slash keeps "Avatars" from matching "Avatars2/1"; an empty folder lists the
    // paths without a slash.
    std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::vector<const Resource*> out;
    for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
        if (it->first.find('/', prefix.size()) == std::string::npos) out.push_back(&it->second);
    }
    return out;
}

}  // namespace engine
