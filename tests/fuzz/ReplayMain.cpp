// Runs a fuzz target without libFuzzer: every file of the given folders, then a fixed number of
// mutations of them (bit flips, byte changes, cuts, repeats, splices), the same on every run. A
// regression that crashes on the corpus or near it fails the test suite; scripts/fuzz.sh searches
// further with libFuzzer.
//
//   fuzz_<target> [--mutations N] FOLDER_OR_FILE...

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"

namespace {

// A root that is a regular file is taken as it is; anything else is walked as a folder. The error
// code keeps a missing or unreadable folder from throwing: the walk ends and that root adds
// nothing.
std::vector<std::string> readInputs(const std::vector<std::string>& roots) {
    std::vector<std::filesystem::path> files;
    for (const std::string& root : roots) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(root, ec)) files.emplace_back(root);
        else
            for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
                if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    // Directory order is not specified, and the mutator picks seeds by index, so without the sort
    // the same corpus could give other mutations on another machine.
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        out.push_back(s.str());
    }
    return out;
}

class Mutator {
public:
    // Only a reference is kept, so the vector must outlive the mutator. It must also hold at least
    // one string, since next() indexes it even when pick() gets a size of 0.
    explicit Mutator(const std::vector<std::string>& seeds) : seeds_(seeds) {}

    // Copies a random seed and stacks 1 to 4 edits on it; the seed itself stays unchanged for
    // later picks.
    std::string next() {
        std::string s = seeds_[pick(seeds_.size())];
        int edits = 1 + int(pick(4));
        for (int i = 0; i < edits; ++i) mutate(s);
        return s;
    }

private:
    void mutate(std::string& s) {
        static const char* const kTokens[] = {"{", "}", "[", "]", "\"", ",", ":", "null", "-1", "1e308", "\xff",
                                              "0", "\\u0000", "2147483648", "true"};
        // The position is below the size, or 0 for an empty string, so the insert and erase calls
        // below are in range. Flips and byte changes index the string and need the empty check.
        size_t at = s.empty() ? 0 : pick(s.size());
        switch (pick(6)) {
            case 0:
                if (!s.empty()) s[at] = char(s[at] ^ (1 << pick(8)));
                break;
            case 1: s.insert(at, kTokens[pick(std::size(kTokens))]); break;
            case 2: s.erase(at, pick(16) + 1); break;
            case 3: s.insert(at, s.substr(at, pick(64) + 1)); break;
            // substr makes a copy first, so the string can be inserted into itself.
            case 4: {
                const std::string& other = seeds_[pick(seeds_.size())];
                if (!other.empty()) s.insert(at, other.substr(pick(other.size()), pick(256) + 1));
                break;
            }
            default:
                if (!s.empty()) s[at] = char(pick(256));
                break;
        }
    }
    // An xorshift step: the state must never be 0, or it would stay 0. The guard for n == 0 avoids
    // a division by zero.
    size_t pick(size_t n) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return n == 0 ? 0 : size_t(state_ % n);
    }

    const std::vector<std::string>& seeds_;
    uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

void run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

}  // namespace

// Targets that need no set-up leave it out.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int*, char***) { return 0; }

int main(int argc, char** argv) {
    int mutations = 200;
    std::vector<std::string> roots;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--mutations" && i + 1 < argc) mutations = std::atoi(argv[++i]);
        else roots.push_back(a);
    }
    LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::string> seeds = readInputs(roots);
    // A wrong path must not pass as a successful run with nothing tested.
    if (seeds.empty()) {
        std::fprintf(stderr, "no inputs found\n");
        return 2;
    }
    // The seeds run unchanged first, so a known bad input fails before the mutations start.
    for (const std::string& s : seeds) run(s);
    Mutator mutator(seeds);
    for (int i = 0; i < mutations; ++i) run(mutator.next());
    std::printf("%zu inputs and %d mutations ran\n", seeds.size(), mutations);
    return 0;
}
