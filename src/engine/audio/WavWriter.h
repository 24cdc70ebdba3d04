#pragma once
// Writes 16-bit PCM WAV files (recordings of the mixed sound).

#include <string>
#include <vector>

namespace gorge {

// `samples` interleaved by channel. False, with the reason in `error`, when the file cannot be written.
bool WriteWav(const std::string& path, int channels, int rate, const std::vector<short>& samples, std::string& error);

}  // namespace gorge
