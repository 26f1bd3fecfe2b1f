#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace platform {

// What a link is made of: the target link, the app's URI prefix and the package ids that
// open the app on each platform.
struct DynamicLink {
    std::string link;
    std::string uriPrefix;
    std::string androidPackage;
    std::string appleBundleId;

    // The long form, built locally: uriPrefix + "/?link=…&apn=…&ibi=…", each value
    // percent-escaped.
    std::string longUrl() const;
};

enum class PathLength { Default, Short, Unguessable };

struct ShortLinkResult {
    enum class Status { Cancelled, Failed, Success };
    Status status = Status::Success;
    std::string error;                  // Failed
    std::string url;                    // Success
    std::vector<std::string> warnings;  // Success
};

// The deep-link service client. Every result arrives from the frame loop, never inside the
// call that asked for it.
class DeepLinks {
public:
    using ShortLinkDone = std::function<void(const ShortLinkResult&)>;
    using LinkHandler = std::function<void(const std::string& url)>;
    // Held by the subscriber; dropping it ends the subscription.
    using Subscription = std::shared_ptr<void>;

    explicit DeepLinks(engine::App& app);
    virtual ~DeepLinks() = default;

    static DynamicLink build(std::string link, std::string uriPrefix, std::string androidPackage,
                             std::string appleBundleId);

    // `done` runs in a later frame, and only while `owner` lives.
    void requestShortLink(const DynamicLink& link, PathLength length, std::weak_ptr<const void> owner,
                          ShortLinkDone done);

    // Each received link reaches every live handler once. A link that finds no handler is
    // kept (the last one) for the next subscriber.
    [[nodiscard]] Subscription subscribe(LinkHandler handler);

    // Local side, set by tests: the outcome of the next short-link requests and its delay.
    void setShortLinkOutcome(ShortLinkResult result, double delaySeconds = 0);
    // A link arriving from outside (delivered at the next frame).
    void deliver(std::string url);

    struct Request {
        DynamicLink link;
        PathLength length;
    };
    const std::vector<Request>& requests() const { return requests_; }
    size_t handlers() const;

    // The instance's client, a local one provided on first use.
    static DeepLinks& of(engine::App& app);

private:
    struct Pending {
        double due;
        ShortLinkResult result;
        std::weak_ptr<const void> owner;
        ShortLinkDone done;
    };
    void pump();
    double nextDue() const;
    ShortLinkResult defaultResult(const DynamicLink& link, PathLength length) const;

    engine::App& app_;
    bool outcomeSet_ = false;
    ShortLinkResult outcome_;
    double delay_ = 0;
    std::vector<Request> requests_;
    std::vector<Pending> pending_;
    std::vector<std::string> arrived_;  // delivered, not yet handed out
    std::string kept_;                   // the last link that found no handler
    bool hasKept_ = false;
    std::vector<std::weak_ptr<LinkHandler>> handlers_;
    std::vector<std::weak_ptr<LinkHandler>> fresh_;  // subscribed since the last pump
};

}  // namespace platform
