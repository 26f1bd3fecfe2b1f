#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace platform {

// One text handed to the share sheet: a send intent of `mimeType` shown in a chooser.
struct ShareRequest {
    std::string mimeType;
    std::string subject;
    std::string text;
    std::string chooserTitle;
    friend bool operator==(const ShareRequest&, const ShareRequest&) = default;
};

// The phone's share sheet. This local implementation records every request in order;
// a device build replaces share() with the platform's intent.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void share(const ShareRequest& request) { shared_.push_back(request); }
    const std::vector<ShareRequest>& shared() const { return shared_; }

    // The instance's share sheet, a local one provided on first use.
    static ShareSheet& of(engine::App& app);

private:
    std::vector<ShareRequest> shared_;
};

}  // namespace platform
