/*
 * Checks the System calls and the desktop host against real files, environment variables and a
 * script that takes the place of xdg-open. Much of what the tests set belongs to the whole
 * process: the environment, the data folder, the deployment file, the log and the installed host.
 * Helper objects and closing calls therefore put settings back, and a test that needs the desktop
 * host relies on an earlier fixture having taken its fake out.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Runtime.h"
#include "support/TempFolder.h"
#include "services/system/DesktopHost.h"
#include "services/system/FakeSystemHost.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

// Sets environment variables for one test and puts the old values back.
class Environment {
public:
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT. A
    // saved nullopt means the variable did not exist, so it is removed rather than set to empty
    // text.
    ~Environment() {
        for (auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    void set(const std::string& name, const char* value) {
        // Only the first change of a name records its old value. The language test sets LC_ALL
        // three times, and saving again would restore the test's own text.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            // The text is copied because the pointer from getenv may stop being valid once setenv
            // changes the variable.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DataFolder, FollowsXdgDataHomeAndFallsBackToHome) {
    Environment env;
    env.set("HOME", "/home/rider");
    struct Case {
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/data/xdg", "/data/xdg/gorgeleap"},
        {nullptr, "/home/rider/.local/share/gorgeleap"},
        {"", "/home/rider/.local/share/gorgeleap"},
        {"relative/dir", "/home/rider/.local/share/gorgeleap"},  // XDG ignores relative paths
    };
    for (const Case& c : cases) {
        // A null xdg removes the variable, so unset and empty are separate cases, though both end
        // at the fallback below HOME.
        env.set("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(System::defaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(DataFolder, IsCreatedPrivateOnFirstUseAndHoldsTheLog) {
    test::TempFolder root;
    Environment env;
    env.set("XDG_DATA_HOME", root.path.c_str());
    System::setDataDir("");
    std::string expected = root.path + "/gorgeleap";
    EXPECT_FALSE(System::FileExists(expected));

    // The folder was absent just above, so it is this call that creates it, not the choice of its
    // name.
    EXPECT_EQ(System::dataDir(), expected);
    struct stat st {};
    ASSERT_EQ(stat(expected.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file type bits and leaves the permissions: full access for the owner and
    // none for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    Log::Info("DataFolderTest", "first line in the new folder");
    auto log = System::ReadFile(expected + "/gorgeleap.log");
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("first line in the new folder"), std::string::npos);
    Log::setFile("");
}

TEST(DataFolder, AnOverrideWinsAndAFolderThatCannotBeMadeIsReportedOnce) {
    test::TempDataDir data;
    EXPECT_EQ(System::dataDir(), data.path);

    // A regular file stands where a parent folder would be needed. Creating "plain/sub" then fails
    // for every user, which a folder without write permission would not ensure for root.
    std::ofstream(data.file("plain")) << "x";
    System::setDataDir(data.file("plain/sub"));
    System::dataDir();
    System::dataDir();
    // Two calls to dataDir() met the same failure, yet one line was logged.
    EXPECT_EQ(data.logged.size(), 1u);
    EXPECT_FALSE(System::WriteFileAtomic(data.file("plain/sub/k.json"), "v"));
}

TEST(DataFolder, TheRunOptionsSetTheFolderAndTheSettingsFile) {
    test::TempDataDir data;
    std::string folder = data.file("from-options");
    std::ofstream(data.file("deploy.json")) << R"({"property_pass_phrase":"other"})";
    {
        // The engine is gone before the last checks, which shows that the folder and the settings
        // file stay set after it.
        Engine engine;
        RuntimeOptions options;
        options.dataDir = folder;
        options.configFile = data.file("deploy.json");
        installModules(engine, options);
        EXPECT_TRUE(System::FileExists(folder + "/gorgeleap.log"));
    }
    EXPECT_EQ(System::dataDir(), folder);
    EXPECT_EQ(System::DeploymentSetting("property_pass_phrase"), "other");
    System::setDeploymentFile("");
}

TEST(WholeFiles, AtomicWriteReplacesTheFileAndLeavesNothingBehind) {
    test::TempFolder dir;
    std::string path = dir.file("p.json");
    EXPECT_FALSE(System::ReadFile(path));
    ASSERT_TRUE(System::WriteFileAtomic(path, "first"));
    // The explicit length of 7 keeps the zero byte and the four letters after it. Built from the
    // literal alone, the string would end after "se".
    ASSERT_TRUE(System::WriteFileAtomic(path, std::string("se\0cond", 7)));
    EXPECT_EQ(System::ReadFile(path), std::string("se\0cond", 7));
    // Listing the whole folder would reveal a leftover temporary file under whatever name it had.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"p.json"});
}

TEST(WholeFiles, AFailedWriteSaysWhyAndCleansUp) {
    test::TempFolder dir;
    std::string error;
    EXPECT_FALSE(System::WriteFileAtomic(dir.file("missing/p.json"), "x", &error));
    EXPECT_NE(error.find("missing/p.json"), std::string::npos);

    // A file cannot be renamed over a folder, so this write fails at its target although the
    // parent folder exists. The listing below then shows that no partial file stays behind.
    std::filesystem::create_directories(dir.file("taken.json/inner"));
    EXPECT_FALSE(System::WriteFileAtomic(dir.file("taken.json"), "x", &error));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"taken.json"});
}

TEST(DeploymentSettings, ReadsStringsAndToleratesOtherKeys) {
    test::TempFolder dir;
    std::ofstream(dir.file("d.json")) << R"({"house_ad_host":"http://127.0.0.1:8080","ad_count":3,
        "nested":{"a":1},"property_pass_phrase":"phrase"})";
    System::setDeploymentFile(dir.file("d.json"));
    EXPECT_EQ(System::DeploymentSetting("property_pass_phrase"), "phrase");
    EXPECT_EQ(System::DeploymentSetting("house_ad_host"), "http://127.0.0.1:8080");
    // A number is not turned into text: the key gives no value, just like one that is absent, and
    // its neighbours still read normally.
    EXPECT_FALSE(System::DeploymentSetting("ad_count"));
    EXPECT_FALSE(System::DeploymentSetting("absent"));

    System::setDeploymentFile(dir.file("none.json"));
    // The phrase was readable a moment ago, so switching to a file that does not exist must also
    // drop the values read before.
    EXPECT_FALSE(System::DeploymentSetting("property_pass_phrase"));
    System::setDeploymentFile("");
}

TEST(DeploymentSettings, TheShippedFileHoldsThePropertyPassPhrase) {
    System::setDeploymentFile("");
    EXPECT_EQ(System::DeploymentSetting("property_pass_phrase"), "vopnuhsgitzwb");
}

TEST(SystemLanguage, ComesFromTheLocaleVariablesInTheirOrder) {
    EXPECT_EQ(DesktopHost::languageOfLocale("ko_KR.UTF-8"), SystemLanguage::Korean);
    EXPECT_EQ(DesktopHost::languageOfLocale("ko"), SystemLanguage::Korean);
    EXPECT_EQ(DesktopHost::languageOfLocale("en_GB@euro"), SystemLanguage::English);
    EXPECT_EQ(DesktopHost::languageOfLocale("C.UTF-8"), SystemLanguage::Unknown);
    // "kok" begins with "ko" but is another language, so the code before the underscore has to
    // match as a whole.
    EXPECT_EQ(DesktopHost::languageOfLocale("kok_IN"), SystemLanguage::Unknown);

    Environment env;
    DesktopHost host;
    // The two stronger variables are cleared first, or the locale of the machine running the test
    // would hide LANG. From here each variable set outranks the one before: LANG, then
    // LC_MESSAGES, then LC_ALL.
    env.set("LC_ALL", nullptr);
    env.set("LC_MESSAGES", nullptr);
    env.set("LANG", "ko_KR.UTF-8");
    EXPECT_EQ(host.language(), SystemLanguage::Korean);
    env.set("LC_MESSAGES", "ja_JP.UTF-8");
    EXPECT_EQ(host.language(), SystemLanguage::Japanese);
    env.set("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(host.language(), SystemLanguage::German);
    env.set("LC_ALL", nullptr);
    env.set("LC_MESSAGES", nullptr);
    env.set("LANG", nullptr);
    EXPECT_EQ(host.language(), SystemLanguage::Unknown);
}

class OpenUrl : public ::testing::Test {
protected:
    OpenUrl() {
        System::setHost(fake);
        Log::setQuiet(true);
        // Refused links are counted through their warnings, so the listener has to be removed
        // before the vector it fills is destroyed.
        listener = Log::AddListener([this](LogLevel l, std::string_view, std::string_view m) {
            if (l == LogLevel::Warning) warnings.emplace_back(m);
        });
    }
    ~OpenUrl() override {
        Log::RemoveListener(listener);
        Log::setQuiet(false);
        System::setHost(nullptr);
    }
    std::shared_ptr<FakeSystemHost> fake = std::make_shared<FakeSystemHost>();
    std::vector<std::string> warnings;
    int listener = -1;
};

TEST_F(OpenUrl, OpensOnlyWebAndStoreLinks) {
    // The scheme is matched without regard to case, and signs such as $, ( and & are accepted as
    // part of a link.
    for (const char* good : {"http://example.com/", "https://example.com/a?b=c&d=$(e)", "HTTPS://example.com",
                             "market://details?id=com.example.game"})
        EXPECT_TRUE(System::OpenURL(good)) << good;
    // Two of these start with an allowed scheme and are refused for the space or line break
    // inside. Each of the ten gives one warning, and none reaches the host.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "", "example.com", ":x", "intent://x",
                            "https://a b", "https://a\nfile:///x", "-https://x", "ftp://x"})
        EXPECT_FALSE(System::OpenURL(bad)) << bad;
    EXPECT_EQ(fake->openedUrls.size(), 4u);
    EXPECT_EQ(warnings.size(), 10u);
}

TEST(DesktopHostOpenUrl, HandsTheLinkToXdgOpenAsOneArgumentWithoutAShell) {
    test::TempFolder dir;
    std::string record = dir.file("args");
    std::string script = dir.file("xdg-open");
    // The script records how many arguments it got and the first of them. It writes to a side file
    // and then renames it, so the waiting loop below cannot read a half-written record.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record << ".tmp'\nmv '" << record << ".tmp' '"
                          << record << "'\n";
    chmod(script.c_str(), 0755);
    Environment env;
    // The test's folder comes first, so its xdg-open is found before an installed one; the system
    // folders remain for tools such as mv.
    env.set("PATH", (dir.path + ":/usr/bin:/bin").c_str());

    // A shell would run the touch command in this link and create "pwned"; ${IFS} takes the place
    // of a space, which OpenURL refuses. As one plain argument the text arrives unchanged.
    const std::string url = "https://example.com/?q=$(touch${IFS}" + dir.file("pwned") + ")&x=`id`;y|z'\"";
    EXPECT_TRUE(System::OpenURL(url));
    // OpenURL does not wait for the script to finish, so the record is polled for up to 500 times
    // 10 ms, about 5 s.
    for (int i = 0; i < 500 && !System::FileExists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(System::ReadFile(record), "1\n" + url + "\n");
    EXPECT_FALSE(System::FileExists(dir.file("pwned")));
}

class QuitTest : public test::HeadlessWorld {};

TEST_F(QuitTest, AsksTheRunningEngineToStop) {
    EXPECT_FALSE(engine.quitRequested());
    System::Quit();
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace gorge
