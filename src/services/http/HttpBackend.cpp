// The free functions of platform/http.h, the backend switch and the helpers both backends share.

#include "services/http/HttpBackend.h"

#include <algorithm>

#include "services/http/CurlBackend.h"
#include "services/http/OfflineBackend.h"

namespace gorge::Http {

namespace {
// Null until first use. A function-local static is ready even when called during another file's
// static initialisation.
std::unique_ptr<HttpBackend>& current() {
    static std::unique_ptr<HttpBackend> b;
    return b;
}
Limits& currentLimits() {
    static Limits l;
    return l;
}

bool hasLineBreakOrNul(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

std::string schemeOf(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == std::string::npos) return {};
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}
}  // namespace

// Creates the curl backend on first use. If that fails, the offline one takes its place, so
// callers get a working reference and requests still complete, with an error.
HttpBackend& backend() {
    auto& b = current();
    if (!b) {
        b = makeCurlBackend();
        if (!b) b = std::make_unique<OfflineBackend>("the HTTP library could not be initialised");
    }
    return *b;
}

// The old backend is destroyed here; the curl and offline backends then drop their waiting
// completions without running them.
void setBackend(std::unique_ptr<HttpBackend> b) { current() = std::move(b); }

void setLimits(const Limits& limits) { currentLimits() = limits; }
const Limits& limits() { return currentLimits(); }

std::uint64_t Start(Request request, Completion completion) { return backend().Start(std::move(request), std::move(completion)); }
void Cancel(std::uint64_t id) { backend().Cancel(id); }
size_t pendingCount() { return backend().pendingCount(); }

Awaiter<TextResult> Post(std::string url, std::string body, std::vector<Header> headers) {
    Request r;
    r.url = std::move(url);
    r.body = std::move(body);
    r.post = true;
    r.headers = std::move(headers);
    return Awaiter<TextResult>(std::move(r));
}

// The picture flag selects the size limit, the decoding and which of the two callbacks is called.
Awaiter<PictureResult> GetPicture(std::string url) {
    Request r;
    r.url = std::move(url);
    r.picture = true;
    return Awaiter<PictureResult>(std::move(r));
}

// ---------------------------------------------------------------------------------------------

void DeferredCompletions::drop(std::uint64_t id) {
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [id](const Item& i) { return i.id == id; }), queue_.end());
}

bool DeferredCompletions::contains(std::uint64_t id) const {
    return std::any_of(queue_.begin(), queue_.end(), [id](const Item& i) { return i.id == id; });
}

void DeferredCompletions::runAll() {
    std::vector<Item> due;
    // Running from queue_ itself would break as soon as a completion pushed an item, since the
    // vector could reallocate under the loop.
    due.swap(queue_);
    for (auto& item : due) item.run();
}

// The flag has to match the callback that was set, as an unset one is skipped silently. The
// message goes into error for pictures but into text for text results.
void completeWithError(const Completion& completion, bool picture, const std::string& error) {
    if (picture) {
        PictureResult r;
        r.networkError = true;
        r.error = error;
        if (completion.onPicture) completion.onPicture(r);
    } else {
        TextResult r;
        r.networkError = true;
        r.text = error;
        if (completion.onText) completion.onText(r);
    }
}

std::string checkRequest(const Request& request) {
    // Addresses can come from remote data (house-ad pictures): no file://, no other protocols.
    std::string scheme = schemeOf(request.url);
    if (scheme != "http" && scheme != "https") return "only http and https addresses are fetched: '" + request.url + "'";
    if (hasLineBreakOrNul(request.url)) return "the address holds a line break";
    // Name and value are later joined as "name: value" on one line. A line break would start
    // another header, and a colon in the name would move the point where the value begins.
    for (const Header& h : request.headers) {
        if (h.name.empty() || hasLineBreakOrNul(h.name) || hasLineBreakOrNul(h.value) || h.name.find(':') != std::string::npos)
            return "bad header name or value";
    }
    return {};
}

}  // namespace gorge::Http
