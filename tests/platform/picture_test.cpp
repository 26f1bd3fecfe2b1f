/*
 * Takes pictures through base64 text, PNG and JPEG bytes, and scaling with fitWithin. The decoders
 * report refused input as an empty optional, which the tests check before they look at the result.
 * Generated pictures come from gradient, which gives the same pixels for the same size, so an
 * expected picture can simply be built again. The 16-bit and averaging tests use fixed bytes
 * instead, because their exact output values matter.
 */
#include "platform/picture/picture.hpp"

#include <gtest/gtest.h>

namespace {

// Fills all four channels, alpha included, with a repeatable pattern. Values wrap at 256: byte 36
// is 252 and byte 37 is 259 - 256 = 3. Width is widened to size_t before multiplying, so the byte
// count is not computed in int.
platform::Picture gradient(int w, int h) {
    platform::Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<uint8_t>(i * 7);
    return p;
}

TEST(Picture, Base64IsStandardPaddedAndOnOneLine) {
    struct Case {
        std::string bytes, text;
    };
    // The bytes fb ff split into the six-bit values 62, 63 and 60, which covers both '+' and '/'.
    // The 100-byte case encodes to 136 characters, long enough to show a line break if the encoder
    // wrapped its output.
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xfb\xff", "+/8="},
                          {std::string(100, 'a'), ""}};
    for (const auto& c : cases) {
        const std::string text = platform::base64(c.bytes);
        // A case without an expected text skips only this comparison; the line-break and
        // round-trip checks still run.
        if (!c.text.empty()) {
            EXPECT_EQ(text, c.text);
        }
        EXPECT_EQ(text.find('\n'), std::string::npos);
        EXPECT_EQ(platform::fromBase64(text), c.bytes);
    }
}

TEST(Picture, TextThatIsNotBase64IsRefused) {
    // Each text has a length divisible by four, so a length check alone would not refuse it. The
    // last one is given its length because a plain literal would end at the first zero byte.
    const std::string cases[] = {"Zg==    ", "    Zg==", "Zm9v\n\n\n\n", "Zm 9", "====", "Z===", "Zg=a", "Zm9v!!!!",
                                 std::string("Zm9v\0\0\0\0", 8)};
    for (const auto& text : cases) EXPECT_FALSE(platform::fromBase64(text)) << testing::PrintToString(text);
}

TEST(Picture, PngRoundTripsAndOtherFilesAreRefused) {
    const auto picture = gradient(5, 3);
    const std::string png = platform::encodePng(picture);
    EXPECT_EQ(platform::decodePicture(png), picture);
    std::string cut = png;
    // The closing IEND chunk of a PNG takes 12 bytes, so cutting 20 also removes the last 8 bytes
    // of the chunk before it.
    cut.resize(cut.size() - 20);
    EXPECT_FALSE(platform::decodePicture(cut));
    EXPECT_FALSE(platform::decodePicture("GIF89a......"));
    // Starts with a JPEG marker but has no JPEG data after it, so matching the first bytes is not
    // enough to be accepted.
    EXPECT_FALSE(platform::decodePicture(std::string("\xFF\xD8\xFF\xE0 not really", 15)));
    EXPECT_FALSE(platform::decodePicture(std::string(platform::kMaxPictureBytes + 1, '\x89')));
}

// 16-bit files as phone editors write them: no gamma chunk, so the samples are sRGB like
// those of an 8-bit file; one file states linear samples.
TEST(Picture, SixteenBitPngsKeepTheirColours) {
    struct Case {
        const char* label;
        std::string png;
        std::vector<uint8_t> rgba;
    };
    // The files contain zero bytes, so each literal carries its length. The expected values are
    // 8-bit RGBA, four per pixel, whatever channels the file has.
    const Case cases[] = {
        {"RGB, 2x1",
         std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01"
             "\x10\x02\x00\x00\x00\x2b\xd0\x34\x9e\x00\x00\x00\x15\x49\x44\x41\x54\x78\xda\x63\x68\x68\x70\x70"
             "\x38\x70\xe0\xff\x7f\x06\x06\x01\x01\x00\x26\xb2\x05\x1f\xb9\x46\x8b\x58\x00\x00\x00\x00\x49\x45"
             "\x4e\x44\xae\x42\x60\x82", 78),
         {0x80, 0x40, 0xc0, 0xff, 0xff, 0x00, 0x10, 0xff}},
        {"grey with alpha",
         std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01"
             "\x10\x04\x00\x00\x00\xe5\x8c\xd0\x41\x00\x00\x00\x0b\x49\x44\x41\x54\x78\xda\x63\x68\x00\x02\x00"
             "\x05\x05\x02\x01\x3f\xf7\x55\xdd\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82", 68),
         {0x80, 0x80, 0x80, 0x80}},
        {"grey stated linear",
         std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01"
             "\x10\x00\x00\x00\x00\x6a\xee\x47\x16\x00\x00\x00\x04\x67\x41\x4d\x41\x00\x01\x86\xa0\x31\xe8\x96"
             "\x5f\x00\x00\x00\x0b\x49\x44\x41\x54\x78\xda\x63\x68\x68\x00\x00\x01\x83\x01\x01\x8b\x91\x55\xf2"
             "\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82", 84),
         {0xba, 0xba, 0xba, 0xff}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto picture = platform::decodePicture(c.png);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->rgba, c.rgba);
    }
}

// A side of 8192 is decoded, one of 8193 refused, in either format and either direction.
TEST(Picture, EachFormatDecodesUpToTheMaximumSide) {
    struct Case {
        const char* format;
        int width, height;
        bool decoded;
    };
    constexpr int kMax = platform::kMaxPictureSide;
    // The other side is 1, so even the longest picture needs only about 32 KiB of pixels.
    const Case cases[] = {{"png", kMax, 1, true},      {"png", 1, kMax, true},  {"png", kMax + 1, 1, false},
                          {"png", 1, kMax + 1, false}, {"jpeg", kMax, 1, true}, {"jpeg", 1, kMax, true},
                          {"jpeg", kMax + 1, 1, false}, {"jpeg", 1, kMax + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto picture = gradient(c.width, c.height);
        const std::string bytes =
            std::string(c.format) == "png" ? platform::encodePng(picture) : platform::encodeJpeg(picture, 90);
        // Encoding must succeed even past the limit; otherwise a refusal below could come from
        // empty input and not from the size.
        ASSERT_FALSE(bytes.empty());
        const auto decoded = platform::decodePicture(bytes);
        ASSERT_EQ(decoded.has_value(), c.decoded);
        // Only the size is compared, because JPEG does not keep exact pixel values.
        if (decoded) {
            EXPECT_EQ(decoded->width, c.width);
            EXPECT_EQ(decoded->height, c.height);
        }
    }
}

// A JPEG whose data is cut short or damaged after a sound header is refused, not half drawn.
TEST(Picture, ABrokenJpegBodyIsRefused) {
    const std::string jpeg = platform::encodeJpeg(gradient(64, 64), 90);
    // The whole file must decode first, so that the refusals below can only come from the cuts.
    ASSERT_TRUE(platform::decodePicture(jpeg));
    std::string cut = jpeg.substr(0, jpeg.size() / 2);
    // Drops just the two-byte end-of-image marker; the compressed picture data before it is still
    // complete.
    std::string noEnd = jpeg.substr(0, jpeg.size() - 2);
    EXPECT_FALSE(platform::decodePicture(cut));
    EXPECT_FALSE(platform::decodePicture(noEnd));
}

TEST(Picture, FittingKeepsTheShapeAndASmallPicture) {
    EXPECT_EQ(platform::fitWithin(gradient(10, 4), 256), gradient(10, 4));
    const auto fitted = platform::fitWithin(gradient(1000, 10), 256);
    EXPECT_EQ(fitted.width, 256);
    // 10 * 256 / 1000 is 2.56, which becomes 2.
    EXPECT_EQ(fitted.height, 2);
}

// The longer side comes out at exactly the maximum, the shorter one in proportion, rounded down.
TEST(Picture, FittingGivesTheLongerSideTheWholeMaximum) {
    struct Case {
        int width, height, fittedWidth, fittedHeight;
    };
    // For 322x100 the short side is 100 * 256 / 322 = 79.5, so 79. For 4096x3 it is 0.19, yet 1 is
    // expected: a side never drops to zero.
    const Case cases[] = {{322, 100, 256, 79}, {100, 322, 79, 256}, {347, 347, 256, 256},
                          {4096, 3, 256, 1},   {2990, 2000, 256, 171}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto fitted = platform::fitWithin(gradient(c.width, c.height), 256);
        EXPECT_EQ(fitted.width, c.fittedWidth);
        EXPECT_EQ(fitted.height, c.fittedHeight);
        EXPECT_EQ(fitted.rgba.size(), static_cast<size_t>(c.fittedWidth) * c.fittedHeight * 4);
    }
}

// Each pixel of a fitted picture is the rounded mean of the block it covers, channel by channel.
TEST(Picture, FittingAveragesEachBlock) {
    platform::Picture p{4, 2, {}};
    // Two 2x2 blocks: left one red 0,1,1,1 (mean 0.75 -> 1), right one with distinct channels.
    const uint8_t rows[2][16] = {{0, 10, 200, 255, 1, 20, 100, 255, 9, 0, 0, 0, 10, 255, 3, 4},
                                 {1, 30, 0, 255, 1, 40, 1, 254, 11, 255, 2, 2, 12, 0, 4, 5}};
    for (const auto& row : rows) p.rgba.insert(p.rgba.end(), row, row + 16);
    const auto fitted = platform::fitWithin(p, 2);
    EXPECT_EQ(fitted.width, 2);
    EXPECT_EQ(fitted.height, 1);
    // Halves round up: the right block's red is 42 / 4 = 10.5, giving 11, and its green 510 / 4 =
    // 127.5, giving 128. Colours are not weighted by alpha: the right block's first pixel has
    // alpha 0 and still counts as a full quarter. Weighting would make that green 139.
    EXPECT_EQ(fitted.rgba, (std::vector<uint8_t>{1, 25, 75, 255, 11, 128, 2, 3}));
}

}  // namespace
