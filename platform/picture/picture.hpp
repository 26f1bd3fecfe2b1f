#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A decoded picture: 8-bit RGBA rows, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    friend bool operator==(const Picture&, const Picture&) = default;
};

// Bounds of what is decoded: larger files or pictures are refused.
inline constexpr size_t kMaxPictureBytes = 32 * 1024 * 1024;
inline constexpr int kMaxPictureSide = 8192;

// A PNG or JPEG file's bytes; nothing for any other, corrupt or oversized file.
std::optional<Picture> decodePicture(std::string_view bytes);
// PNG bytes of the picture; empty when it cannot be encoded.
std::string encodePng(const Picture& picture);
// JPEG bytes (for tests and the local picker's sources).
std::string encodeJpeg(const Picture& picture, int quality);
// Scaled down (box filter) so that no side exceeds maxSide; as is when it fits.
Picture fitWithin(const Picture& picture, int maxSide);
// Standard Base64 with padding and no line breaks.
std::string base64(std::string_view bytes);
std::optional<std::string> fromBase64(std::string_view text);

}  // namespace platform
