/*
 * Checks that each property is kept as an enciphered JSON record in its own file of the data
 * folder, and what a reader gets when that file is absent, odd or unusable. The tests work through
 * the store's writes and reads, and use writeRaw and writeRecord to plant file contents by hand.
 * The store is one shared instance, so it is the fixture's fresh data folder that keeps one test's
 * properties from the next. The log lines captured there tell a silent miss from a reported fault.
 */
#include <sys/stat.h>

#include <fstream>

#include "store/StoreFixture.h"

namespace gorge {
namespace {

using test::StoreTest;
using PropertyDaoTest = StoreTest;

// Pins the exact text on disk: a round trip alone would still pass if the cipher, the key or the
// member order changed for writing and reading at once.
TEST_F(PropertyDaoTest, WritesTheFileFormatOtherBuildsRead) {
    dao().mergeInto("curr_stage", "3");
    // Made with `openssl enc -aes-128-cbc -K <pass phrase padded with zeros> -iv <the same> -base64 -A`
    // from {"key2":"curr_stage","value2":"3"}: 34 bytes pad to 48, which are 64 Base64 characters.
    EXPECT_EQ(fileText("curr_stage"), "ou1lsdgzwdJcFwRZehxklaWN8nbXBbXudVmS9fvtbUo0GkIcJR/Agh8cjGceqdiC");
    EXPECT_EQ(dao().selectValue("curr_stage"), (PropertyVo{"curr_stage", "3"}));
    EXPECT_TRUE(data.logged.empty());
}

TEST_F(PropertyDaoTest, RoundTripsValuesOfEveryShape) {
    const std::string values[] = {
        "",                               // empty is a value, not a missing property
        "0.5",
        "볼륨 ✓ — ünïcode",
        "quote \" backslash \\ newline \n tab \t",
        "01234567",                       // the JSON text is then 32 bytes: a whole block of padding
        std::string(300, 'x'),
    };
    for (const std::string& v : values) {
        dao().mergeInto("k", v);
        auto got = dao().selectValue("k");
        // Stops here when nothing was read, since the next lines look inside the optional.
        ASSERT_TRUE(got) << v;
        EXPECT_EQ(got->value2, v);
        EXPECT_EQ(got->key2, "k");
    }
    // Guards the last-but-one value above: with an empty value the record is 24 bytes, and the
    // eight digits make it 32, so padding adds a full 16 and the cipher text is 48.
    EXPECT_EQ(PropertyVo({"k", "01234567"}).toJson().size(), 32u);
}

TEST_F(PropertyDaoTest, OverwritingKeepsOnlyTheLastValueAndEachKeyItsOwnFile) {
    dao().mergeInto("curr_stage", "3");
    dao().mergeInto("curr_last_stage", "4");
    dao().mergeInto("curr_stage", "5");
    EXPECT_EQ(dao().selectValue("curr_stage")->value2, "5");
    EXPECT_EQ(dao().selectValue("curr_last_stage")->value2, "4");
    // The log sits in the same folder, so names() shows it, while keys() leaves it out and drops
    // the .json ending.
    EXPECT_EQ(data.names(), (std::vector<std::string>{"curr_last_stage.json", "curr_stage.json", "gorgeleap.log"}));
    EXPECT_EQ(dao().keys(), (std::vector<std::string>{"curr_last_stage", "curr_stage"}));
}

TEST_F(PropertyDaoTest, AMissingFileIsNoPropertyAndNoComplaint) {
    EXPECT_FALSE(dao().selectValue("curr_volume"));
    // Missing is a state apart from Damaged: a property that was not written yet is normal and
    // must log nothing.
    EXPECT_EQ(dao().read("curr_volume").state, PropertyState::Missing);
    EXPECT_TRUE(data.logged.empty());
}

TEST_F(PropertyDaoTest, ReadsFilesWithLineBreaksInTheBase64) {
    std::string text = Encryptor::Encrypt(R"({"key2":"curr_stage","value2":"3"})", kPassPhrase);
    writeRaw("a", text + "\n");
    // The break at 30 falls inside a Base64 group of four (30 = 7 * 4 + 2), so decoding each line
    // by itself would not pass.
    writeRaw("b", text.substr(0, 30) + "\r\n" + text.substr(30) + "\r\n");
    EXPECT_EQ(dao().selectValue("a")->value2, "3");
    EXPECT_EQ(dao().selectValue("b")->value2, "3");
}

// The record's own key2 wins over the file name, so reading "a" gives "someone_else". A value2
// that is absent or not a string, like the number 7, reads as empty text and does not make the
// file damaged.
TEST_F(PropertyDaoTest, MatchesMembersByNameAndIgnoresTheRest) {
    writeRecord("a", R"({"extra":1,"value2":"v","key2":"someone_else"})");
    writeRecord("b", R"({"key2":"b"})");
    writeRecord("c", R"({"key2":"c","value2":7})");
    EXPECT_EQ(dao().selectValue("a"), (PropertyVo{"someone_else", "v"}));
    EXPECT_EQ(dao().selectValue("b"), (PropertyVo{"b", ""}));
    EXPECT_EQ(dao().selectValue("c"), (PropertyVo{"c", ""}));
}

TEST_F(PropertyDaoTest, ADamagedFileReadsAsMissingWithOneLineAndTheNextWriteReplacesIt) {
    // Sixteen bytes of text encipher to 32, the second block being all padding. Keeping the first
    // 16 leaves a block that deciphers to the text itself, whose last byte, 'f' (102), is no valid
    // padding length of 1 to 16.
    std::string wholeBlock = Encryptor::Encrypt("0123456789abcdef", kPassPhrase);
    const std::pair<const char*, std::string> damaged[] = {
        {"empty file", ""},
        {"bad Base64", "this is not base64!"},
        {"not whole blocks", Cipher::Base64Encode("fifteen bytes..")},
        {"bad padding", Encryptor::Encrypt(R"({"key2":"k","value2":"3"})", "another phrase")},
        {"a padding block cut off", Cipher::Base64Encode(Cipher::Base64Decode(wholeBlock)->substr(0, 16))},
        {"not JSON", Encryptor::Encrypt("curr_stage=3", kPassPhrase)},
        {"JSON but no object", Encryptor::Encrypt(R"(["curr_stage","3"])", kPassPhrase)},
        {"not UTF-8", Encryptor::Encrypt("{\"key2\":\"k\",\"value2\":\"\xc3\"}", kPassPhrase)},
    };
    for (const auto& [what, text] : damaged) {
        writeRaw("k", text);
        // Cleared each round so that the count of two below covers just this case's selectValue
        // and read.
        data.logged.clear();
        EXPECT_FALSE(dao().selectValue("k")) << what;
        EXPECT_EQ(dao().read("k").state, PropertyState::Damaged) << what;
        ASSERT_EQ(data.logged.size(), 2u) << what;  // one line per read
        EXPECT_NE(data.logged[0].find(data.file("k.json")), std::string::npos) << data.logged[0];

        dao().mergeInto("k", "fresh");
        EXPECT_EQ(dao().selectValue("k")->value2, "fresh") << what;
    }
}

// Before regular files were required, a FIFO hung the read and a link to /dev/zero never ended.
TEST_F(PropertyDaoTest, AnythingButASmallRegularFileIsDamagedAndReadAtOnce) {
    struct Case {
        const char* name;
        // A plain function pointer, to which the lambdas below convert only because they capture
        // nothing.
        void (*make)(const std::string& path);
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "not a regular file"},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"a link to an endless device",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }, "not a regular file"},
        {"a file too large to be a property",
         [](const std::string& p) { std::ofstream(p) << std::string(PropertyDao::kMaxPropertyFileBytes + 1, 'A'); },
         "larger than"},
    };
    for (const Case& c : cases) {
        const std::string path = data.file("k.json");
        // Clears the previous case's entry, as mkfifo and creating a symlink fail on a name
        // already taken. For a link this removes the link, not its target.
        std::filesystem::remove_all(path);
        data.logged.clear();
        c.make(path);
        EXPECT_EQ(dao().read("k").state, PropertyState::Damaged) << c.name;
        ASSERT_EQ(data.logged.size(), 1u) << c.name;
        EXPECT_NE(data.logged[0].find(c.reason), std::string::npos) << c.name << ": " << data.logged[0];
    }
}

TEST_F(PropertyDaoTest, StaleTemporaryFilesOfKilledWritesAreRemoved) {
    namespace fs = std::filesystem;
    dao().mergeInto("adtype", "1");
    for (const char* name : {"adtype.json.tmp-AbC123", "curr_stage.json.tmp-zz9Q0x", "remote-config.cache.tmp-q1w2e3"}) {
        std::ofstream(data.file(name)) << "half";
        // Five minutes is old enough to count as abandoned. Age is what separates adtype's two
        // leftovers: this one goes, the one written just now stays.
        fs::last_write_time(data.file(name), fs::file_time_type::clock::now() - std::chrono::minutes(5));
    }
    std::ofstream(data.file("adtype.json.tmp-NeW000")) << "in flight";  // a write in progress elsewhere
    std::ofstream(data.file("notes.tmp-long-name")) << "not one of ours";
    dao().removeStaleTemporaryFiles();
    EXPECT_EQ(data.names(), (std::vector<std::string>{"adtype.json", "adtype.json.tmp-NeW000", "gorgeleap.log",
                                                      "notes.tmp-long-name"}));
    EXPECT_EQ(dao().selectValue("adtype")->value2, "1");
}

TEST_F(PropertyDaoTest, AWriteThatCannotLandIsSwallowed) {
    std::ofstream(data.file("not-a-folder")) << "x";
    // A folder cannot be made beneath a regular file, so nothing can be written under this path.
    System::setDataDir(data.file("not-a-folder/data"));
    EXPECT_NO_THROW(dao().mergeInto("curr_stage", "3"));
    EXPECT_FALSE(dao().selectValue("curr_stage"));
    std::string error;
    // mergeInto hides the failure from its caller, while write reports it through its result and
    // the error text.
    EXPECT_FALSE(dao().write("curr_stage", "3", &error));
    EXPECT_FALSE(error.empty());

    System::setDataDir(data.path);
    // A file cannot be renamed over a folder. The listing below also shows that the failed write
    // leaves no temporary file behind.
    std::filesystem::create_directories(data.file("curr_stage.json/inner"));
    EXPECT_NO_THROW(dao().mergeInto("curr_stage", "3"));
    EXPECT_EQ(data.names(), (std::vector<std::string>{"curr_stage.json", "gorgeleap.log", "not-a-folder"}));
}

TEST_F(PropertyDaoTest, NamesThatWouldLeaveTheFolderAreRefused) {
    // Keys become file names, so a separator or a bare dot name could point outside the folder. A
    // leading dot alone is accepted, as ".hidden" shows.
    for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc/passwd"}) {
        EXPECT_FALSE(dao().write(bad, "v")) << bad;
        EXPECT_FALSE(PropertyDao::isValidKey(bad)) << bad;
    }
    EXPECT_TRUE(PropertyDao::isValidKey("curr_stage"));
    EXPECT_TRUE(PropertyDao::isValidKey(".hidden"));
    // Refusal comes before anything is created in the folder, even the log.
    EXPECT_EQ(data.names(), std::vector<std::string>{});
}

TEST_F(PropertyDaoTest, ListsOnlyPropertyFiles) {
    dao().mergeInto("adtype", "1");
    // Listing goes by name and file type, not by content: the unreadable "broken" is listed, the
    // directory folder.json is not.
    writeRaw("broken", "x");
    std::ofstream(data.file("gorgeleap.log")) << "log";
    std::ofstream(data.file("adtype.json.tmp-abc123")) << "left by a crash";
    std::filesystem::create_directory(data.file("folder.json"));
    EXPECT_EQ(dao().keys(), (std::vector<std::string>{"adtype", "broken"}));
}

}  // namespace
}  // namespace gorge
