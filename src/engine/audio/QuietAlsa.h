#pragma once
// Mutes libasound's error printer while it lives. OpenAL Soft probes ALSA when it looks for an
// output device, and on a machine without a sound card (a CI box, Xvfb) libasound prints every
// step of its failed probe to stderr, burying the one line we log about playing silently.

namespace gorge {

class QuietAlsa {
public:
    QuietAlsa();
    ~QuietAlsa();
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void* library_ = nullptr;  // libasound, when the system has it
};

}  // namespace gorge
