// Property writes and reads per second on the machine's disk, and what the atomic replacement
// costs next to rewriting the file in place.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "platform/system.h"
#include "store/Encryptor.h"
#include "store/NumberText.h"
#include "store/PropertyDao.h"

namespace gorge {
namespace {

// A data folder beside the build, on the same disk as a player's home folder would be.
class BenchDataDir {
public:
    BenchDataDir() {
        std::string pattern = std::string(GORGELEAP_BUILD_DIR) + "/bench-store-XXXXXX";
        path = mkdtemp(pattern.data()) ? pattern : std::string();
        Log::setQuiet(true);
        System::setDataDir(path);
    }
    ~BenchDataDir() {
        Log::setFile("");
        System::setDataDir("");
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

void PropertyWrite(benchmark::State& state) {
    BenchDataDir dir;
    PropertyDao& dao = PropertyDao::getInstance();
    int i = 0;
    for (auto _ : state) dao.mergeInto("curr_volume", NumberText::general(static_cast<float>(++i % 100) / 100));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PropertyWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same enciphered text written over the old file with no temporary file and no sync: the
// cheaper way that can leave a torn file behind.
void PropertyWriteInPlaceUnsafe(benchmark::State& state) {
    BenchDataDir dir;
    std::string path = dir.path + "/curr_volume.json";
    int i = 0;
    for (auto _ : state) {
        PropertyVo vo{"curr_volume", NumberText::general(static_cast<float>(++i % 100) / 100)};
        std::ofstream(path, std::ios::trunc) << Encryptor::Encrypt(vo.toJson(), "vopnuhsgitzwb");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PropertyWriteInPlaceUnsafe)->Unit(benchmark::kMicrosecond)->UseRealTime();

void PropertyRead(benchmark::State& state) {
    BenchDataDir dir;
    PropertyDao& dao = PropertyDao::getInstance();
    dao.mergeInto("curr_volume", "0.5");
    for (auto _ : state) benchmark::DoNotOptimize(dao.selectValue("curr_volume"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PropertyRead)->Unit(benchmark::kMicrosecond)->UseRealTime();

void PropertyReadMissing(benchmark::State& state) {
    BenchDataDir dir;
    PropertyDao& dao = PropertyDao::getInstance();
    for (auto _ : state) benchmark::DoNotOptimize(dao.selectValue("adtype"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PropertyReadMissing)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace gorge

BENCHMARK_MAIN();
