// Local messaging: the made-up token, and message files dropped into the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "services/messaging/FakeMessaging.h"
#include "services/messaging/LocalMessaging.h"
#include "tests/support/Harness.h"

namespace {

namespace fs = std::filesystem;
using services::LocalMessaging;
using services::Message;

// Created empty up front, so that a test can drop files before the service exists.
struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("vr-messages-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempFolder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

// The temporary stream closes at the end of the statement, so the full text is in the file before
// the next frame. An existing file is replaced, which the half-written case uses to finish its
// file.
void Drop(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Everything written under a folder, to look for a secret in it.
std::string AllText(const fs::path& folder) {
    std::string all;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        // Paths are collected together with contents, so a token used in a file name would be
        // found too.
        all += e.path().string() + "\n";
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), {});
        }
    }
    return all;
}

TEST(LocalMessaging, TheTokenIsRaisedOnceOnTheMainThreadAndNeverLoggedOrWritten) {
    TempFolder tmp;
    testing_support::Harness h;
    h.LoadFixture([](engine::Runtime&) {});
    // Declared after the folder and the harness, so it is destroyed before the runtime it was
    // given and before its folder is removed.
    LocalMessaging m(h.rt(), tmp.path);
    std::vector<std::string> tokens;
    bool offMain = false;
    const auto mainId = std::this_thread::get_id();
    m.tokenReceived.Add([&](services::MessagingService& sender, const std::string& token) {
        EXPECT_EQ(&sender, &m);
        // Stays true once set, so a single call from another thread is enough to fail the test,
        // whichever call it was.
        offMain |= std::this_thread::get_id() != mainId;
        tokens.push_back(token);
    });
    // A message is handled as well, so the search for the token also covers the log lines and
    // files that come from handling it.
    Drop(tmp.path / "a.json", R"({"from": "/topics/news", "data": {"k": "v"}})");
    // 150 frames, long enough for a token raised a second time to be counted.
    h.StepSeconds(3.0f);

    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_FALSE(offMain);
    const std::string& token = tokens[0];
    EXPECT_EQ(token.size(), 64u);
    // 64 characters, all of them lower-case hex digits. The fixed shape makes a chance match in
    // the searches below practically impossible.
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    for (const auto& line : h.log().Lines()) EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
    EXPECT_EQ(AllText(tmp.path).find(token), std::string::npos);
}

TEST(LocalMessaging, ADroppedFileIsDeliveredExactlyOnceAndMarkedDone) {
    TempFolder tmp;
    testing_support::Harness h;
    h.LoadFixture([](engine::Runtime&) {});
    LocalMessaging m(h.rt(), tmp.path);
    std::vector<Message> got;
    m.messageReceived.Add([&](services::MessagingService&, const Message& msg) { got.push_back(msg); });
    // The service starts on an empty folder, so the files below have to be found by a later look
    // and not by the first one.
    h.Step(2);

    // Written before a.json on purpose: delivery in the order of writing would put this one first
    // and fail the name-order check. The amount is a JSON number here and has to arrive as the
    // text "25".
    Drop(tmp.path / "b.json", R"({"from": "/topics/daily", "data": {"gift": "gems", "amount": 25}})");
    Drop(tmp.path / "a.json", R"({"from": "12345", "data": {"title": "Hello"}})");
    Drop(tmp.path / "notes.txt", "not a message");
    // 55 frames, which must be long enough to take in a poll of the folder.
    h.StepSeconds(1.1f);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].from, "12345") << "files are delivered in name order";
    EXPECT_EQ(got[0].data.at("title"), "Hello");
    EXPECT_EQ(got[1].from, "/topics/daily");
    EXPECT_EQ(got[1].data.at("gift"), "gems");
    EXPECT_EQ(got[1].data.at("amount"), "25") << "values arrive as text";
    // The new name is what marks a message as handled, as the file no longer ends in .json. The
    // text file does not end in it either, so it is neither delivered nor renamed.
    EXPECT_TRUE(fs::exists(tmp.path / "a.json.done"));
    EXPECT_FALSE(fs::exists(tmp.path / "a.json"));
    EXPECT_TRUE(fs::exists(tmp.path / "notes.txt"));

    // Another 250 frames cover several polls, and a repeat from any of them would raise the count
    // above 2.
    h.StepSeconds(5.0f);
    EXPECT_EQ(got.size(), 2u) << "handled files are not delivered again";
}

TEST(LocalMessaging, AHalfWrittenFileWaitsAPollAndADamagedOneIsSetAside) {
    TempFolder tmp;
    testing_support::Harness h;
    h.LoadFixture([](engine::Runtime&) {});
    // Cut off in the middle of a key, so it does not parse. The other file is sound JSON, but its
    // sender is a number where text is expected.
    Drop(tmp.path / "late.json", R"({"from": "x", "da)");
    Drop(tmp.path / "bad.json", R"({"from": 7})");
    LocalMessaging m(h.rt(), tmp.path);  // looks at once: both fail a first time
    std::vector<Message> got;
    m.messageReceived.Add([&](services::MessagingService&, const Message& msg) { got.push_back(msg); });
    h.Step(2);
    // After one failure both files keep their names, because a file still being written looks the
    // same as a damaged one.
    EXPECT_TRUE(fs::exists(tmp.path / "late.json"));
    EXPECT_TRUE(fs::exists(tmp.path / "bad.json"));

    Drop(tmp.path / "late.json", R"({"from": "x", "data": {}})");  // the writer finishes
    // The next poll reads both again: the finished file is delivered, and the other fails a second
    // time and is renamed, which takes it out of later polls.
    h.StepSeconds(1.1f);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].from, "x");
    EXPECT_TRUE(fs::exists(tmp.path / "bad.json.bad"));
    EXPECT_TRUE(h.log().Contains("Messaging: bad.json is not a message; renamed to .bad"));
}

TEST(FakeMessaging, RaisesWhatTheTestSends) {
    services::FakeMessaging m;
    std::string token;
    std::vector<std::string> from;
    m.tokenReceived.Add([&](services::MessagingService&, const std::string& t) { token = t; });
    // The id returned by Add is what Remove needs later; after that the second message reaches
    // nobody, so the list holds just "one".
    const int id = m.messageReceived.Add([&](services::MessagingService&, const Message& msg) { from.push_back(msg.from); });
    m.SendToken("abc");
    m.SendMessage({"one", {}});
    m.messageReceived.Remove(id);
    m.SendMessage({"two", {}});
    EXPECT_EQ(token, "abc");
    EXPECT_EQ(from, std::vector<std::string>{"one"});
}

}  // namespace
