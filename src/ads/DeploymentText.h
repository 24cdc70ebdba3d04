#pragma once
// A text that belongs to the deployment rather than to the code (an ad identifier, a service
// address): read from the deployment settings each time it is used, so that it is set when first
// used and follows a settings file given on the command line. A missing key reads as empty and is
// logged once.

#include <string>

namespace gorge {

class DeploymentText {
public:
    explicit DeploymentText(const char* key) : key_(key) {}
    const std::string& value() const;
    operator const std::string&() const { return value(); }
    const char* key() const { return key_; }
    bool operator==(const std::string& other) const { return value() == other; }

private:
    const char* key_;
    mutable std::string value_;
    mutable bool warned_ = false;
};

}  // namespace gorge
