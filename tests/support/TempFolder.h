#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.
// As the data folder it also captures the warnings and errors logged meanwhile.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/system.h"

namespace gorge::test {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gorgeleap-test-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return path + "/" + name; }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string path;
};

// Uses a TempFolder as the data folder and records the warnings and errors logged meanwhile.
class TempDataDir : public TempFolder {
public:
    TempDataDir() {
        System::setDataDir(path);
        Log::setQuiet(true);
        listener_ = Log::AddListener([this](LogLevel level, std::string_view tag, std::string_view message) {
            if (level >= LogLevel::Warning) logged.push_back(std::string(tag) + ": " + std::string(message));
        });
    }
    ~TempDataDir() {
        Log::RemoveListener(listener_);
        Log::setQuiet(false);
        Log::setFile("");
        System::setDataDir("");
    }

    std::vector<std::string> logged;

private:
    int listener_ = -1;
};

}  // namespace gorge::test
