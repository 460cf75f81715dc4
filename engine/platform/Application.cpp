/*
 * Quitting only raises a flag for others to read, and opening an address is left to a replaceable
 * callback.
 */
#include "engine/platform/Application.h"

#include "engine/platform/Log.h"

namespace engine {

Application::Application(Log& log, std::filesystem::path dataFolder)
    : log_(log), dataFolder_(std::move(dataFolder)) {}

void Application::Quit() {
    if (!quitRequested_) log_.Debug("Application quit requested");
    quitRequested_ = true;
}

bool Application::OpenAddress(std::string_view address) {
    // With no opener set, this short-circuits to false.
    bool opened = opener_ && opener_(address);
    log_.Debug(std::string(opened ? "Opened address: " : "Could not open address: ") + std::string(address));
    return opened;
}

}  // namespace engine
