// docs/components.md is written by the tool; this keeps the checked-in copy honest.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

TEST(ComponentDoc, TheCheckedInPageMatchesWhatTheToolWrites) {
    std::string fresh;
    FILE* p = popen((std::string(GORGELEAP_SIM) + " components 2>/dev/null").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) fresh.append(buf, n);
    ASSERT_EQ(pclose(p), 0);
    std::ifstream in(std::string(GORGELEAP_SOURCE_DIR) + "/docs/components.md");
    std::ostringstream checkedIn;
    checkedIn << in.rdbuf();
    EXPECT_TRUE(fresh == checkedIn.str())
        << "docs/components.md is out of date with the registered components; refresh it with\n"
           "  build/debug/src/app/gorgeleap-sim components > docs/components.md";
    // Fields come with their types and defaults.
    EXPECT_NE(fresh.find("| `mass` | float | `1.0` |"), std::string::npos);
    EXPECT_NE(fresh.find("## controlHub"), std::string::npos);
}
