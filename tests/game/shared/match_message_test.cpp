/*
 * Checks the JSON texts that players' messages are written as, and the two ways of reading them
 * back. The builders write flat objects of strings; parse reads any such object into fields, while
 * readBuilt takes only the exact form the builders write and sorts the values by the type's keys.
 * Since both readers must agree wherever readBuilt accepts, the larger tests alter built texts
 * byte by byte and compare the outcomes, with nlohmann::json as the judge of parse. typeOf and
 * keysOf tie a type's name to the keys its message must hold.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/shared/match_message.hpp"

namespace {

using game::MatchMessage;

// A display name holding every character that needs escaping, and its JSON form.
const std::string kAwkward = std::string("Ann \"the\" \\ one\n\t\x01\x1f") + "\xc3\xa9";
// Newline and tab take their short escapes, the other two control characters the four-digit form
// with lower-case hex, and the last character stays as its two UTF-8 bytes. These sit in an
// ordinary literal joined to the raw one, since a raw literal would not turn \xc3 into a byte.
const std::string kAwkwardJson = R"("Ann \"the\" \\ one\n\t\u0001\u001f)" "\xc3\xa9\"";

TEST(MatchMessage, EachTypesExactText) {
    struct Case {
        const char* what;
        std::string text, expected;
    };
    // The expected texts fix the key order and the lack of spaces as well as the values. Numbers
    // are written as strings: a dice score of 6 becomes "6" in quotes, which parse needs because
    // it refuses any value that is not a string.
    const Case cases[] = {
        {"initial_data", MatchMessage::initialData("1_ann", kAwkward, "7", "fb", "http://x/a.png", "guest", "false", "dev"),
         R"({"message_type":"initial_data","sender":"1_ann","u_f_name":)" + kAwkwardJson +
             R"(,"profile_picture":"7","fb_name":"fb","fb_image":"http://x/a.png","online_login_type":"guest",)"
             R"("is_fb_pic_updated":"false","device_id":"dev"})"},
        {"start_game", MatchMessage::startGame("1_ann", kAwkward, "default_user", "dev"),
         R"({"message_type":"start_game","sender":"1_ann","u_f_name":)" + kAwkwardJson +
             R"(,"profile_picture":"default_user","device_id":"dev"})"},
        {"dice_roll", MatchMessage::diceRoll("user1", "1_ann", "1_ann", 6, "dev"),
         R"({"message_type":"dice_roll","turnFor":"user1","sender":"1_ann","oppositeUserId":"1_ann","diceScore":"6","device_id":"dev"})"},
        {"turn_change", MatchMessage::turnChange("user3", "1_ann", "2_bob", "dev"),
         R"({"message_type":"turn_change","turnFor":"user3","sender":"1_ann","oppositeUserId":"2_bob","device_id":"dev"})"},
        {"initial_movement", MatchMessage::movement("initial_movement", "user1", "1_ann", "1_ann", 0, "q1player2"),
         R"({"message_type":"initial_movement","turnFor":"user1","sender":"1_ann","oppositeUserId":"1_ann","steps":"0","currentPlayerName":"q1player2"})"},
        {"step_movement", MatchMessage::movement("step_movement", "user1", "1_ann", "1_ann", 12, "q1player4"),
         R"({"message_type":"step_movement","turnFor":"user1","sender":"1_ann","oppositeUserId":"1_ann","steps":"12","currentPlayerName":"q1player4"})"},
        {"winner_modal", MatchMessage::winnerModal("user2", "1_ann", "2_bob", "dev"),
         R"({"message_type":"winner_modal","winning_user2":"user2","sender":"1_ann","oppositeUserId":"2_bob","device_id":"dev"})"},
        {"a sender with quotes", MatchMessage::turnChange("user1", "a\"b\\c", "", ""),
         R"({"message_type":"turn_change","turnFor":"user1","sender":"a\"b\\c","oppositeUserId":"","device_id":""})"},
        {"keys to escape", MatchMessage::flatObject({{"k\"ey", "v"}, {"x\\", "\x01"}}), R"({"k\"ey":"v","x\\":"\u0001"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.text, c.expected);
        // Every text reads back as the values it was built from.
        const auto parsed = MatchMessage::parse(c.text);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
    }
    // An object without members has no comma or key to write, so it must come out as the two
    // braces alone.
    EXPECT_EQ(MatchMessage::flatObject({}), "{}");
    const auto back = MatchMessage::parse(cases[0].text);
    EXPECT_EQ(back.get("u_f_name"), kAwkward);
    EXPECT_EQ(back.get("message_type"), "initial_data");
    // Nine fields are message_type and the eight arguments of initialData, so no member was
    // dropped or added on the way back.
    EXPECT_EQ(back.fields.size(), 9u);
}

// Texts built one after another into one buffer, each shorter or longer than the one before,
// escaped or plain: each is the text built fresh, nothing of the one before left in it.
TEST(MatchMessage, ATextBuiltIntoAUsedBufferIsTheFreshText) {
    // The buffer starts with 400 characters, more than any text built below, so a builder that
    // wrote over it without cutting it to size would leave a tail of x. The calls then go from
    // shorter to longer, to an escaped name, back to plain and down to the empty object.
    std::string out = std::string(400, 'x');
    MatchMessage::diceRoll(out, "user1", "1_ann", "1_ann", 6, "dev");
    EXPECT_EQ(out, MatchMessage::diceRoll("user1", "1_ann", "1_ann", 6, "dev"));
    MatchMessage::movement(out, "step_movement", "user4", "a_much_longer_sender_id", "a_much_longer_sender_id", 12,
                           "q4player1");
    EXPECT_EQ(out, MatchMessage::movement("step_movement", "user4", "a_much_longer_sender_id",
                                          "a_much_longer_sender_id", 12, "q4player1"));
    MatchMessage::turnChange(out, "user2", kAwkward, "b", "d");
    EXPECT_EQ(out, MatchMessage::turnChange("user2", kAwkward, "b", "d"));
    MatchMessage::turnChange(out, "user3", "c", "d", "");
    // Compared with a literal rather than a fresh build, so that a mistake shared by both forms of
    // the builder cannot hide here.
    EXPECT_EQ(out, R"({"message_type":"turn_change","turnFor":"user3","sender":"c","oppositeUserId":"d","device_id":""})");
    MatchMessage::flatObject(out, {});
    EXPECT_EQ(out, "{}");
}

// A byte that needs escaping, or is no printable ASCII, at any place of a longer value: the
// text written reads back as the value.
TEST(MatchMessage, AValueReadsBackWhereverItsSpecialCharacterSits) {
    for (const std::string special : {"\"", "\\", "\x01", "\x1f", "\n", "\x7f", "\xc3\xa9", " ", "~"})
        for (size_t at = 0; at <= 20; ++at) {
            // The value is 20 plain characters with the special one put in at 0 to 20, so it comes
            // first at 0, last at 20 and between plain characters elsewhere. That covers a writer
            // or reader that handles several bytes at once and must stop at the right one.
            std::string value(20, 'v');
            value.insert(at, special);
            SCOPED_TRACE(testing::Message() << "at " << at << ": " << value);
            const std::string text = MatchMessage::flatObject({{"key", value}, {"other", "x"}});
            // No raw control character may reach the text, as JSON forbids them inside strings.
            // The loop variable is unsigned because a UTF-8 byte such as 0xc3 could be negative as
            // a plain char and would then fail the check.
            for (unsigned char c : text) EXPECT_GE(c, 0x20);
            const auto parsed = MatchMessage::parse(text);
            ASSERT_TRUE(parsed.ok()) << parsed.error;
            EXPECT_EQ(parsed.get("key"), value);
            EXPECT_EQ(parsed.get("other"), "x");
        }
}

// Plain keys and values of every length to past two words, each byte different from its
// neighbours: written byte for byte as they are.
TEST(MatchMessage, PlainKeysAndValuesOfAnyLengthAreWrittenAsTheyAre) {
    // Repeats a run of 26 characters from the given first one: a to z, A to Z, or 0 up to I. None
    // of these runs holds a quote, a backslash or a control character, so the expected text needs
    // no escaping.
    auto text = [](size_t n, char first) {
        std::string t;
        for (size_t i = 0; i < n; ++i) t += static_cast<char>(first + i % 26);
        return t;
    };
    for (size_t n = 0; n <= 40; ++n) {
        // The key grows from 0 to 40 characters while the value shrinks from 40 to 0, so the value
        // starts and ends at changing places in the text. At n = 0 the key is empty and still has
        // to be written with its quotes.
        const std::string key = text(n, 'a'), value = text(40 - n, 'A'), other = text(n, '0');
        SCOPED_TRACE(n);
        EXPECT_EQ(MatchMessage::flatObject({{key, value}, {"k", other}}),
                  "{\"" + key + "\":\"" + value + "\",\"k\":\"" + other + "\"}");
    }
}

TEST(MatchMessage, IllFormedUtf8InANameArrivesReplacedNotLost) {
    // 0xff cannot occur in UTF-8. The builder still has to give readable JSON, with that one byte
    // turned into U+FFFD, which is ef bf bd in UTF-8, and the letters before it kept.
    const std::string text = MatchMessage::startGame("s", "bad\xff", "1", "d");
    const auto parsed = MatchMessage::parse(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.get("u_f_name"), "bad\xef\xbf\xbd");
}

TEST(MatchMessage, ReadsOnlyOneFlatObjectOfStrings) {
    struct Case {
        std::string text, error;
    };
    // The error tells three stages apart: text that is no JSON, JSON that is no object, and an
    // object with a member parse does not take. The run of 100000 open brackets is expected to be
    // refused as no object, though it is never closed, and must not exhaust the stack through
    // nesting.
    const Case cases[] = {
        {"", "not JSON"},
        {"hello", "not JSON"},
        {R"({"a":"b")", "not JSON"},
        {R"({"a":"b"} x)", "not JSON"},
        {R"("a")", "not a JSON object"},
        {"7", "not a JSON object"},
        {R"(["a"])", "not a JSON object"},
        {R"({"diceScore":6})", "a value that is not a string"},
        {R"({"a":"b","c":null})", "a value that is not a string"},
        {R"({"a":true})", "a value that is not a string"},
        {R"({"a":{"b":"c"}})", "a value that is not a string"},
        {R"({"a":["b"]})", "a value that is not a string"},
        {R"({"a":"b","a":"c"})", "the key \"a\" twice"},
        {std::string(100000, '[') , "not a JSON object"},
    };
    for (const auto& c : cases) {
        // Only the first 40 characters go into the trace, since one case is 100000 characters
        // long.
        SCOPED_TRACE(c.text.substr(0, 40));
        const auto parsed = MatchMessage::parse(c.text);
        EXPECT_EQ(parsed.error, c.error);
        // A refused text leaves no fields behind, even when good members came before the bad one,
        // as in the case where "a" is a string and "c" is null.
        EXPECT_TRUE(parsed.fields.empty());
    }
    const auto ok = MatchMessage::parse(R"( { "a" : "\u00e9\"" , "b":"" } )");
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok.get("a"), "\xc3\xa9\"");
    EXPECT_TRUE(ok.has("b"));
    EXPECT_FALSE(ok.has("c"));
    EXPECT_EQ(ok.get("c"), "");
}

// The builders' plain texts are read without the JSON reader; every text near one (cut
// short, a character changed) reads as the JSON reader reads it.
TEST(MatchMessage, TextsNearTheBuildersFormReadAsJsonReadsThem) {
    const std::string plain = MatchMessage::diceRoll("user1", "1_ann", "1_ann", 6, "dev");
    std::vector<std::string> texts = {plain, "{}", "{ }", R"({"a":"b"})", R"({"a":"b","a":"b"})", R"({"":""})",
                                      R"({"a":"\u0041"})", "{\"a\":\"\xc3\xa9\"}", "{\"a\":\"\x7f\"}", plain + " ", " " + plain};
    // Each proper prefix of the plain text, from the empty one to the one lacking just the closing
    // brace. None of them is complete JSON, so all must be refused.
    for (size_t n = 0; n < plain.size(); ++n) texts.push_back(plain.substr(0, n));
    // Puts each of these characters at each place in turn. Some changes leave the text valid, such
    // as x inside a value; others break the structure, start an escape or leave a control
    // character or ill-formed UTF-8.
    for (size_t i = 0; i < plain.size(); ++i)
        for (char c : {' ', '"', ',', ':', '{', '}', '\\', 'x', '~', '\t', '\x01', '\x1f', '\x7f', '\x80', '\xff'}) {
            std::string t = plain;
            t[i] = c;
            texts.push_back(t);
        }
    // Keys and values of every length to past two 16-byte blocks, so that runs end at each
    // place of a block, each with a byte that ends a run early at each place.
    for (size_t n = 0; n <= 40; ++n) {
        // Lengths move against each other as n grows: at 16 the first key and value are one block
        // long each, at 33 and above they pass two blocks, and at 40 the last value is empty.
        const std::string longer =
            MatchMessage::flatObject({{std::string(n, 'k'), std::string(n, 'v')}, {"other", std::string(40 - n, 'w')}});
        texts.push_back(longer);
        for (size_t i = 0; i < longer.size(); ++i)
            for (char c : {'"', '\\', '\x1f', '\xc3'}) {
                std::string t = longer;
                t[i] = c;
                texts.push_back(t);
            }
    }
    int plainRead = 0;
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        const auto parsed = MatchMessage::parse(text);
        // With exceptions turned off, a text that is no JSON gives a discarded value, for which
        // is_object is false. It therefore falls in with the other texts that are not flat.
        const auto j = nlohmann::json::parse(text, nullptr, false);
        bool flat = j.is_object();
        std::map<std::string, std::string, std::less<>> expected;
        if (flat)
            for (const auto& [k, v] : j.items()) {
                if (!v.is_string()) flat = false;
                else expected[k] = v.get<std::string>();
            }
        // There are three outcomes. A text that is not a flat object of strings must be refused,
        // and an accepted one must give exactly the fields nlohmann::json found. A flat text may
        // be refused only for a key given twice, where nlohmann::json keeps a single entry without
        // complaint.
        if (!flat) {
            EXPECT_FALSE(parsed.ok());
            EXPECT_TRUE(parsed.fields.empty());
        } else if (parsed.ok()) {
            EXPECT_EQ(parsed.fields, expected);
            ++plainRead;
        } else {
            EXPECT_EQ(parsed.error.rfind("the key ", 0), 0u) << parsed.error;  // only a key twice is refused
            EXPECT_TRUE(parsed.fields.empty());
        }
    }
    // Makes sure the accepting branch really ran, as the loop alone would not show how many texts
    // had their fields compared.
    EXPECT_GT(plainRead, 10);
    const auto back = MatchMessage::parse(plain);
    EXPECT_EQ(back.get("diceScore"), "6");
    EXPECT_EQ(back.get("device_id"), "dev");
    EXPECT_EQ(back.fields.size(), 6u);
}

// Each builder's plain text is read in its builder's form; any text near one (a byte changed,
// cut short, a member added, moved or missing) is either not in that form or reads as parse()
// reads it: the same type and the same value for each of the type's keys.
TEST(MatchMessage, TextsInTheirBuildersFormReadAsParseReadsThem) {
    // One text for each type, and two special ones: the winning_user1 message, which has no
    // builder of its own and no device_id, and a dice roll whose strings are all empty.
    const std::vector<std::string> built = {
        MatchMessage::initialData("1_ann", "Ann", "7", "fb", "http://x/a.png", "guest", "false", "dev"),
        MatchMessage::startGame("1_ann", "Ann", "default_user", "dev"),
        MatchMessage::diceRoll("user1", "1_ann", "1_ann", 6, "dev"),
        MatchMessage::turnChange("user3", "1_ann", "2_bob", "dev"),
        MatchMessage::movement("initial_movement", "user1", "1_ann", "1_ann", 0, "q1player2"),
        MatchMessage::movement("step_movement", "user1", "1_ann", "1_ann", 12, "q1player4"),
        MatchMessage::winnerModal("user2", "1_ann", "2_bob", "dev"),
        MatchMessage::flatObject({{"message_type", "winning_user1"}, {"winning_user1", "user3"}, {"oppositeUserId", "a"}}),
        MatchMessage::diceRoll("", "", "", 0, ""),
    };
    std::vector<std::string> texts;
    for (const auto& b : built) {
        MatchMessage::Built read;
        // Each text must be accepted as it was built; the loop further down lets readBuilt refuse
        // anything, so a reader that took nothing would otherwise go unnoticed until the count at
        // the end.
        EXPECT_TRUE(MatchMessage::readBuilt(b, read)) << b;
        texts.push_back(b);
        for (size_t n = 0; n < b.size(); ++n) texts.push_back(b.substr(0, n));
        for (size_t i = 0; i < b.size(); ++i)
            for (char c : {' ', '"', ',', ':', '{', '}', '\\', 'x', '\x01', '\x7f', '\xc3'}) {
                std::string t = b;
                t[i] = c;
                texts.push_back(t);
            }
        // The members without their braces, so that another member can be joined on at either side
        // and the result is still an object.
        const std::string inner = b.substr(1, b.size() - 2);
        // Each member is added in front, at the end, and twice at the end. Where the text already
        // has that key, the result holds it twice, which parse refuses, so readBuilt must not
        // accept it either.
        for (const std::string member : {R"("device_id":"d")", R"("sender":"1_ann")", R"("message_type":"dice_roll")",
                                         R"("x":"y")", R"("turnFor":"user2")"}) {
            texts.push_back("{" + member + "," + inner + "}");
            texts.push_back("{" + inner + "," + member + "}");
            texts.push_back("{" + inner + "," + member + "," + member + "}");
        }
        // A member left out or moved to the end.
        for (size_t from = 1, comma; from < b.size(); from = comma + 1) {
            comma = b.find("\",\"", from);
            const size_t end = comma == std::string::npos ? b.size() - 1 : comma + 1;
            const std::string member = b.substr(from, end - from);
            std::string rest = b.substr(0, from) + b.substr(end == b.size() - 1 ? end : end + 1);
            if (rest.size() >= 2 && rest[rest.size() - 2] == ',') rest.erase(rest.size() - 2, 1);
            texts.push_back(rest);
            if (rest.size() > 2) texts.push_back(rest.substr(0, rest.size() - 1) + "," + member + "}");
            if (comma == std::string::npos) break;
        }
    }
    int inForm = 0;
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        MatchMessage::Built read;
        // A refusal is always allowed here, as readBuilt need only know the builders' form. What
        // it accepts is held to parse: the same text must parse, with the same type and values.
        if (!MatchMessage::readBuilt(text, read)) continue;
        ++inForm;
        const auto parsed = MatchMessage::parse(text);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(read.typeName, parsed.get("message_type"));
        EXPECT_EQ(read.type, MatchMessage::typeOf(parsed.get("message_type")));
        // The values lie at the same index as their keys in this list. For a dice roll it has four
        // keys; parse finds six fields, and six less the device_id is five, the four keys and
        // message_type. An unknown type has no keys, so an accepted text must be of a known type.
        const auto keys = MatchMessage::keysOf(read.type);
        ASSERT_FALSE(keys.empty());
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_TRUE(parsed.has(keys[i])) << keys[i];
            EXPECT_EQ(read.values[i], parsed.get(keys[i])) << keys[i];
        }
        // No other key but "device_id".
        EXPECT_EQ(parsed.fields.size() - parsed.has("device_id"), keys.size() + 1);
    }
    // The built texts count themselves, so a higher number means that altered ones were accepted
    // too, for instance with an x in place of a letter inside a value.
    EXPECT_GT(inForm, static_cast<int>(built.size()));
    // Forms that a reader takes but no builder writes.
    for (const std::string& other : {std::string(R"({"message_type":"dice_roll","turnFor":"u","sender":"s","oppositeUserId":"s","diceScore":"1","device_id":"d","x":"y"})"),
                                    std::string(R"({"message_type":"dice_roll", "turnFor":"u","sender":"s","oppositeUserId":"s","diceScore":"1"})"),
                                    std::string(R"({"message_type":"turn_change","turnFor":"u\u0041","sender":"s","oppositeUserId":"s"})"),
                                    std::string(R"({"message_type":"dice_rolled","sender":"c"})"), std::string("{}")}) {
        // Each of these is a flat object of strings, but differs from the builders' form in one
        // way: a key after device_id, a space between members, an escape in a value, a type name
        // that only begins like a known one, or no members at all.
        MatchMessage::Built read;
        EXPECT_FALSE(MatchMessage::readBuilt(other, read)) << other;
    }
}

// The keys a received text must hold are its builder's keys in their order, less
// "message_type" and "device_id"; a type nobody builds or handles needs none.
TEST(MatchMessage, KeysOfATypeAreItsBuildersKeys) {
    const std::string built[] = {
        MatchMessage::initialData("s", "n", "p", "f", "i", "l", "u", "d"),
        MatchMessage::startGame("s", "n", "p", "d"),
        MatchMessage::diceRoll("t", "s", "o", 3, "d"),
        MatchMessage::turnChange("t", "s", "o", "d"),
        MatchMessage::movement("initial_movement", "t", "s", "o", 0, "q"),
        MatchMessage::movement("step_movement", "t", "s", "o", 4, "q"),
        MatchMessage::winnerModal("w", "s", "o", "d"),
    };
    for (const auto& text : built) {
        SCOPED_TRACE(text);
        // ordered_json keeps the members in the order they were written. Plain nlohmann::json
        // sorts them by key, and the order of keysOf could then not be checked.
        const auto j = nlohmann::ordered_json::parse(text);
        std::vector<std::string> expected;
        for (const auto& [key, value] : j.items())
            if (key != "message_type" && key != "device_id") expected.push_back(key);
        const auto keys = MatchMessage::keysOf(j["message_type"].get<std::string>());
        EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.end()), expected);
    }
    // No builder makes this type, so its keys are spelled out here instead of being taken from a
    // built text.
    const auto winner1 = MatchMessage::keysOf("winning_user1");
    EXPECT_EQ(std::vector<std::string>(winner1.begin(), winner1.end()),
              (std::vector<std::string>{"winning_user1", "oppositeUserId"}));
    // Names are compared as they stand, with no trimming of the space and no folding of the
    // capital. "device_id" is a key in the messages and not a type, so it has no keys either.
    for (const char* none : {"", "dice", "dice_roll ", "Dice_roll", "device_id"}) EXPECT_TRUE(MatchMessage::keysOf(none).empty()) << none;
}

// Each type is told by its exact name alone: names of the same size, a byte off at either
// end, and prefixes or extensions of a name are no type.
TEST(MatchMessage, ATypeIsToldByItsExactName) {
    using Type = MatchMessage::Type;
    const std::pair<const char*, Type> named[] = {
        {"initial_data", Type::initialData},     {"start_game", Type::startGame},
        {"dice_roll", Type::diceRoll},           {"turn_change", Type::turnChange},
        {"initial_movement", Type::initialMovement}, {"step_movement", Type::stepMovement},
        {"winner_modal", Type::winnerModal},     {"winning_user1", Type::winningUser1},
    };
    for (const auto& [name, type] : named) {
        const std::string n = name;
        EXPECT_EQ(MatchMessage::typeOf(n), type) << n;
        // Comparing the data pointers shows that looking up by type and by name leads to the same
        // stored list, not merely to equal ones.
        EXPECT_EQ(MatchMessage::keysOf(type).data(), MatchMessage::keysOf(n).data()) << n;
        // For dice_roll the five variants are xice_roll, dice_rolx, dice_rol, dice_roll_ and
        // diceXroll. They would catch a lookup that checks only the size, one end or the start of
        // a name.
        for (std::string other : {"x" + n.substr(1), n.substr(0, n.size() - 1) + "x", n.substr(0, n.size() - 1), n + "_",
                                  n.substr(0, n.size() / 2) + "X" + n.substr(n.size() / 2 + 1)})
            EXPECT_EQ(MatchMessage::typeOf(other), Type::unknown) << other;
    }
    // "winning_user2" has the size of a known type and differs only in its last character; it is a
    // key of the winner_modal message, not a type.
    for (const char* none : {"", "winning_user2", "initial_date", "step_movemenT", "turn_changes", "a"})
        EXPECT_EQ(MatchMessage::typeOf(none), Type::unknown) << none;
    EXPECT_TRUE(MatchMessage::keysOf(Type::unknown).empty());
}

}  // namespace
