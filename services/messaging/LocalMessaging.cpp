/*
 * Turns files in a folder into message events. A task started by the constructor calls Tick once a
 * frame; Tick issues the token the first time and polls the folder when the interval has passed.
 * Poll hands the new files to Handle, which parses each, renames it and posts the event to the
 * main thread queue. Ending life_ stops both the task and any events still queued.
 */
#include "services/messaging/LocalMessaging.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/runtime/Runtime.h"

namespace services {

namespace {

// 32 random bytes as hex: unique per install, like a device token, but made here.
std::string MakeToken() {
    std::random_device device;
    static const char kHex[] = "0123456789abcdef";
    std::string token;
    token.reserve(64);
    // Eight words of eight hex digits give 64 characters, lowest digit first: 0x1234ABCD becomes
    // "dcba4321".
    for (int i = 0; i < 8; ++i) {
        uint32_t word = device();
        for (int b = 0; b < 8; ++b, word >>= 4) token.push_back(kHex[word & 0xF]);
    }
    return token;
}

}  // namespace

LocalMessaging::LocalMessaging(engine::Runtime& runtime)
    : LocalMessaging(runtime, runtime.application().dataFolder() / "messages") {}

LocalMessaging::LocalMessaging(engine::Runtime& runtime, std::filesystem::path folder)
    : runtime_(runtime), folder_(std::move(folder)), queue_(MainThread::Of(runtime).queue()), token_(MakeToken()) {
    runtime_.StartTask(Ticker(life_.watch(), this));
}

LocalMessaging::~LocalMessaging() { life_.End(); }

// The task can outlive the object, so alive is tested after every resume, before self is touched.
engine::Task LocalMessaging::Ticker(std::weak_ptr<const char> alive, LocalMessaging* self) {
    while (!alive.expired()) {
        self->Tick();
        co_await engine::NextFrame{};
    }
}

void LocalMessaging::Tick() {
    if (!tokenIssued_) {
        tokenIssued_ = true;
        runtime_.log().Debug("Messaging: device token issued");  // never the token itself
        PostWhileAlive(*queue_, life_, [this] { tokenReceived.Raise(*this, token_); });
    }
    const double now = runtime_.time().realTime;
    // nextPoll_ starts at 0, so the first tick polls. The next time counts from now, so a long
    // stall leads to one poll and not a burst of them.
    if (now + 1e-6 >= nextPoll_) {  // frame times add up in floats
        nextPoll_ = now + kPollInterval;
        Poll();
    }
}

std::optional<Message> LocalMessaging::ParseMessage(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // Text that fails to parse gives a discarded value, which is not an object either, so this one
    // test rejects both. The two fields are optional: "{}" is a valid, empty message.
    if (!j.is_object()) return std::nullopt;
    Message m;
    if (auto from = j.find("from"); from != j.end()) {
        if (!from->is_string()) return std::nullopt;
        m.from = from->get<std::string>();
    }
    if (auto data = j.find("data"); data != j.end()) {
        if (!data->is_object()) return std::nullopt;
        // The back end sends text values; anything else arrives as its JSON text.
        for (auto& [key, value] : data->items())
            m.data[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return m;
}

void LocalMessaging::Poll() {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder_, ec)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json" &&
            !delivered_.count(entry.path().filename().string()))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());  // dropped in name order, delivered in name order
    for (const auto& file : files) Handle(file);
}

void LocalMessaging::Handle(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::optional<Message> message = in ? ParseMessage(text.str()) : std::nullopt;
    // The first failure leaves the file in place with a count of 1; the second makes it 2 and sets
    // the file aside. A file that cannot be opened counts as a failure too.
    if (!message) {
        // A file still being written fails once; one that fails on the next look too is damaged.
        if (++failures_[name] >= 2) {
            failures_.erase(name);
            runtime_.log().Warning("Messaging: " + name + " is not a message; renamed to .bad");
            SetAside(file, ".bad");
        }
        return;
    }
    failures_.erase(name);
    SetAside(file, ".done");
    if (std::filesystem::exists(file)) delivered_.insert(name);  // could not rename: remember instead
    PostWhileAlive(*queue_, life_, [this, m = std::move(*message)] { messageReceived.Raise(*this, m); });
}

void LocalMessaging::SetAside(const std::filesystem::path& file, const char* suffix) {
    std::error_code ec;
    std::filesystem::path target = file;
    // The suffix is appended, so a.json becomes a.json.done, whose extension is .done and which
    // Poll therefore skips.
    target += suffix;
    std::filesystem::rename(file, target, ec);
    if (ec) runtime_.log().Warning("Messaging: cannot rename " + file.filename().string() + ": " + ec.message());
}

}  // namespace services
