/*
 * Turns PNG and JPEG bytes into RGBA pixels and back, shrinks pictures, and converts bytes to and
 * from Base64. decodePicture checks the file size and picks a decoder by the leading bytes; the
 * decoder then checks the dimensions in the header before it allocates pixels. Decoding and
 * encoding failures come back as an empty optional or an empty string. The functions share no
 * state.
 */
#include "platform/picture/picture.hpp"

#include <openssl/evp.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

bool isPng(std::string_view b) { return b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8); }
bool isJpeg(std::string_view b) {
    return b.size() >= 3 && b[0] == '\xFF' && b[1] == '\xD8' && b[2] == '\xFF';
}

// The simplified API reports errors through the image's flags; libpng's longjmp stays inside it.
std::optional<Picture> decodePng(std::string_view bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    // The header alone gives the dimensions, so an oversized picture is refused before its pixels
    // are allocated. At the limit they take 8192 * 8192 * 4 = 268435456 bytes.
    if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide || image.height > kMaxPictureSide) {
        // The begin call has allocated reading state, which has to be released when the read is
        // not finished.
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    // 16-bit samples without a gamma chunk are sRGB, as 8-bit ones are; libpng would take them as linear.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    Picture p{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    p.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return p;
}

std::optional<Picture> decodeJpeg(std::string_view bytes) {
    tjhandle handle = tjInitDecompress();
    if (!handle) return std::nullopt;
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::optional<Picture> out;
    if (tjDecompressHeader3(handle, data, static_cast<unsigned long>(bytes.size()), &width, &height, &subsampling,
                            &colourspace) == 0 &&
        width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide) {
        Picture p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
        // With TJFLAG_STOPONWARNING a truncated or damaged file fails here instead of giving a
        // partly filled picture.
        if (tjDecompress2(handle, data, static_cast<unsigned long>(bytes.size()), p.rgba.data(), width, 0, height,
                          TJPF_RGBA, TJFLAG_STOPONWARNING) == 0)
            out = std::move(p);
    }
    tjDestroy(handle);
    return out;
}

}  // namespace

std::optional<Picture> decodePicture(std::string_view bytes) {
    if (bytes.size() > kMaxPictureBytes) return std::nullopt;
    if (isPng(bytes)) return decodePng(bytes);
    if (isJpeg(bytes)) return decodeJpeg(bytes);
    return std::nullopt;
}

std::string encodePng(const Picture& picture) {
    // libpng reads width * height * 4 bytes without knowing the vector's length, so a mismatch is
    // refused first. A 2 by 3 picture needs 24 bytes.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4)
        return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer this call only works out the size needed; the second one writes the bytes and
    // sets size to what it used.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgba.data(), 0, nullptr)) return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.rgba.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

std::string encodeJpeg(const Picture& picture, int quality) {
    tjhandle handle = tjInitCompress();
    if (!handle) return {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::string out;
    if (tjCompress2(handle, picture.rgba.data(), picture.width, 0, picture.height, TJPF_RGBA, &buffer, &size, TJSAMP_444,
                    quality, 0) == 0)
        out.assign(reinterpret_cast<const char*>(buffer), size);
    // turbojpeg allocated this buffer, as it was passed in null, so tjFree must release it; null
    // is accepted when compression failed early.
    tjFree(buffer);
    tjDestroy(handle);
    return out;
}

Picture fitWithin(const Picture& picture, int maxSide) {
    const int longest = std::max(picture.width, picture.height);
    if (maxSide <= 0 || longest <= maxSide) return picture;
    // In whole numbers: a scale in floating point can put the longer side one short of maxSide.
    const auto scaled = [&](int side) { return std::max(1, static_cast<int>(std::int64_t{side} * maxSide / longest)); };
    // 4000 by 3000 with maxSide 1000 gives 1000 by 750. 1000 by 1 with maxSide 100 gives a height
    // of 0, raised to 1.
    const int w = scaled(picture.width);
    const int h = scaled(picture.height);
    Picture out{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y) {
        // An output row averages the source rows from y0 up to but not including y1; columns work
        // alike. For 5 columns made into 2, x = 0 covers 0 and 1 and x = 1 covers 2 to 4, so none
        // is left out or counted twice.
        const int y0 = y * picture.height / h, y1 = std::max(y0 + 1, (y + 1) * picture.height / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * picture.width / w, x1 = std::max(x0 + 1, (x + 1) * picture.width / w);
            for (int c = 0; c < 4; ++c) {
                unsigned sum = 0;
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx) sum += picture.rgba[(static_cast<size_t>(sy) * picture.width + sx) * 4 + c];
                const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
                // Adding half of n rounds to the nearest value: a sum of 7 over 4 pixels gives (7
                // + 2) / 4 = 2, not 1.
                out.rgba[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>((sum + n / 2) / n);
            }
        }
    }
    return out;
}

std::string base64(std::string_view bytes) {
    // Each started group of 3 bytes gives 4 characters, so 4 bytes give 8. The extra one holds the
    // terminating zero that EVP_EncodeBlock writes, which the resize below cuts off.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> fromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // Only the alphabet, with at most two '=' at the end: the decoder below would skip
    // white space and take a run of '=' as data.
    size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    if (padding > 2) return std::nullopt;
    const bool alphabet = std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(padding), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    });
    if (!alphabet) return std::nullopt;
    std::string out(text.size() / 4 * 3 + 1, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes, so one byte is taken off for each '='. TQ==
    // decodes to 3 bytes, of which 1 stays.
    size_t size = static_cast<size_t>(n);
    if (!text.empty() && text.back() == '=') --size;
    if (text.size() > 1 && text[text.size() - 2] == '=') --size;
    out.resize(size);
    return out;
}

}  // namespace platform
