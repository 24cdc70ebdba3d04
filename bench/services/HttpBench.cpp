// What the network costs the frame: one pump of the HTTP transfers with some requests open, and
// decoding an arrived picture, which happens inside the pump on the main thread.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <stb/stb_image_write.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "services/http/HttpBackend.h"
#include "services/http/PictureDecoder.h"

namespace gorge {
namespace {

// A loopback port whose connections the kernel accepts and nobody ever answers.
class SilentPort {
public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays zero here, so bind lets the kernel pick a free one; getsockname then
        // reads back the number that the url needs.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        ::listen(fd_, 256);
        url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
    }
    ~SilentPort() { ::close(fd_); }
    std::string url;

private:
    int fd_ = -1;
};

void PumpWithOpenRequests(benchmark::State& state) {
    Log::setQuiet(true);
    SilentPort port;
    Http::Limits l;
    // Ten minutes, far longer than the run should take, so that no request times out and lowers
    // the open count being measured.
    l.totalTimeoutMs = 600000;
    l.connectTimeoutMs = 600000;
    Http::setLimits(l);
    std::vector<std::uint64_t> ids;
    // With range 0 no request starts, which gives the cost of an idle pump to compare the others
    // with.
    for (int i = 0; i < state.range(0); ++i) {
        Http::Request r;
        r.url = port.url;
        r.post = true;
        r.body = "{}";
        ids.push_back(Http::Start(r, {[](const Http::TextResult&) {}, {}}));
    }
    for (int i = 0; i < 50; ++i) Http::backend().pump();  // connected and waiting
    for (auto _ : state) Http::backend().pump();
    // Limits and transfers are reached through static calls and outlive this function, so both are
    // cleared before the next argument runs.
    for (auto id : ids) Http::Cancel(id);
    Http::setLimits({});
}
BENCHMARK(PumpWithOpenRequests)->Arg(0)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void DecodePicture(benchmark::State& state) {
    int side = static_cast<int>(state.range(0));
    std::vector<unsigned char> rgba(static_cast<size_t>(side) * side * 4);
    // The shifted term changes every 512 bytes; without it all rows would be identical, as a row's
    // length is a multiple of 256. Byte 1000 is the low byte of 31000 ^ 1, which is 25.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>((i * 31) ^ (i >> 9));
    std::string png;
    // The encoder hands its output to the callback, which appends it to png through ctx. Encoding
    // ends before the loop, so only decoding is timed.
    stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
                           &png, side, side, 4, rgba.data(), side * 4);
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(Http::decodePicture(png, 1LL << 30, error));
    state.counters["png_bytes"] = static_cast<double>(png.size());
}
BENCHMARK(DecodePicture)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gorge

BENCHMARK_MAIN();
