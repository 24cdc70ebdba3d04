#pragma once
// Writes the watched values every so many seconds as JSON lines, so that a timeline can be checked
// after a run ("the popup opens one second after the splash"):
//   {"t":1.0,"values":{"mobileControls/PopupPanelWrapper.active":false,"Time.timeScale":1.0}}

#include <fstream>
#include <string>
#include <vector>

namespace gorge::sim {

class TraceWriter {
public:
    // False from ok() when the file cannot be written.
    TraceWriter(const std::string& path, double everySeconds, std::vector<std::string> watches);
    bool ok() const { return static_cast<bool>(out_); }
    // Call after each frame with the run's clock; writes a line when a sample is due.
    void frameDone(double time);

private:
    std::ofstream out_;
    double every_;
    double nextAt_ = 0;
    std::vector<std::string> watches_;
};

}  // namespace gorge::sim
