#include "platform/picture/picture.hpp"

#include <gtest/gtest.h>

namespace {

platform::Picture gradient(int w, int h) {
    platform::Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<uint8_t>(i * 7);
    return p;
}

TEST(Picture, Base64IsStandardPaddedAndOnOneLine) {
    struct Case {
        std::string bytes, text;
    };
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xfb\xff", "+/8="},
                          {std::string(100, 'a'), ""}};
    for (const auto& c : cases) {
        const std::string text = platform::base64(c.bytes);
        if (!c.text.empty()) {
            EXPECT_EQ(text, c.text);
        }
        EXPECT_EQ(text.find('\n'), std::string::npos);
        EXPECT_EQ(platform::fromBase64(text), c.bytes);
    }
}

TEST(Picture, TextThatIsNotBase64IsRefused) {
    const std::string cases[] = {"Zg==    ", "    Zg==", "Zm9v\n\n\n\n", "Zm 9", "====", "Z===", "Zg=a", "Zm9v!!!!",
                                 std::string("Zm9v\0\0\0\0", 8)};
    for (const auto& text : cases) EXPECT_FALSE(platform::fromBase64(text)) << testing::PrintToString(text);
}

TEST(Picture, PngRoundTripsAndOtherFilesAreRefused) {
    const auto picture = gradient(5, 3);
    const std::string png = platform::encodePng(picture);
    EXPECT_EQ(platform::decodePicture(png), picture);
    std::string cut = png;
    cut.resize(cut.size() - 20);
    EXPECT_FALSE(platform::decodePicture(cut));
    EXPECT_FALSE(platform::decodePicture("GIF89a......"));
    EXPECT_FALSE(platform::decodePicture(std::string("\xFF\xD8\xFF\xE0 not really", 15)));
    EXPECT_FALSE(platform::decodePicture(std::string(platform::kMaxPictureBytes + 1, '\x89')));
}

TEST(Picture, FittingKeepsTheShapeAndASmallPicture) {
    EXPECT_EQ(platform::fitWithin(gradient(10, 4), 256), gradient(10, 4));
    const auto fitted = platform::fitWithin(gradient(1000, 10), 256);
    EXPECT_EQ(fitted.width, 256);
    EXPECT_EQ(fitted.height, 2);
}

}  // namespace
