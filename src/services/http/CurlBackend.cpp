/*
 * Runs HTTP requests on libcurl's multi interface and turns their outcomes into text or picture
 * results. Start either hands a heap-held Transfer to curl or, when the request cannot go, queues
 * an error in deferred_; both wait for pump(). pump() delivers the queued errors, lets curl work,
 * moves finished transfers' results into a local list and runs those completions last. Cancel and
 * sceneUnloading both detach transfers through remove(), but Cancel discards the completion while
 * sceneUnloading queues it as an error.
 */
#include "services/http/CurlBackend.h"

#include <curl/curl.h>

#include <map>
#include <vector>

#include "platform/log.h"
#include "services/http/PictureDecoder.h"

namespace gorge::Http {

class CurlBackend final : public HttpBackend {
public:
    static std::unique_ptr<CurlBackend> create();
    ~CurlBackend() override;

    std::uint64_t Start(Request request, Completion completion) override;
    void Cancel(std::uint64_t id) override;
    size_t pendingCount() const override { return transfers_.size() + deferred_.size(); }
    void pump() override;
    void sceneUnloading() override;

    struct Transfer;

private:
    CurlBackend(void* multi) : multi_(multi) {}
    void finish(Transfer& t, int curlCode);
    void remove(std::uint64_t id);

    void* multi_;  // CURLM*
    // Held by pointer because curl keeps the address of each Transfer, its error buffer and its
    // request body. The object must stay where it is until its handle is cleaned up.
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
    DeferredCompletions deferred_;
    std::uint64_t nextId_ = 1;
};

struct CurlBackend::Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Request request;
    Completion completion;
    std::string body;
    // Taken from limits() in Start, so a later setLimits does not change a transfer that is
    // already running.
    size_t limit = 0;
    // Tells a stop at the limit from other write errors, which curl reports with the same code.
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still refers to the header list. By then it must be
    // out of the multi handle, which remove() and ~CurlBackend see to.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlBackend::Transfer*>(user);
    size_t n = size * count;
    // A body of exactly the limit still fits. With a limit of 1000 and 900 bytes held, a block of
    // 100 is kept and one of 200 ends the transfer.
    if (t->body.size() + n > t->limit) {
        // Returning less than given makes curl end the transfer with a write error.
        t->tooLarge = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

std::string describe(const CurlBackend::Transfer& t, CURLcode code) {
    // The limit can be hit in two ways: curl refuses an announced length that is too big, and
    // onBody stops a body that grows past it unannounced.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return "the answer is larger than " + std::to_string(t.limit) + " bytes";
    std::string text = curl_easy_strerror(code);
    if (t.errorBuffer[0]) text += std::string(": ") + t.errorBuffer;
    return text;
}

bool setUp(CurlBackend::Transfer& t) {
    const Limits& l = limits();
    CURL* e = t.easy;
    bool ok = true;
    // One failed option keeps ok false for the rest, so a single check at the end covers them all.
    auto set = [&](CURLcode c) { ok = ok && c == CURLE_OK; };
    set(curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str()));
    set(curl_easy_setopt(e, CURLOPT_PRIVATE, &t));
    set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, l.connectTimeoutMs));
    set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, l.totalTimeoutMs));
    set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limit)));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody));
    set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
    set(curl_easy_setopt(e, CURLOPT_USERAGENT, "gorgeleap"));
    // curl does not copy the POSTFIELDS bytes, so the body has to stay untouched in t.request
    // until the transfer ends. The explicit size lets it hold NUL bytes.
    if (t.request.post) {
        set(curl_easy_setopt(e, CURLOPT_POST, 1L));
        set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data()));
        set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size())));
    }
    // No "Expect: 100-continue" round trip for larger bodies.
    t.headers = curl_slist_append(t.headers, "Expect:");
    // curl_slist_append copies the string, so the temporary is fine. The list itself is not copied
    // by the easy handle and therefore lives in the Transfer.
    for (const Header& h : t.request.headers) t.headers = curl_slist_append(t.headers, (h.name + ": " + h.value).c_str());
    set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers));
    return ok && t.headers;
}
}  // namespace

std::unique_ptr<CurlBackend> CurlBackend::create() {
    // Global set-up is tried once per process and its result kept, so a failure here makes each
    // later create() return null too.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) return nullptr;
    CURLM* multi = curl_multi_init();
    if (!multi) return nullptr;
    return std::unique_ptr<CurlBackend>(new CurlBackend(multi));
}

CurlBackend::~CurlBackend() {
    // Easy handles have to leave the multi handle before they are cleaned up, and the multi handle
    // goes last. Completions still waiting are dropped without being run.
    for (auto& [id, t] : transfers_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    transfers_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::uint64_t CurlBackend::Start(Request request, Completion completion) {
    std::uint64_t id = nextId_++;
    bool picture = request.picture;
    // Reports a failure through the queue rather than from inside Start, so the caller has its id
    // before the completion runs. It moves from the completion parameter, which must therefore
    // hold the callback at that moment.
    auto failLater = [&](const std::string& error) {
        Log::Warn("Http", error);
        deferred_.push(id, [completion = std::move(completion), picture, error] { completeWithError(completion, picture, error); });
        return id;
    };
    if (std::string problem = checkRequest(request); !problem.empty()) return failLater(problem);

    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->request = std::move(request);
    t->completion = std::move(completion);
    t->limit = picture ? limits().maxPictureBytes : limits().maxTextBytes;
    t->easy = curl_easy_init();
    if (!t->easy || !setUp(*t)) {
        // The callback was moved into the Transfer above; it has to come back, or failLater would
        // queue an empty one.
        completion = std::move(t->completion);
        return failLater("the request could not be set up");
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), t->easy) != CURLM_OK) {
        completion = std::move(t->completion);
        return failLater("the request could not be started");
    }
    transfers_.emplace(id, std::move(t));
    return id;
}

// Detaches the handle before erasing, since erasing runs ~Transfer, which cleans it up. An unknown
// id does nothing.
void CurlBackend::remove(std::uint64_t id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    transfers_.erase(it);
}

void CurlBackend::Cancel(std::uint64_t id) {
    remove(id);
    deferred_.drop(id);
}

void CurlBackend::sceneUnloading() {
    // The ids are gathered first because remove() erases from the map that the loop walks.
    std::vector<std::uint64_t> ids;
    for (auto& [id, t] : transfers_)
        if (!t->request.keepAcrossScenes) ids.push_back(id);
    for (std::uint64_t id : ids) {
        Transfer& t = *transfers_.at(id);
        bool picture = t.request.picture;
        // The completion is moved out before remove() destroys the Transfer that t refers to.
        deferred_.push(id, [completion = std::move(t.completion), picture] {
            completeWithError(completion, picture, "cancelled: the scene was unloaded");
        });
        remove(id);
    }
}

void CurlBackend::pump() {
    // Runs before the empty check, so a transfer started by one of these completions is already
    // advanced in this pump.
    deferred_.runAll();
    if (transfers_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);

    // Completions run after curl is done with this pump, so that they may start and cancel freely.
    std::vector<std::function<void()>> due;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
        if (!raw) continue;
        // Copied now because msg is no longer valid once remove() takes the handle out of the
        // multi handle.
        CURLcode code = msg->data.result;
        long status = 0;
        curl_easy_getinfo(raw->easy, CURLINFO_RESPONSE_CODE, &status);
        Completion completion = std::move(raw->completion);
        if (raw->request.picture) {
            PictureResult r;
            r.status = status;
            if (code != CURLE_OK) {
                r.networkError = true;
                r.error = describe(*raw, code);
            } else if (status < 200 || status > 299) {
                r.httpError = true;
                r.error = "HTTP status " + std::to_string(status);
            } else {
                // An answer that arrived whole but cannot be decoded also counts as a network
                // error, with the decoder's reason in r.error.
                r.picture = decodePicture(raw->body, limits().maxPixels, r.error);
                r.networkError = !r.picture;
            }
            due.push_back([completion = std::move(completion), r = std::move(r)] {
                if (completion.onPicture) completion.onPicture(r);
            });
        } else {
            TextResult r;
            r.status = status;
            // Unlike for pictures, a status such as 404 sets no error flag here: the caller gets
            // the body and has to look at status.
            r.networkError = code != CURLE_OK;
            r.text = r.networkError ? describe(*raw, code) : std::move(raw->body);
            due.push_back([completion = std::move(completion), r = std::move(r)] {
                if (completion.onText) completion.onText(r);
            });
        }
        remove(raw->id);
    }
    for (auto& run : due) run();
}

std::unique_ptr<HttpBackend> makeCurlBackend() { return CurlBackend::create(); }

}  // namespace gorge::Http
