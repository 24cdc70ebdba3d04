#pragma once
// The house-ad request record: tells the house-ad service which app asks.

#include <string>

namespace gorge {

struct AdParam {
    std::string param_cli = "gorgelp";

    // {"param_cli":"gorgelp"}: compact, UTF-8.
    std::string toJson() const;
};

}  // namespace gorge
