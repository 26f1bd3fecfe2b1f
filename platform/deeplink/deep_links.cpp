/*
 * Answers short-link requests and hands received links to subscribers, both from a pump that the
 * app's frame loop runs. Requests and arriving links are only queued when made; pump() later runs
 * the results that are due and passes the links on, while nextDue() tells the loop when there is
 * work. Handlers are held weakly, so one drops out once its subscriber lets go of the
 * subscription.
 */
#include "platform/deeplink/deep_links.hpp"

#include <algorithm>

#include "engine/app.hpp"

namespace platform {

namespace {

std::string escape(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 from turning negative, so c >> 4 is an index from 0
    // to 15. A space, byte 32, becomes %20.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string DynamicLink::longUrl() const {
    return uriPrefix + "/?link=" + escape(link) + "&apn=" + escape(androidPackage) + "&ibi=" + escape(appleBundleId);
}

DeepLinks::DeepLinks(engine::App& app) : app_(app) {
    // The pump captures a bare this, so the object must live for as long as the app may run the
    // pump.
    app_.addPump(engine::Pump{[this] { pump(); }, [this] { return nextDue(); }});
}

DeepLinks& DeepLinks::of(engine::App& app) {
    if (auto* links = app.find<DeepLinks>()) return *links;
    return app.provide<DeepLinks>(std::make_shared<DeepLinks>(app));
}

DynamicLink DeepLinks::build(std::string link, std::string uriPrefix, std::string androidPackage,
                             std::string appleBundleId) {
    return {std::move(link), std::move(uriPrefix), std::move(androidPackage), std::move(appleBundleId)};
}

ShortLinkResult DeepLinks::defaultResult(const DynamicLink& link, PathLength length) const {
    ShortLinkResult r;
    r.status = ShortLinkResult::Status::Success;
    // The request is already in requests_ when this runs, so the first one gets the number 1 and a
    // short path of "s1".
    const std::string id = std::to_string(requests_.size());
    r.url = link.uriPrefix + "/" + (length == PathLength::Short ? "s" : "u000000000000") + id;
    return r;
}

void DeepLinks::requestShortLink(const DynamicLink& link, PathLength length, std::weak_ptr<const void> owner,
                                 ShortLinkDone done) {
    requests_.push_back({link, length});
    ShortLinkResult result = outcomeSet_ ? outcome_ : defaultResult(link, length);
    // Result and due time are fixed here, so a later setShortLinkOutcome() leaves requests already
    // pending as they are.
    pending_.push_back({app_.clock().time() + delay_, std::move(result), std::move(owner), std::move(done)});
}

DeepLinks::Subscription DeepLinks::subscribe(LinkHandler handler) {
    auto h = std::make_shared<LinkHandler>(std::move(handler));
    // New handlers stay apart until the next pump, which lets a kept link go to them and not to
    // the older ones.
    fresh_.push_back(h);
    return h;
}

void DeepLinks::setShortLinkOutcome(ShortLinkResult result, double delaySeconds) {
    outcomeSet_ = true;
    outcome_ = std::move(result);
    delay_ = delaySeconds;
}

void DeepLinks::deliver(std::string url) { arrived_.push_back(std::move(url)); }

size_t DeepLinks::handlers() const {
    size_t n = 0;
    for (const auto& h : handlers_) n += !h.expired();
    for (const auto& h : fresh_) n += !h.expired();
    return n;
}

double DeepLinks::nextDue() const {
    // A kept link alone isn't work: without a new subscriber it would wake the loop every frame
    // for nothing.
    const bool handoutDue = !arrived_.empty() || (hasKept_ && !fresh_.empty());
    if (handoutDue) return engine::Pump::now;
    double due = engine::Pump::idle;
    for (const auto& p : pending_) due = std::min(due, p.due);
    return due;
}

void DeepLinks::pump() {
    const double now = app_.clock().time();
    // Results due now leave the queue first: a continuation may ask again.
    std::vector<Pending> due;
    // The stable split keeps request order, so results that fall due in the same pump run in the
    // order they were asked for.
    auto split = std::stable_partition(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.due > now; });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    for (auto& p : due)
        if (auto alive = p.owner.lock()) p.done(p.result);

    std::erase_if(handlers_, [](const auto& h) { return h.expired(); });
    std::erase_if(fresh_, [](const auto& h) { return h.expired(); });
    // A kept link goes to the handlers that came after it.
    if (hasKept_ && !fresh_.empty()) {
        hasKept_ = false;
        const std::string url = std::move(kept_);
        // The locked copies keep the handlers alive for the whole round, and a handler may
        // subscribe or drop a subscription without disturbing the loop.
        std::vector<std::shared_ptr<LinkHandler>> live;
        for (const auto& h : fresh_)
            if (auto s = h.lock()) live.push_back(s);
        for (const auto& h : live) (*h)(url);
    }
    handlers_.insert(handlers_.end(), fresh_.begin(), fresh_.end());
    fresh_.clear();

    // Taking the list first means a link delivered by a handler waits for the next pump instead of
    // changing the list being walked.
    std::vector<std::string> arrived = std::move(arrived_);
    arrived_.clear();
    for (const auto& url : arrived) {
        std::vector<std::shared_ptr<LinkHandler>> live;
        for (const auto& h : handlers_)
            if (auto s = h.lock()) live.push_back(s);
        if (live.empty()) {
            // Overwrites a link kept earlier, so of two links without a handler only the second
            // survives.
            kept_ = url;
            hasKept_ = true;
            continue;
        }
        for (const auto& h : live) (*h)(url);
    }
}

}  // namespace platform
