#pragma once
// The device around the game: the persistent data folder and whole-file access to it, deployment
// settings, the running platform and system language, opening links and quitting.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace gorge {

enum class RuntimePlatform { DesktopHost, Android, IPhone, Other };
enum class SystemLanguage { Unknown, English, Korean, Japanese, Chinese, German, French, Spanish, Russian };

// What the running device does when asked; swapped for a recording fake in tests.
class SystemHost {
public:
    virtual ~SystemHost() = default;
    virtual RuntimePlatform platform() const = 0;
    virtual SystemLanguage language() const = 0;
    // Only called with links whose scheme System::OpenURL allows; false if nothing was started.
    virtual bool OpenURL(const std::string& url) = 0;
    virtual void Quit() = 0;
};

namespace System {

// ----- persistent data folder -----
// $XDG_DATA_HOME/gorgeleap, else ~/.local/share/gorgeleap, or the folder set below. It is created
// (private to the user) on first use, and the log file moves into it as gorgeleap.log.
const std::string& dataDir();
void setDataDir(const std::string& dir);
// The folder that dataDir() would use without an override.
std::string defaultDataDir();

// ----- whole files -----
bool FileExists(const std::string& path);
// Larger files are refused unless a caller allows more.
inline constexpr size_t kMaxReadFileBytes = 64u << 20;
// The whole of a regular file (symbolic links followed). nullopt, with the reason in `error`, when it
// is missing, not a regular file (a folder, a FIFO, a device), larger than maxBytes, or unreadable.
std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes = kMaxReadFileBytes,
                                    std::string* error = nullptr);
// Replaces the file atomically: a temporary file in the same folder, flushed and synced to disk,
// renamed over the old one. A crash leaves the old content or the new one. False (with a reason in
// `error`) when nothing was replaced.
bool WriteFileAtomic(const std::string& path, std::string_view content, std::string* error = nullptr);

// ----- deployment settings -----
// String members of the flat settings file (assets/config/deployment.json unless set); other keys
// and kinds are left to their readers. nullopt when the file or the key is missing.
std::optional<std::string> DeploymentSetting(const std::string& key);
void setDeploymentFile(const std::string& path);

// ----- the device -----
RuntimePlatform platform();
const char* PlatformName(RuntimePlatform platform);
SystemLanguage systemLanguage();
// Opens http, https and market links with the system's handler; any other scheme is logged and
// refused. True when a handler was started.
bool OpenURL(const std::string& url);
// Asks the running engine to stop after the current frame.
void Quit();

// Null restores the real host.
void setHost(std::shared_ptr<SystemHost> host);
SystemHost& host();

}  // namespace System
}  // namespace gorge
