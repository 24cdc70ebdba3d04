#pragma once
// Read-only game assets below the asset folder (assets/ in the source tree, or the folder the
// app was told to use), and files the build generates (the synthesised sounds).

#include <optional>
#include <string>

namespace gorge::Resources {

// Absolute folder of the assets.
const std::string& assetDir();
void setAssetDir(const std::string& dir);
// Folder of generated assets (sounds); searched after assetDir.
const std::string& generatedDir();
void setGeneratedDir(const std::string& dir);
// Full path of an asset, looked up in assetDir then generatedDir; nullopt if neither has it.
std::optional<std::string> Find(const std::string& relativePath);
// Whole text of an asset; nullopt if missing or unreadable.
std::optional<std::string> ReadText(const std::string& relativePath);

}  // namespace gorge::Resources
