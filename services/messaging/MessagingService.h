#pragma once
// Push messaging: the device token the back end addresses, and the messages it sends.
// Both events are raised on the main thread.
#include <map>
#include <string>

#include "services/common/Event.h"

namespace services {

struct Message {
    std::string from;
    std::map<std::string, std::string> data;
};

class MessagingService {
public:
    virtual ~MessagingService() = default;

    // (sender, token). The token is a secret: never log it or write it anywhere in the clear.
    Event<MessagingService&, const std::string&> tokenReceived;
    // (sender, message).
    Event<MessagingService&, const Message&> messageReceived;
};

}  // namespace services
