// The HTTP client against real servers on 127.0.0.1, driven frame by frame like the game.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <stb/stb_image_write.h>

#include <optional>

#include "platform/http.h"
#include "support/HttpTestServer.h"

namespace gorge::test {
namespace {

// A component that awaits one request in a routine and keeps what it got.
class Fetcher : public Behaviour {
public:
    // Both stay empty until the matching routine has its answer. A later request overwrites the
    // old result but does not clear it when it starts.
    std::optional<Http::TextResult> text;
    std::optional<Http::PictureResult> picture;
    // -1 means that no request has finished. It is set after the result is stored, so a value of 0
    // or more also says that the result can be read. Set it back to -1 before starting another
    // request.
    int doneFrame = -1;

    // The arguments are taken by value so that they live in the coroutine frame; references to a
    // caller's temporaries could dangle once the routine is suspended.
    Routine Post(std::string url, std::string body, std::vector<Http::Header> headers) {
        text = co_await Http::Post(std::move(url), std::move(body), std::move(headers));
        doneFrame = Time::frameCount();
    }
    Routine Picture(std::string url) {
        picture = co_await Http::GetPicture(std::move(url));
        doneFrame = Time::frameCount();
    }
};

// Makes an RGBA picture and encodes it as PNG in memory. The plain pattern is the byte index
// modulo 256, which lets a test predict a decoded byte. The noise comes from a fixed seed, so it
// is the same on every run, and it hardly compresses, which gives a large file for few pixels.
std::string pngOf(int w, int h, bool noise = false) {
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    unsigned seed = 12345;
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = noise ? static_cast<unsigned char>((seed = seed * 1103515245 + 12345) >> 16) : static_cast<unsigned char>(i);
    std::string out;
    // The writer takes a plain function pointer, so the lambda captures nothing and reaches the
    // output string through ctx. It appends, so the result is right even if the data comes in
    // several pieces.
    stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
                           &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

class HttpClient : public HeadlessWorld {
protected:
    HttpClient() {
        useShortNetworkTimeouts();
        fetcher = &GameObject::Create("fetcher").AddComponent<Fetcher>();
    }
    // The limits belong to Http and not to this fixture, so the defaults are put back for the
    // tests that follow.
    ~HttpClient() override {
        server.stop();
        Http::setLimits({});
    }
    // Returns how many frames were run. The condition already holds if doneFrame was not set back
    // to -1, and the caller would then look at the result of an earlier request.
    int waitForFetcher() {
        return runFramesUntil(engine, [&] { return fetcher->doneFrame >= 0; });
    }

    LocalServer server;
    Fetcher* fetcher;
};

TEST_F(HttpClient, PostSendsBodyAndHeadersAndYieldsTheBodyWhateverTheStatus) {
    std::string gotBody, gotType, gotExtra;
    // The handler fills these strings before it answers, and the test reads them only after the
    // fetch has ended.
    server->Post("/echo", [&](const httplib::Request& req, httplib::Response& res) {
        gotBody = req.body;
        gotType = req.get_header_value("Content-Type");
        gotExtra = req.get_header_value("X-Extra");
        // The request body picks the status, so one route serves both rounds of the loop.
        res.status = req.body == "missing" ? 404 : 200;
        res.set_content("answer:" + req.body, "text/plain");
    });
    server.start();

    for (std::string body : {"{\"a\":1}", "missing"}) {
        fetcher->doneFrame = -1;
        int startFrame = Time::frameCount();
        fetcher->StartCoroutine(fetcher->Post(server.url("/echo"), body, {{"Content-Type", "application/json"}, {"X-Extra", "yes"}}));
        waitForFetcher();
        ASSERT_TRUE(fetcher->text);
        // A 404 counts as an answer: the status and the body are handed over and networkError
        // stays false.
        EXPECT_FALSE(fetcher->text->networkError) << fetcher->text->text;
        EXPECT_EQ(fetcher->text->status, body == "missing" ? 404 : 200);
        EXPECT_EQ(fetcher->text->text, "answer:" + body);
        EXPECT_GT(fetcher->doneFrame, startFrame);
        EXPECT_EQ(gotBody, body);
        EXPECT_EQ(gotType, "application/json");
        EXPECT_EQ(gotExtra, "yes");
    }
}

TEST_F(HttpClient, BadServersFailWithinTheTimeoutWhileFramesGoOn) {
    server->Post("/hang", [&](const httplib::Request&, httplib::Response& res) {
        server.hang();
        res.set_content("late", "text/plain");
    });
    // Sends one byte about every 100 ms. Data keeps arriving, so a limit on silence alone would
    // not end this request; the limit on the total time has to.
    server->Post("/slow", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
            // Returning false ends the stream, so the handler does not go on writing once the
            // server is released.
            if (server.released()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return sink.write("x", 1);
        });
    });
    // This answer states its length at the start, while the chunked one below does not. The size
    // limit therefore has to work on an announced length and also on the bytes counted as they
    // arrive.
    server->Post("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(10'000'000, 'a'), "text/plain"); });
    server->Post("/bigchunked", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
            // The offset is checked before each block, so the stream ends after 153 blocks of
            // 65,536 bytes, 10,027,008 bytes in all.
            if (offset >= 10'000'000) {
                sink.done();
                return true;
            }
            std::string block(65536, 'a');
            return sink.write(block.data(), block.size());
        });
    });
    server.start();
    GarbageServer garbage("\x01\x02 this is not HTTP \xff\xfe\r\n\r\n");

    struct Case {
        const char* what;
        std::string url;
    };
    std::vector<Case> cases = {
        {"refused", "http://127.0.0.1:" + std::to_string(closedPort()) + "/"},
        {"hang", server.url("/hang")},
        {"slow", server.url("/slow")},
        {"10 MB with a length", server.url("/big")},
        {"10 MB chunked", server.url("/bigchunked")},
        {"garbage", garbage.url("/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fetcher->doneFrame = -1;
        // Without this, a result left from the round before could pass for the one expected now.
        fetcher->text.reset();
        auto started = std::chrono::steady_clock::now();
        fetcher->StartCoroutine(fetcher->Post(c.url, "{}", {}));
        int frames = waitForFetcher();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ASSERT_TRUE(fetcher->text);
        EXPECT_TRUE(fetcher->text->networkError) << fetcher->text->text;
        EXPECT_FALSE(fetcher->text->text.empty());
        // The guard of runFramesUntil is 5 s; the total timeout is 0.7 s.
        EXPECT_LT(seconds, 4.0);
        EXPECT_GE(frames, 2) << "the frames went on while the request was open";
        // A request that failed must also leave the list of open ones, or it would pile up over
        // the cases.
        EXPECT_EQ(Http::pendingCount(), 0u);
    }
    // The failures reach the caller in the result and are not logged as errors as well.
    EXPECT_TRUE(errors().empty());
}

TEST_F(HttpClient, RefusesOtherProtocolsAndHeadersThatCouldSplitTheRequest) {
    server->Post("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.start();
    struct Case {
        std::string url;
        std::vector<Http::Header> headers;
    };
    // The first three fail on their scheme or the lack of one. The last two name a route that
    // would answer, so only the header can be the cause: a line break in a value would begin
    // another header line, and a colon in a name would move the point where the name ends.
    std::vector<Case> cases = {
        {"file:///etc/passwd", {}},
        {"ftp://127.0.0.1/x", {}},
        {"127.0.0.1/no-scheme", {}},
        {server.url("/ok"), {{"X-A", "1\r\nX-Injected: 2"}}},
        {server.url("/ok"), {{"Bad:Name", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        fetcher->doneFrame = -1;
        int startFrame = Time::frameCount();
        fetcher->StartCoroutine(fetcher->Post(c.url, "", c.headers));
        EXPECT_EQ(fetcher->doneFrame, -1) << "a failure is still delivered on a later frame";
        waitForFetcher();
        EXPECT_TRUE(fetcher->text->networkError);
        EXPECT_GT(fetcher->doneFrame, startFrame);
    }
}

TEST_F(HttpClient, HttpsRefusesACertificateThatIsNotTrusted) {
    // A TLS handshake under the sanitizers on a busy machine can take longer than the short
    // timeouts; the check must fail on the certificate, not on time.
    Http::Limits l;
    l.connectTimeoutMs = 10000;
    l.totalTimeoutMs = 10000;
    Http::setLimits(l);
    EVP_PKEY* key = EVP_RSA_gen(2048);
    // A self-signed certificate: subject and issuer are the same name and it is signed with its
    // own key, so no known authority vouches for it. It is valid from now for 3600 s, so its dates
    // give no ground for refusing it.
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    {
        // The inner block ends the running server first and then the TLS server, both before the
        // certificate and key are freed below.
        httplib::SSLServer tls(cert, key);
        tls.Post("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
        LocalServer running(&tls);
        running.start();
        fetcher->StartCoroutine(fetcher->Post("https://127.0.0.1:" + std::to_string(running.port) + "/x", "", {}));
        waitForFetcher();
        ASSERT_TRUE(fetcher->text);
        EXPECT_TRUE(fetcher->text->networkError);
        // Looking for this word tells a refused certificate apart from a timeout or a failed
        // connection, which would set networkError too.
        EXPECT_NE(fetcher->text->text.find("certificate"), std::string::npos) << fetcher->text->text;
    }
    X509_free(cert);
    EVP_PKEY_free(key);
}

TEST_F(HttpClient, PicturesAreDecodedAndBadOnesReported) {
    std::string small = pngOf(3, 2), wide = pngOf(120, 100), noisy = pngOf(64, 64, true);
    server->Get("/small.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(small, "image/png"); });
    server->Get("/wide.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(wide, "image/png"); });
    server->Get("/noisy.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(noisy, "image/png"); });
    server->Get("/text.png", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>not a picture</html>", "image/png"); });
    // The first 300 bytes keep the PNG header whole and cut the pixel data short, so this gets
    // past the size limits and fails in decoding.
    server->Get("/truncated.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(noisy.substr(0, 300), "image/png"); });
    server->Get("/missing.png", [&](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content(small, "image/png");
    });
    server.start();
    Http::Limits l = Http::limits();
    // Each limit is broken by one picture. The wide one has 120 * 100 = 12,000 pixels against
    // 10,000 allowed. The noisy one has only 4,096 pixels, but its 16,384 bytes of noise barely
    // shrink and exceed the byte limit.
    l.maxPixels = 100 * 100;
    l.maxPictureBytes = 8000;  // the noisy picture is larger
    Http::setLimits(l);

    fetcher->StartCoroutine(fetcher->Picture(server.url("/small.png")));
    waitForFetcher();
    ASSERT_TRUE(fetcher->picture && fetcher->picture->ok()) << fetcher->picture->error;
    EXPECT_EQ(fetcher->picture->picture->width, 3);
    EXPECT_EQ(fetcher->picture->picture->height, 2);
    // 3 * 2 pixels of 4 bytes make 24. Byte 5 is the green of the second pixel, and the plain
    // pattern gives it the value 5.
    ASSERT_EQ(fetcher->picture->picture->rgba.size(), 24u);
    EXPECT_EQ(fetcher->picture->picture->rgba[5], 5);

    struct Case {
        const char* path;
        bool httpError;
    };
    // httpError stands for a bad status alone, even when a good picture comes with it, as for
    // /missing.png. Everything else that goes wrong, including a picture that is too large or
    // cannot be decoded, is reported as networkError.
    for (Case c : {Case{"/missing.png", true}, Case{"/wide.png", false}, Case{"/noisy.png", false}, Case{"/text.png", false},
                   Case{"/truncated.png", false}, Case{"/nothing-here.png", true}}) {
        SCOPED_TRACE(c.path);
        fetcher->doneFrame = -1;
        fetcher->StartCoroutine(fetcher->Picture(server.url(c.path)));
        waitForFetcher();
        EXPECT_FALSE(fetcher->picture->ok());
        EXPECT_EQ(fetcher->picture->httpError, c.httpError);
        EXPECT_EQ(fetcher->picture->networkError, !c.httpError);
        EXPECT_FALSE(fetcher->picture->error.empty());
    }
}

TEST_F(HttpClient, SceneUnloadCancelsTheSceneRequestsButNotTheKeptOnes) {
    server->Post("/hang", [&](const httplib::Request&, httplib::Response& res) {
        server.hang();
        res.set_content("late", "text/plain");
    });
    server.start();
    Http::Limits l = Http::limits();
    // Long enough that none of these requests ends by timeout during the test; they end by the
    // scene change or by the release.
    l.totalTimeoutMs = 10000;
    Http::setLimits(l);

    fetcher->StartCoroutine(fetcher->Post(server.url("/hang"), "", {}));
    // The callbacks write to these locals, so both requests have to end before the test does. The
    // scene change ends the first and the release below ends the second.
    std::optional<Http::TextResult> plain, kept;
    Http::Request r;
    r.url = server.url("/hang");
    r.post = true;
    Http::Start(r, {[&](const Http::TextResult& t) { plain = t; }, {}});
    r.keepAcrossScenes = true;
    Http::Start(r, {[&](const Http::TextResult& t) { kept = t; }, {}});
    runFrames(3);
    // The three are the fetcher's routine, the plain request and the one that is kept.
    EXPECT_EQ(Http::pendingCount(), 3u);

    loadSceneText(R"({"objects": []})", "next");
    runFrames(2);
    EXPECT_EQ(Http::pendingCount(), 1u);
    // A cancelled request still calls back, with a network error, so its owner learns that no
    // answer will come.
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->networkError);
    EXPECT_FALSE(kept);

    // The handler answers only now. Getting its text shows that the kept request stayed connected
    // through the scene change.
    server.release();
    runFramesUntil(engine, [&] { return kept.has_value(); });
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->networkError) << kept->text;
    EXPECT_EQ(kept->text, "late");
}

}  // namespace
}  // namespace gorge::test
