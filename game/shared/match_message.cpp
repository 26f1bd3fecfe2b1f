/*
 * Writes and reads the flat JSON texts of a match. The builders all end in flatObject(), which
 * writes the bytes as they are, checks the result, and starts over with escaping when a key or
 * value was not plain. Reading has two ways: readBuilt() accepts just the exact layout of a known
 * message and gives views into the text, while parse() takes any flat object of strings, first by
 * a plain scan and then, if that declines, through the JSON reader. The key order in the builders
 * and in keysOf() must therefore stay the same.
 */
#include "game/shared/match_message.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/utf8.hpp"
#include "game/shared/plain_text.hpp"
#include "game/shared/short_text.hpp"

namespace game {

namespace {

using json = nlohmann::json;

// Accepts exactly one object whose members are all strings; everything else stops the
// parse with the reason kept.
class FlatObjectReader : public nlohmann::json_sax<json> {
public:
    // Fills the caller's result in place. Each callback that returns false ends the parse at once,
    // so nothing after the first refused value is read.
    explicit FlatObjectReader(MatchMessage::Parsed& result) : result(result) {}
    MatchMessage::Parsed& result;

    bool null() override { return notAString(); }
    bool boolean(bool) override { return notAString(); }
    bool number_integer(number_integer_t) override { return notAString(); }
    bool number_unsigned(number_unsigned_t) override { return notAString(); }
    bool number_float(number_float_t, const string_t&) override { return notAString(); }
    bool binary(binary_t&) override { return notAString(); }
    bool string(string_t& value) override {
        // Depth 0 here is a text that is just a string, such as "abc", with no object around it.
        if (depth_ != 1) return refuse("not a JSON object");
        result.fields.add(key_, value);
        return true;
    }
    // The depth goes up even on refusal. For {"a":{}} the outer brace sees 0 and passes; the inner
    // one sees 1, leaves 2, and so is reported as a value that is not a string, not as a missing
    // object.
    bool start_object(std::size_t) override { return depth_++ == 0 || notAString(); }
    bool key(string_t& name) override {
        if (result.fields.contains(name)) return refuse("the key \"" + name + "\" twice");
        key_ = std::move(name);
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override { return notAString(); }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return refuse("not JSON");
    }

private:
    bool notAString() { return refuse(depth_ == 0 ? "not a JSON object" : "a value that is not a string"); }
    bool refuse(std::string why) {
        // The first reason wins; a later call cannot overwrite it.
        if (result.error.empty()) result.error = std::move(why);
        return false;
    }
    // Number of objects open: 0 before the outer brace, 1 among its members.
    int depth_ = 0;
    // The name last read, held until its value arrives in string().
    std::string key_;
};

std::string decimal(int n) { return std::to_string(n); }

// A text of the form the builders write, {"k":"v",...} without white space, every key and
// value plain (no escapes), no key twice: its members are runs of the text as it is, so
// `fields` keeps one copy of it. Any other text returns false, leaving `fields` to be
// cleared, and goes to the JSON reader, which gives these texts the same members.
bool readPlainFlatObject(std::string_view text, MessageFields& fields) {
    const std::size_t n = text.size();
    const char* const t = text.data();
    if (n < 2 || t[0] != '{' || t[n - 1] != '}') return false;
    // Comes before any span is added, since spans are offsets into the adopted copy.
    fields.adopt(text);
    if (n == 2) return true;
    auto span = [](std::size_t first, std::size_t end) {
        return MessageFields::Span{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(end - first)};
    };
    // At a member's first byte, which lies before the closing brace.
    for (std::size_t i = 1;;) {
        // Also catches a trailing comma: in {"a":"b",} the index then stands on the closing brace.
        if (t[i] != '"') return false;
        const std::size_t keyEnd = PlainText::runEnd(text, i + 1);
        // The run may reach the end of the text, so the room left is tested before the three bytes
        // are read. In {"a":"b"} n is 9, the key ends at 3, its value starts at 6 and ends at 7.
        if (n - keyEnd < 3 || t[keyEnd] != '"' || t[keyEnd + 1] != ':' || t[keyEnd + 2] != '"') return false;
        const std::size_t valueEnd = PlainText::runEnd(text, keyEnd + 3);
        if (n - valueEnd < 2 || t[valueEnd] != '"') return false;
        if (!fields.addSpans(span(i + 1, keyEnd), span(keyEnd + 3, valueEnd))) return false;  // twice: the reader says so
        const char c = t[valueEnd + 1];
        // The brace must be the last byte: {"a":"b"}} has 10 bytes but ends its object at 9, and
        // is left to the JSON reader.
        if (c == '}') return valueEnd + 2 == n;
        if (c != ',') return false;
        i = valueEnd + 2;  // not past the brace: the comma is not the last byte
    }
}

}  // namespace

namespace {

// Copies `text` to `out` and returns the end: a short text (a key, an id, a number) as its first
// and its last word, which may overlap, a longer one by memcpy.
char* copyText(char* out, std::string_view text) {
    const char* const in = text.data();
    const std::size_t n = text.size();
    // Copies the first and the last word of the text. With 11 bytes and an 8-byte word these are
    // bytes 0-7 and 3-10, the shared ones written twice with the same value. A text shorter than
    // the word would be read out of bounds, hence the size tests below.
    auto move = [&](auto word) {
        std::memcpy(&word, in, sizeof word);
        std::memcpy(out, &word, sizeof word);
        std::memcpy(&word, in + n - sizeof word, sizeof word);
        std::memcpy(out + n - sizeof word, &word, sizeof word);
    };
    if (n > 16) std::memcpy(out, in, n);
    else if (n >= 8) move(std::uint64_t{});
    else if (n >= 4) move(std::uint32_t{});
    else if (n > 0) {
        // Covers 1 to 3 bytes without a loop: for 3 the indexes are 0, 1, 2; for 2 they are 0, 1,
        // 1; for 1 all are 0.
        out[0] = in[0];
        out[n / 2] = in[n / 2];
        out[n - 1] = in[n - 1];
    }
    return out + n;
}

// `value` as a JSON string literal, appended to `out`.
void appendQuoted(std::string& out, std::string_view value) {
    if (PlainText::isPlain(value)) {
        out += '"';
        out += value;
        out += '"';
        return;
    }
    const std::string text = engine::decodeUtf8(value);
    // Room for the text and its two quotation marks; escapes may still make the string grow.
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    // Unsigned, because bytes of 0x80 and up would be negative in a signed char and fall under the
    // control character test below.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

}  // namespace

std::string MatchMessage::flatObject(std::initializer_list<Pair> pairs) {
    std::string out;
    flatObject(out, pairs);
    return out;
}

// The pairs must not view into `out`: it is resized and overwritten while they are still being
// read, and read again if the escaping pass is needed.
void MatchMessage::flatObject(std::string& out, std::initializer_list<Pair> pairs) {
    std::size_t size = 2;
    // Six is four quotation marks, a colon and a comma. For the pair a, b the sum is 2 + 1 + 1 + 6
    // = 10, and without the comma the first member lacks it is 9, the length of {"a":"b"}. With no
    // pairs it stays 2, for {}.
    for (const auto& [key, value] : pairs) size += key.size() + value.size() + 6;
    {
        // Written as they are, less one comma; plain when besides the plain bytes there are
        // only the four quotation marks of each pair.
        out.resize(size - (pairs.size() > 0 ? 1 : 0));
        char* p = out.data();
        auto put = [&p](std::string_view text) {
            *p++ = '"';
            p = copyText(p, text);
            *p++ = '"';
        };
        *p++ = '{';
        for (const auto& [key, value] : pairs) {
            // Only the opening brace has been written when the first pair comes, so that one gets
            // no comma.
            if (p != out.data() + 1) *p++ = ',';
            put(key);
            *p++ = ':';
            put(value);
        }
        *p = '}';
        // A quotation mark inside a key or value shows only in the count: one pair with the value
        // x"y gives 5 instead of 4, and the text is written again with escapes.
        std::size_t quotes = 0;
        if (PlainText::plainOrQuotes(out, quotes) && quotes == 4 * pairs.size()) return;
    }
    out.clear();
    // A lower bound only, as each escape takes more bytes than it replaces.
    out.reserve(size);
    out += '{';
    bool first = true;
    for (const auto& [key, value] : pairs) {
        if (!first) out += ',';
        first = false;
        appendQuoted(out, key);
        out += ':';
        appendQuoted(out, value);
    }
    out += '}';
}

std::string MatchMessage::initialData(std::string_view sender, std::string_view uFName, std::string_view profilePicture,
                                      std::string_view fbName, std::string_view fbImage,
                                      std::string_view onlineLoginType, std::string_view isFbPicUpdated,
                                      std::string_view deviceId) {
    // The keys between "message_type" and "device_id" follow kInitialKeys. readBuilt() walks that
    // list in order and accepts "device_id" only at the end, so a key moved or added in one place
    // alone sends these texts to the slower parse(). The other builders are tied to their lists in
    // the same way.
    return flatObject({{"message_type", "initial_data"},
                       {"sender", sender},
                       {"u_f_name", uFName},
                       {"profile_picture", profilePicture},
                       {"fb_name", fbName},
                       {"fb_image", fbImage},
                       {"online_login_type", onlineLoginType},
                       {"is_fb_pic_updated", isFbPicUpdated},
                       {"device_id", deviceId}});
}

std::string MatchMessage::startGame(std::string_view sender, std::string_view uFName, std::string_view profilePicture,
                                    std::string_view deviceId) {
    return flatObject({{"message_type", "start_game"},
                       {"sender", sender},
                       {"u_f_name", uFName},
                       {"profile_picture", profilePicture},
                       {"device_id", deviceId}});
}

std::string MatchMessage::diceRoll(std::string_view turnFor, std::string_view sender, std::string_view oppositeUserId,
                                   int diceScore, std::string_view deviceId) {
    std::string out;
    diceRoll(out, turnFor, sender, oppositeUserId, diceScore, deviceId);
    return out;
}

void MatchMessage::diceRoll(std::string& out, std::string_view turnFor, std::string_view sender,
                            std::string_view oppositeUserId, int diceScore, std::string_view deviceId) {
    // The pairs hold views only, so the digits need a string that lives until flatObject()
    // returns.
    const std::string score = decimal(diceScore);
    flatObject(out, {{"message_type", "dice_roll"},
                     {"turnFor", turnFor},
                     {"sender", sender},
                     {"oppositeUserId", oppositeUserId},
                     {"diceScore", score},
                     {"device_id", deviceId}});
}

std::string MatchMessage::turnChange(std::string_view turnFor, std::string_view sender,
                                     std::string_view oppositeUserId, std::string_view deviceId) {
    std::string out;
    turnChange(out, turnFor, sender, oppositeUserId, deviceId);
    return out;
}

void MatchMessage::turnChange(std::string& out, std::string_view turnFor, std::string_view sender,
                              std::string_view oppositeUserId, std::string_view deviceId) {
    flatObject(out, {{"message_type", "turn_change"},
                     {"turnFor", turnFor},
                     {"sender", sender},
                     {"oppositeUserId", oppositeUserId},
                     {"device_id", deviceId}});
}

std::string MatchMessage::movement(std::string_view movementType, std::string_view turnFor, std::string_view sender,
                                   std::string_view oppositeUserId, int steps, std::string_view currentPlayerName) {
    std::string out;
    movement(out, movementType, turnFor, sender, oppositeUserId, steps, currentPlayerName);
    return out;
}

void MatchMessage::movement(std::string& out, std::string_view movementType, std::string_view turnFor,
                            std::string_view sender, std::string_view oppositeUserId, int steps,
                            std::string_view currentPlayerName) {
    const std::string s = decimal(steps);
    // The type name comes from the caller, and both movement names share kMoveKeys. With no
    // "device_id", the object closes right after "currentPlayerName", which readBuilt() accepts
    // too.
    flatObject(out, {{"message_type", movementType},
                     {"turnFor", turnFor},
                     {"sender", sender},
                     {"oppositeUserId", oppositeUserId},
                     {"steps", s},
                     {"currentPlayerName", currentPlayerName}});
}

std::string MatchMessage::winnerModal(std::string_view winningUser2, std::string_view sender,
                                      std::string_view oppositeUserId, std::string_view deviceId) {
    return flatObject({{"message_type", "winner_modal"},
                       {"winning_user2", winningUser2},
                       {"sender", sender},
                       {"oppositeUserId", oppositeUserId},
                       {"device_id", deviceId}});
}

MatchMessage::Type MatchMessage::typeOf(std::string_view name) {
    // The size, and where two names share it their first byte, leave one name to compare.
    auto is = [name](std::string_view known, Type type) {
        // Compares as many bytes as `known` has, without looking at the size of `name`. Each call
        // must therefore stand under the case that equals the length of its text; a new name in
        // the wrong case could read past the end.
        return std::memcmp(name.data(), known.data(), known.size()) == 0 ? type : Type::unknown;
    };
    switch (name.size()) {
        case 9: return is("dice_roll", Type::diceRoll);
        case 10: return is("start_game", Type::startGame);
        case 11: return is("turn_change", Type::turnChange);
        // Both names have 12 bytes; one starts with 'i', the other with 'w', and any other first
        // byte fails in the comparison with "winner_modal".
        case 12: return name[0] == 'i' ? is("initial_data", Type::initialData) : is("winner_modal", Type::winnerModal);
        case 13: return name[0] == 's' ? is("step_movement", Type::stepMovement) : is("winning_user1", Type::winningUser1);
        case 16: return is("initial_movement", Type::initialMovement);
        default: return Type::unknown;
    }
}

// On false `built` may already hold a type and some values, so it must be read only after true. A
// false answer does not mean a bad message: parse() may still accept the text.
bool MatchMessage::readBuilt(std::string_view text, Built& built) {
    const std::size_t n = text.size();
    const char* const t = text.data();
    if (n < 2 || t[0] != '{') return false;
    // Past the member "key":"value" at `at` (the byte after its closing quotation mark), with
    // `value` set; 0 when there is none such.
    auto member = [t, n, text](std::size_t at, std::string_view key, std::string_view& value) -> std::size_t {
        // Four bytes besides the key: its two quotation marks, the colon and the value's opening
        // mark. For "message_type" at 1 the value starts at 1 + 12 + 4 = 17. That index is tested
        // against n first, which keeps the reads after it inside the text.
        const std::size_t valueAt = at + key.size() + 4;
        if (valueAt >= n || t[at] != '"' || !ShortText::sameBytes(t + at + 1, key.data(), key.size()) ||
            t[valueAt - 3] != '"' || t[valueAt - 2] != ':' || t[valueAt - 1] != '"')
            return 0;
        const std::size_t end = PlainText::runEnd(text, valueAt);
        // The run stops at the first byte that is not plain. If that is a backslash instead of the
        // closing mark, the value has an escape and this form is refused.
        if (end >= n || t[end] != '"') return 0;
        value = std::string_view(t + valueAt, end - valueAt);
        return end + 1;
    };
    // At the byte after a member: whether the object ends there, or where the next member is.
    auto ends = [t, n](std::size_t after) { return after + 1 == n && t[after] == '}'; };
    // 0 can mean "none" because that index is always the opening brace, never a member.
    auto next = [t, n](std::size_t after) { return after + 1 < n && t[after] == ',' ? after + 1 : 0; };

    std::size_t at = member(1, "message_type", built.typeName);
    if (at == 0) return false;
    built.type = typeOf(built.typeName);
    // An unknown type has no keys, so it is refused here, before any value is read.
    const auto keys = keysOf(built.type);
    if (keys.empty()) return false;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        at = next(at);
        if (at == 0 || (at = member(at, keys[i], built.values[i])) == 0) return false;
    }
    // Texts without "device_id" end here. Otherwise that one member may follow, its value checked
    // for form and then dropped, and nothing after it but the brace.
    if (ends(at)) return true;
    std::string_view deviceId;
    at = next(at);
    return at != 0 && (at = member(at, "device_id", deviceId)) != 0 && ends(at);
}

MatchMessage::Parsed MatchMessage::parse(std::string_view text) {
    Parsed result;
    if (readPlainFlatObject(text, result.fields)) return result;
    // The plain scan may have adopted the text and added members before it gave up; left in place,
    // they would make the reader report its first key as a duplicate.
    result.fields.clear();
    FlatObjectReader reader(result);
    bool done = false;
    try {
        done = json::sax_parse(text.begin(), text.end(), &reader);
    } catch (...) {
        done = false;
    }
    // Guarantees a reason for each failure, since ok() looks only at the error text.
    if (!done && result.error.empty()) result.error = "not JSON";
    // Drops the members read before the failure: {"a":"b","c":1} yields an error and no "a".
    if (!done) result.fields.clear();
    return result;
}

}  // namespace game
