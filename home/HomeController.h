#pragma once
// The hub's controller: start-up (day stamp, first-open initialisation, island rotation, rate
// prompt, gem balance, start or home page), the bottom bar and its tab animation, the daily,
// extra and support bonuses, game launch with the background loaders, the language dialog, rate
// and exit, and the messaging handlers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Keys.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Shared.h"

namespace engine {
class DistanceFieldLabel;
class GameObject;
class HorizontalLayoutGroup;
class Image;
class Label;
class SceneLoad;
class Toggle;
class Transform;
class UiRect;
}  // namespace engine

namespace services {
class MessagingService;
struct Message;
}  // namespace services

namespace home {

class AdManager;

class HomeController : public engine::Behaviour {
public:
    // The hub's live controller; the ad reward reaches the hub through it.
    static inline engine::Shared<HomeController*> homeController{nullptr};
    // The support dialog shows on every hub start of a run but the first.
    static inline engine::Shared<bool> ShowSupport{false};

    static constexpr const char* GEMS = core::GEMS;
    static constexpr const char* OPEN = core::OPEN;
    static constexpr const char* FIRST_OPEN = core::FIRST_OPEN;
    static constexpr const char* RATE_STATE = core::RATE_STATE;
    static constexpr const char* VrCamState = core::VrCamState;

    // Gems of each bonus.
    static constexpr int kDailyBonus = 25;
    static constexpr int kExtraBonus = 25;
    // Where the rate button falls back to when the store app cannot open.
    static constexpr const char* kStoreWebHost = "https://store.vrcollection.games";

    // --- Set with the scene ---------------------------------------------------------------
    AdManager* adManager = nullptr;  // found at start-up
    engine::GameObject* HomePage = nullptr;
    engine::GameObject* StartPage = nullptr;
    engine::GameObject* PrivacyPolicy = nullptr;
    engine::GameObject* ButtonContinue = nullptr;
    engine::GameObject* Loading = nullptr;
    engine::GameObject* PolicyDialog = nullptr;
    engine::GameObject* ExitDialog = nullptr;
    engine::GameObject* RateDialog = nullptr;
    engine::GameObject* SupportDialog = nullptr;

    engine::GameObject* DailyBonusDialog = nullptr;
    engine::GameObject* DailyClaimButton = nullptr;
    engine::GameObject* ExtraClaimButton = nullptr;
    engine::DistanceFieldLabel* ExtraTimerOnDialog = nullptr;
    engine::GameObject* ExtraBonusHint = nullptr;
    engine::GameObject* DailyCollected = nullptr;
    engine::GameObject* ExtraCollected = nullptr;
    engine::GameObject* DailyClaimButtonStore = nullptr;
    engine::GameObject* ExtraClaimButtonStore = nullptr;
    engine::DistanceFieldLabel* ExtraTimerOnStore = nullptr;
    engine::GameObject* DailyCollectedStore = nullptr;
    engine::GameObject* ExtraCollectedStore = nullptr;

    engine::GameObject* OpenWithDialog = nullptr;
    engine::GameObject* GemHint = nullptr;
    engine::Label* GemViewer = nullptr;

    std::vector<engine::UiRect*> BottomNavigations;  // tab i selects panel i; icon = first child
    engine::HorizontalLayoutGroup* BottomMenuLayout = nullptr;
    engine::Color NavigationIdleColor = engine::Color::White();
    engine::Color NavigationSelectColor = engine::Color::White();
    std::vector<engine::GameObject*> NavigationPanels;  // 0 games, 1 islands, 2 store, ...

    engine::GameObject* LanguageDialog = nullptr;
    std::vector<engine::Toggle*> Languages;  // seven, in language-number order
    engine::GameObject* TitleLanguage = nullptr;
    engine::GameObject* TitleContinueButton = nullptr;

    engine::GameObject* TarvoIndicator = nullptr;
    std::vector<engine::Transform*> Tarvos;  // eight island entries, in rotation order
    engine::Transform* TomorrowText = nullptr;

    int32_t BonusTime = 300;  // seconds of app time before the extra bonus

    // --- Hooks ----------------------------------------------------------------------------
    void OnStart() override;
    void OnFrame() override;
    void OnRemoved() override;

    // --- Start-up and navigation ----------------------------------------------------------
    bool IsFirstOpen(bool b);
    void OnNavigation(int32_t index);
    void ContinueButton();
    void Continue();

    // --- Bonuses --------------------------------------------------------------------------
    void ClaimDailyBonus();
    void ClaimExtraBonus();
    void ClaimSupportBonus(int32_t ammount);
    void AddGem(int32_t ammount);
    void ShowAd();
    static std::string GetFormattedTime(int32_t secs);

    // --- Game launch ----------------------------------------------------------------------
    void PlayFreeButtonAction(const std::string& scene_index);
    void PlayFromPopularAction(const std::string& scene_index);
    void OpenTarvo(const std::string& tarvo);
    void LoadViewerScene();
    void LoadScene();
    void CloseOpenWithDialog();
    void LoadTarvoScene();
    // The settings panel's viewer set-up: opened like an island, in viewer mode.
    void OpenViewerSetup();

    // --- Language, rate, exit -------------------------------------------------------------
    void SelectLanguage(int32_t index);
    void ChangeLanguage(int32_t index);
    void RateButton();
    void QuiteGame();
    void SignInManually() {}
    void ShowLeaderBoard(int32_t) {}

    // --- Messaging (registered once per run) ----------------------------------------------
    static void OnTokenReceived(services::MessagingService& sender, const std::string& token);
    static void OnMessageReceived(services::MessagingService& sender, const services::Message& e);

    // --- Read by tests and scripts --------------------------------------------------------
    int32_t Gems() const { return Gems_; }
    const std::string& date() const { return date_; }
    int32_t PassTime() const { return PassTime_; }
    int32_t NavigationIndex() const { return NavigationIndex_; }
    bool IsGameLoading() const { return IsGameLoading_; }
    float LoadTarget() const { return LoadTarget_; }
    const std::string& SceneName() const { return SceneName_; }
    engine::Image* Cover() const { return Cover_; }
    // Today's and tomorrow's island, as laid out at start-up.
    int todayIsland() const { return today_; }
    int tomorrowIsland() const { return tomorrow_; }

    // Today's island for a day count: a floored modulo, so a device date before the first open
    // still lands on one of the islands.
    static int IslandIndex(int64_t days, int count);

private:
    void OpenLanguageDialog();
    void DailyBonus();
    void ShowGems();
    void RefreshExtraTimer();
    void FillCover();
    void AnimateTabs();
    void LayOutIslands(int t, int u);
    bool LaunchBlocked() const;
    bool BeginLaunch(engine::GameObject* coverHolder);
    void StartLoader(int32_t sdk, std::string scene);
    static engine::Task Loader(std::weak_ptr<const char> alive, HomeController* self,
                               std::shared_ptr<engine::SceneLoad> load);

    int32_t NavigationIndex_ = 1;
    int32_t OldNavigationIndex_ = 0;
    bool AllowTransation_ = false;
    engine::Vec3 TargetOne_;
    engine::Vec3 TargetTwo_;
    engine::Image* Cover_ = nullptr;
    bool IsGameLoading_ = false;
    float LoadTarget_ = 0.0f;
    int32_t Gems_ = 0;
    std::string date_;
    std::string dailyKey_, extraKey_;  // today's bonus keys
    int32_t PassTime_ = 0;
    int32_t daily_ = 0;
    int32_t extra_ = 0;
    std::string SceneName_;
    int today_ = 0;
    int tomorrow_ = 1;
    // Loaders check this before touching the controller after a wait.
    std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

}  // namespace home
