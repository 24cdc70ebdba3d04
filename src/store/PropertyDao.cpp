/*
 * Keeps each property as an enciphered JSON record in its own file. The single instance is built
 * at the first getInstance call, which loads the pass phrase and clears old temporary files.
 * Writing goes from record to JSON to cipher text to an atomic file replacement; reading runs the
 * same stages backwards, and a stage that fails yields Damaged. mergeInto and selectValue are thin
 * wrappers that drop the reasons.
 */
#include "store/PropertyDao.h"

#include <algorithm>
#include <filesystem>

#include "platform/log.h"
#include "platform/system.h"
#include "store/Encryptor.h"

namespace gorge {

namespace {
const char* const kTag = "PropertyDao";
const std::string kSuffix = ".json";

// Runs once, from the constructor, so a missing phrase is logged once and stays missing for the
// life of the store.
std::string loadPassPhrase() {
    std::string phrase = System::DeploymentSetting("property_pass_phrase").value_or("");
    if (phrase.empty())
        Log::Error(kTag, "no \"property_pass_phrase\" in the deployment settings; properties are neither read nor written");
    return phrase;
}

PropertyRead damaged(const std::string& path, const std::string& why) {
    Log::Warn(kTag, "damaged property file '" + path + "' (" + why + "), read as missing");
    return PropertyRead{PropertyState::Damaged, {}};
}
}  // namespace

std::unique_ptr<PropertyDao> PropertyDao::_this;

PropertyDao::PropertyDao() : enc_key(loadPassPhrase()) { removeStaleTemporaryFiles(); }

void PropertyDao::removeStaleTemporaryFiles() const {
    namespace fs = std::filesystem;
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    // With an error code given, a folder that cannot be opened yields an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(System::dataDir(), ec)) {
        std::string name = entry.path().filename().string();
        // What a write killed between creating its temporary file and renaming it leaves behind.
        size_t at = name.rfind(".tmp-");
        // Eleven is the five characters of ".tmp-" plus a suffix of exactly six; names of another
        // shape are left alone.
        if (at == std::string::npos || name.size() - at != 11 || !entry.is_regular_file(ec)) continue;
        // A younger one may belong to a write in progress in another process.
        auto written = entry.last_write_time(ec);
        // The error case covers a file that was renamed or removed since it was listed.
        if (ec || now - written < kStaleTemporaryAge) continue;
        fs::remove(entry.path(), ec);
    }
}

PropertyDao& PropertyDao::getInstance() {
    if (!_this) _this.reset(new PropertyDao());
    return *_this;
}

bool PropertyDao::isValidKey(const std::string& key2) {
    // A slash would lead into another folder, and a zero byte would end the path early once it is
    // passed as a C string.
    return !key2.empty() && key2 != "." && key2 != ".." && key2.find('/') == std::string::npos &&
           key2.find('\0') == std::string::npos;
}

std::string PropertyDao::pathOf(const std::string& key2) { return System::dataDir() + "/" + key2 + kSuffix; }

bool PropertyDao::write(const std::string& key2, const std::string& value2, std::string* error) {
    if (!isValidKey(key2)) {
        if (error) *error = "'" + key2 + "' cannot be a property name";
        return false;
    }
    if (!hasPassPhrase()) {
        if (error) *error = "no pass phrase in the deployment settings";
        return false;
    }
    try {
        std::string text = Encryptor::Encrypt(PropertyVo{key2, value2}.toJson(), enc_key);
        return System::WriteFileAtomic(pathOf(key2), text, error);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

void PropertyDao::mergeInto(const std::string& key2, const std::string& value2) { write(key2, value2); }

PropertyRead PropertyDao::read(const std::string& key2) {
    // An impossible name or an absent pass phrase counts as Missing, not Damaged, and logs nothing
    // here.
    if (!isValidKey(key2) || !hasPassPhrase()) return {};
    std::string path = pathOf(key2);
    if (!System::FileExists(path)) return {};
    std::string why;
    auto text = System::ReadFile(path, kMaxPropertyFileBytes, &why);
    if (!text) return damaged(path, why);
    std::string plain;
    try {
        plain = Encryptor::Decrypt(*text, enc_key);
    } catch (const DecryptError& e) {
        return damaged(path, e.what());
    }
    auto property = PropertyVo::fromJson(plain);
    if (!property) return damaged(path, "not a JSON record");
    return PropertyRead{PropertyState::Present, std::move(*property)};
}

std::optional<PropertyVo> PropertyDao::selectValue(const std::string& key2) {
    PropertyRead r = read(key2);
    if (r.state != PropertyState::Present) return std::nullopt;
    // A member of a local object is not moved implicitly on return; without the move both strings
    // would be copied.
    return std::move(r.property);
}

std::vector<std::string> PropertyDao::keys() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(System::dataDir(), ec)) {
        std::string name = entry.path().filename().string();
        // The size test drops a file called just ".json", which would give an empty property name.
        if (name.size() <= kSuffix.size() || !name.ends_with(kSuffix) || !entry.is_regular_file(ec)) continue;
        out.push_back(name.substr(0, name.size() - kSuffix.size()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace gorge
