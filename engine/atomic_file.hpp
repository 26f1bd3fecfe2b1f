#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces `file` with `text` whole: written to a temporary file of this write's own beside
// it, flushed to the disk, then renamed over it. On failure `file` is left as it was, the
// temporary file is removed, `why` says what failed and false is returned. A new file gets
// `mode` less the process's umask.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view text, std::string& why,
                         unsigned mode = 0600);

}  // namespace engine
