#pragma once
// Read-only game assets below the asset folder (assets/ in the source tree, or the folder the
// app was told to use), and files the build generates (the synthesised sounds). An author's own
// folder (--assets DIR) is searched first, so a scene can be tried without rebuilding.

#include <optional>
#include <string>
#include <vector>

namespace gorge::Resources {

// Absolute folder of the assets.
const std::string& assetDir();
void setAssetDir(const std::string& dir);
// Folder of generated assets (sounds); searched after assetDir.
const std::string& generatedDir();
void setGeneratedDir(const std::string& dir);
// Folder searched before assetDir; empty (the default) for none.
const std::string& overrideDir();
void setOverrideDir(const std::string& dir);
// The folders looked in, in order: overrideDir (when set), assetDir, generatedDir.
std::vector<std::string> searchDirs();
// Full path of an asset, looked up in the search folders in order; nullopt if none has it.
std::optional<std::string> Find(const std::string& relativePath);
// Whole text of an asset; nullopt if missing or unreadable.
std::optional<std::string> ReadText(const std::string& relativePath);

}  // namespace gorge::Resources
