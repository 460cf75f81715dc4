#pragma once
// The app as the operating system sees it: quitting, opening an address, its package
// identifier and its data folder.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Log;

class Application {
public:
    // Opens an address in whatever handles it; returns false when nothing could.
    using AddressOpener = std::function<bool(std::string_view address)>;

    Application(Log& log, std::filesystem::path dataFolder);

    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // Never runs a shell: the opener gets the address as one argument.
    bool OpenAddress(std::string_view address);
    void SetAddressOpener(AddressOpener opener) { opener_ = std::move(opener); }

    const std::string& packageIdentifier() const { return packageIdentifier_; }
    void SetPackageIdentifier(std::string id) { packageIdentifier_ = std::move(id); }

    const std::filesystem::path& dataFolder() const { return dataFolder_; }

private:
    Log& log_;
    std::filesystem::path dataFolder_;
    std::string packageIdentifier_ = "com.vrcollection.games";
    AddressOpener opener_;
    bool quitRequested_ = false;
};

}  // namespace engine
