// A writer killed at any moment must leave the property as one of the values it wrote.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "store/StoreFixture.h"

namespace gorge {
namespace {

using CrashSafetyTest = test::StoreTest;

// Different lengths give different file sizes, so a torn or mixed file cannot pass for a value.
const std::vector<std::string> kValues = {"1", "", "0.5", std::string(8, 'a'), std::string(40, 'b'), "다섯 번째 값",
                                          std::string(200, 'c')};

[[noreturn]] void rewriteForever(int readyFd) {
    PropertyDao& dao = PropertyDao::getInstance();
    for (size_t i = 0;; ++i) {
        dao.mergeInto("curr_volume", kValues[i % kValues.size()]);
        if (i == 0) {
            char c = 1;
            if (::write(readyFd, &c, 1) != 1) ::_exit(1);
        }
    }
}

TEST_F(CrashSafetyTest, AWriterKilledAtRandomMomentsLeavesOneOfItsValues) {
    dao().mergeInto("curr_volume", kValues[0]);
    std::mt19937 random(20241222);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    const int rounds = 120;
    for (int round = 0; round < rounds; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            rewriteForever(pipeFds[1]);
        }
        ::close(pipeFds[1]);
        char c = 0;
        // Wait for the first whole write, so that every kill lands inside the rewriting loop.
        ASSERT_EQ(::read(pipeFds[0], &c, 1), 1);
        ::close(pipeFds[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        PropertyRead r = dao().read("curr_volume");
        ASSERT_EQ(r.state, PropertyState::Present) << "round " << round;
        ASSERT_NE(std::find(kValues.begin(), kValues.end(), r.property.value2), kValues.end())
            << "round " << round << ": '" << r.property.value2 << "'";
    }
    EXPECT_TRUE(data.logged.empty());
}

}  // namespace
}  // namespace gorge
