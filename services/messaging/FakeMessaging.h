#pragma once
// Test double: the test raises the token and the messages by hand, at once.
#include "services/messaging/MessagingService.h"

namespace services {

class FakeMessaging : public MessagingService {
public:
    void SendToken(const std::string& token) { tokenReceived.Raise(*this, token); }
    void SendMessage(const Message& message) { messageReceived.Raise(*this, message); }
};

}  // namespace services
