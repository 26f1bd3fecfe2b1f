#pragma once
#include <string>

namespace game {

// The referral code an invitation link carries: the value of the query's first parameter,
// whatever its name, up to the next '&', '#', '?' or '=', percent-decoded ('+' stays). A
// link with no query, or whose first parameter has no '=', gives `fallback`.
std::string referralCodeFromLink(const std::string& url, const std::string& fallback);

}  // namespace game
