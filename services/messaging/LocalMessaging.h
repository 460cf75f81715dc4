#pragma once
// Messaging on this machine. A token made up locally is raised once, on the first frame after
// start. A message is a JSON file dropped into `messages/` of the data folder; the folder is
// looked at about once a second and each file is delivered once, then renamed to `.done`
// (see services/messaging/README.md for the file format).
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/time/Sequence.h"
#include "services/common/MainThread.h"
#include "services/messaging/MessagingService.h"

namespace engine {
class Runtime;
}

namespace services {

class LocalMessaging : public MessagingService {
public:
    static constexpr double kPollInterval = 1.0;  // real seconds

    explicit LocalMessaging(engine::Runtime& runtime);
    // A folder other than messages/ in the data folder.
    LocalMessaging(engine::Runtime& runtime, std::filesystem::path folder);
    ~LocalMessaging() override;

    const std::filesystem::path& folder() const { return folder_; }
    bool tokenIssued() const { return tokenIssued_; }

    // Looks at the folder now; the messages found are raised on the next frame.
    void Poll();

    // The message in a file's text, or nothing when it is not one.
    static std::optional<Message> ParseMessage(const std::string& text);

private:
    static engine::Task Ticker(std::weak_ptr<const char> alive, LocalMessaging* self);
    void Tick();
    void Handle(const std::filesystem::path& file);
    void SetAside(const std::filesystem::path& file, const char* suffix);

    engine::Runtime& runtime_;
    std::filesystem::path folder_;
    std::shared_ptr<MainThreadQueue> queue_;
    LifeToken life_;
    std::string token_;
    bool tokenIssued_ = false;
    double nextPoll_ = 0.0;
    std::map<std::string, int> failures_;  // file name -> failed reads in a row
    std::set<std::string> delivered_;      // in case a handled file could not be renamed
};

}  // namespace services
