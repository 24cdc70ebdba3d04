#pragma once
// The property store: one enciphered file per property in the data folder, named after the
// property ("curr_stage.json"). No cache: every read opens its file, every write replaces it.
// A damaged file reads as a missing property (with one log line naming it), so every caller falls
// back to its default, and the next write replaces it.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/PropertyVo.h"

namespace gorge {

enum class PropertyState { Missing, Present, Damaged };

struct PropertyRead {
    PropertyState state = PropertyState::Missing;
    PropertyVo property;  // when Present
};

class PropertyDao {
public:
    static PropertyDao& getInstance();

    // Creates or replaces the property. Failures (an unwritable folder, a full disk) are dropped:
    // the old value stays.
    void mergeInto(const std::string& key2, const std::string& value2);
    // The stored property, or nothing when it is missing or its file is damaged.
    std::optional<PropertyVo> selectValue(const std::string& key2);

    // The same two operations for tools that report what happened.
    PropertyRead read(const std::string& key2);
    bool write(const std::string& key2, const std::string& value2, std::string* error = nullptr);
    // Names of the property files in the data folder, sorted.
    std::vector<std::string> keys() const;

    // False when the deployment settings hold no pass phrase: nothing is read or written then.
    bool hasPassPhrase() const { return !enc_key.empty(); }
    // A name is used as the file name as it stands, so it may not leave the folder.
    static bool isValidKey(const std::string& key2);
    static std::string pathOf(const std::string& key2);

    // A property file is a few hundred bytes; anything much larger is not ours.
    static constexpr size_t kMaxPropertyFileBytes = 64 * 1024;
    // Temporary files older than this are left over from killed writes.
    static constexpr std::chrono::seconds kStaleTemporaryAge{60};
    // Removes them from the data folder; runs when the store is first used.
    void removeStaleTemporaryFiles() const;

private:
    PropertyDao();

    static std::unique_ptr<PropertyDao> _this;
    const std::string enc_key;
};

}  // namespace gorge
