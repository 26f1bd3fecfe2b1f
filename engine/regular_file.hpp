#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

enum class FileRead { Whole, Absent, Failed };

// Reads a regular file whole into `text`. A FIFO or device is never read (the open does not
// wait for one), nor a file larger than `maxBytes`. Failed: `why` says what failed.
FileRead readRegularFile(const std::filesystem::path& path, std::string& text, std::string& why, std::size_t maxBytes);

}  // namespace engine
