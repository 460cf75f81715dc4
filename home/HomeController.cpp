/*
 * Runs the hub from its start until another scene takes over. OnStart reads the stored day,
 * first-open and gem state and picks the page to show; OnFrame then drives the back key, the extra
 * bonus timer, the launch cover and the tab scaling. A card launch passes LaunchBlocked and
 * BeginLaunch, records SceneName_ and reaches StartLoader, whose Loader coroutine publishes
 * progress in LoadTarget_ for FillCover. The static homeController lets the ad reward find the
 * hub, and alive_ tells a waiting loader that the hub is gone.
 */
#include "home/HomeController.h"

#include <cstdio>

#include "core/AllMaster.h"
#include "core/Gems.h"
#include "core/Localize.h"
#include "engine/math/MathUtil.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiEvents.h"
#include "home/AdManager.h"
#include "home/Scenes.h"
#include "services/common/Services.h"

namespace home {

namespace {

using engine::GameObject;

void Hide(GameObject* o) { Show(o, false); }
// A missing object counts as not shown, so a dialog absent from the scene never blocks a launch.
bool Shown(const GameObject* o) { return o && o->IsActive(); }
void ShowLabel(engine::DistanceFieldLabel* l, bool on) {
    if (l) l->gameObject().SetActive(on);
}

// A background load held back before activation stops just short of 0.9 for some object
// counts (0.9 * n / n in floats); anything this close has reached the end.
constexpr float kHeldBackProgress = 0.9f - 1e-4f;

// Only characters a package identifier may hold go into the store address as they are.
std::string EncodeQueryValue(const std::string& value) {
    std::string out;
    // Unsigned, so a byte above 127 is not sign-extended when formatted: 0xE9 becomes "%E9".
    for (unsigned char c : value) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
            c == '-') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminator.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace

// --- Start-up ---------------------------------------------------------------------------------

int HomeController::IslandIndex(int64_t days, int count) {
    // Without islands the modulo below would divide by zero.
    if (count <= 0) return 0;
    const int64_t n = count;
    // C++ keeps the sign of the dividend, hence the added n: for -1 day and 8 islands, -1 % 8 is
    // -1, plus 8 is 7, so the last island is chosen. Day 10 gives 2.
    return static_cast<int>(((days % n) + n) % n);
}

bool HomeController::IsFirstOpen(bool b) {
    if (b) prefs().SetInt(OPEN, core::kSetFlag);
    return b;
}

// The order matters: the day stamp comes before the keys built from it, the first-open branch
// before the gem balance is read, and PassTime_ before DailyBonus compares it with BonusTime.
void HomeController::OnStart() {
    engine::Preferences& p = prefs();
    *homeController = this;
    // Set by AdManager::OnWake. When there is none this stays null and ShowAd does nothing.
    adManager = *AdManager::live;

    // The other languages' glyphs, baked a little each frame while the player sees the choices.
    engine::BakeOtherLanguagesWhileShown(
        runtime(), {LanguageDialog, NavigationPanels.size() > 3 ? NavigationPanels[3] : nullptr});
    if (*ShowSupport) Show(SupportDialog);
    *ShowSupport = true;

    // Taken once per hub start, so the keys built from it stay the same for as long as this
    // controller lives.
    date_ = engine::FormatDate(runtime().Now(), core::kDayStampPattern);
    dailyKey_ = date_ + core::DALILY;  // read every time the bonus panel refreshes
    extraKey_ = date_ + core::EXTRA;

    // Tested before the flag is written, so the indicator shows only on the first hub start of a
    // day.
    if (p.GetInt(date_ + core::TODAYS_FIRST) == 0) Show(TarvoIndicator);
    p.SetInt(date_ + core::TODAYS_FIRST, core::kSetFlag);

    PassTime_ = static_cast<int32_t>(time().time);

    // A flag found damaged is not a first open: that would start the player over.
    if (p.WasDamaged(OPEN)) p.SetInt(OPEN, core::kSetFlag);
    if (p.GetInt(OPEN) != 0) {
        // Stands in for a date that cannot be parsed. The day count may then be huge, but
        // IslandIndex still brings it into range.
        const engine::Date never{1, 1, 1};
        const engine::Date first = engine::ParseDate(p.GetString(FIRST_OPEN)).value_or(never);
        const engine::Date today = engine::ParseDate(date_).value_or(never);
        const int64_t days = engine::DaysBetween(first, today);
        const int count = static_cast<int>(Tarvos.size());
        const int t = IslandIndex(days, count);
        // Tomorrow wraps round: with 8 islands, today 7 is followed by 0. The count test avoids a
        // modulo by zero.
        LayOutIslands(t, count > 0 ? (t + 1) % count : 0);
    } else {
        IsFirstOpen(true);
        CallLater(&HomeController::OpenLanguageDialog, 0.2f);
        // The stored balance carries an offset, so a player with no gems is stored as kGemOffset,
        // and ShowGems takes it off again.
        p.SetInt(GEMS, core::kGemOffset);
        p.SetFloat(VrCamState, 0.1f);
        p.SetString(FIRST_OPEN, date_);
        LayOutIslands(0, 1);
    }
    // Tomorrow's entry is shown without its fourth child (index 3).
    if (tomorrow_ >= 0 && tomorrow_ < static_cast<int>(Tarvos.size()) && Tarvos[tomorrow_]) {
        if (engine::Transform* fourth = Tarvos[tomorrow_]->Child(3)) fourth->gameObject().SetActive(false);
    }

    // Asks at most once a day, not on the day of the first open and not after the rate button was
    // used. MasterLoaded is set further down, so the first hub start that finds it unset does not
    // ask either.
    if (date_ != p.GetString(FIRST_OPEN) && p.GetInt(RATE_STATE) != core::kSetFlag &&
        p.GetInt(date_ + RATE_STATE) != core::kSetFlag && *core::AllMaster::MasterLoaded) {
        Show(RateDialog);
        p.SetInt(date_ + RATE_STATE, core::kSetFlag);
    }

    // Read only now because the first-open branch may just have written the starting balance.
    Gems_ = core::StoredGems(p);
    ShowGems();

    if (*core::AllMaster::MasterLoaded) {
        Hide(StartPage);
        Show(HomePage);
        DailyBonus();
        // NavigationIndex_ starts at 1, so selecting tab 0 here counts as a change and sets up the
        // panels and the tab animation.
        OnNavigation(0);
    } else {
        Show(StartPage);
        Hide(HomePage);
        *core::AllMaster::MasterLoaded = true;
        OnNavigation(0);
        // Registered only in this branch, which sets MasterLoaded, so later hub starts do not add
        // the handlers again. They are static and do not depend on this controller staying alive.
        services::MessagingService& messaging = services::Services::Of(runtime()).messaging();
        messaging.tokenReceived.Add(&HomeController::OnTokenReceived);
        messaging.messageReceived.Add(&HomeController::OnMessageReceived);
    }
    p.Save();
}

// Places today's entry, the tomorrow caption and tomorrow's entry as siblings 0, 1 and 2, in
// rising order so that a later move does not push an earlier one out of place. Other entries keep
// the active state they had.
void HomeController::LayOutIslands(int t, int u) {
    today_ = t;
    tomorrow_ = u;
    const int count = static_cast<int>(Tarvos.size());
    if (t < count && Tarvos[t]) {
        Tarvos[t]->gameObject().SetActive(true);
        Tarvos[t]->SetSiblingIndex(0);
    }
    if (TomorrowText) TomorrowText->SetSiblingIndex(1);
    if (u < count && Tarvos[u]) {
        Tarvos[u]->gameObject().SetActive(true);
        Tarvos[u]->SetSiblingIndex(2);
    }
}

void HomeController::OnRemoved() {
    // Another hub may have registered itself by now, and its pointer must stay.
    if (*homeController == this) *homeController = nullptr;
    // Drops the only strong reference, so the weak pointers held by loaders expire and they stop
    // at their next check.
    alive_.reset();
}

void HomeController::ShowGems() {
    if (GemViewer) GemViewer->SetText(std::to_string(Gems_ - core::kGemOffset));
}

// --- Navigation -------------------------------------------------------------------------------

void HomeController::OnNavigation(int32_t index) {
    // Selecting the current tab again would take its already widened scale as the new base and
    // widen it further.
    if (index == NavigationIndex_) return;
    if (index < 0 || index >= static_cast<int32_t>(BottomNavigations.size())) return;
    OldNavigationIndex_ = NavigationIndex_;
    NavigationIndex_ = index;
    AllowTransation_ = true;
    engine::Transform& tab = BottomNavigations[index]->transform();
    // The scales at the moment of selection are the base for AnimateTabs, which adds 0.5 to the
    // tab's width and to the icon's height: a tab at 1.0 grows to 1.5.
    TargetOne_ = tab.localScale();
    TargetTwo_ = tab.Child(0) ? tab.Child(0)->localScale() : engine::Vec3{1.0f, 1.0f, 1.0f};
    for (GameObject* panel : NavigationPanels) Hide(panel);
    // The bar may have more tabs than there are panels; such a tab only hides the others.
    if (index < static_cast<int32_t>(NavigationPanels.size())) Show(NavigationPanels[index]);
    if (index == 1) Hide(TarvoIndicator);
}

void HomeController::ContinueButton() {
    Hide(ButtonContinue);
    Hide(PrivacyPolicy);
    Show(Loading);
    // Loading stays up for a second before Continue swaps the pages and offers the bonuses.
    CallLater(&HomeController::Continue, 1.0f);
}

void HomeController::Continue() {
    Hide(StartPage);
    Show(HomePage);
    DailyBonus();
}

void HomeController::OnFrame() {
    // On the start page the back key only closes the policy dialog; elsewhere in the hub it brings
    // up the exit question.
    if (input().GetKey(engine::Key::Escape)) {
        if (Shown(StartPage))
            Hide(PolicyDialog);
        else
            Show(ExitDialog);
    }
    RefreshExtraTimer();
    FillCover();
    AnimateTabs();
}

void HomeController::AnimateTabs() {
    if (!AllowTransation_) return;
    const int count = static_cast<int>(BottomNavigations.size());
    const int s = NavigationIndex_, o = OldNavigationIndex_;
    // OnNavigation never leaves both indices equal, so the two tabs eased below are different
    // objects.
    if (s < 0 || s >= count || o < 0 || o >= count) return;
    engine::Transform& sel = BottomNavigations[s]->transform();
    engine::Transform& old = BottomNavigations[o]->transform();
    if (auto* img = sel.gameObject().Get<engine::UiGraphic>()) img->SetColor(NavigationSelectColor);
    if (auto* img = old.gameObject().Get<engine::UiGraphic>()) img->SetColor(NavigationIdleColor);
    // A scale that has arrived (its step too small to see) is left alone: a tab bar at rest
    // costs the hub no layout.
    const auto ease = [](engine::Transform& t, engine::Vec3 target) {
        const engine::Vec3 now = t.localScale(), next = engine::Slerp(now, target, 0.3f);
        // The limit is a squared length and stands for a step of one millionth. Each frame covers
        // 0.3 of what remains, so the steps keep shrinking until they fall below it.
        if ((next - now).SqrLength() > 1e-12f) t.SetLocalScale(next);
    };
    const engine::Vec3 one{1.0f, 1.0f, 1.0f};
    ease(sel, TargetOne_ + engine::Vec3{0.5f, 0.0f, 0.0f});
    ease(old, one);
    if (engine::Transform* icon = sel.Child(0)) ease(*icon, TargetTwo_ + engine::Vec3{0.0f, 0.5f, 0.0f});
    if (engine::Transform* icon = old.Child(0)) ease(*icon, one);
}

// --- Bonuses ----------------------------------------------------------------------------------

std::string HomeController::GetFormattedTime(int32_t secs) {
    return std::to_string(secs / 60) + ":" + std::to_string(secs % 60);
}

// Rereads both claim marks and brings the dialog and the store panel in line with them. The extra
// bonus has three states: still waiting, ready to claim, and collected.
void HomeController::DailyBonus() {
    daily_ = prefs().GetInt(dailyKey_);
    extra_ = prefs().GetInt(extraKey_);
    // With nothing left to claim the dialog is not opened; only the store panel is updated.
    if (daily_ != 0 && extra_ != 0) {
        Hide(DailyClaimButtonStore);
        Show(DailyCollectedStore);
        Hide(ExtraClaimButtonStore);
        ShowLabel(ExtraTimerOnStore, false);
        Show(ExtraCollectedStore);
        return;
    }
    Show(DailyBonusDialog);
    Show(DailyClaimButton, daily_ == 0);
    Show(DailyClaimButtonStore, daily_ == 0);
    Show(DailyCollected, daily_ != 0);
    Show(DailyCollectedStore, daily_ != 0);
    if (extra_ == 0 && PassTime_ < BonusTime) {
        // With BonusTime 300 and 41 seconds passed, 259 remain and both timers read "4:19".
        const std::string left = GetFormattedTime(BonusTime - PassTime_);
        Hide(ExtraClaimButton);
        Show(ExtraBonusHint);
        ShowLabel(ExtraTimerOnDialog, true);
        if (ExtraTimerOnDialog) ExtraTimerOnDialog->SetText(left);
        Hide(ExtraCollected);
        Hide(ExtraClaimButtonStore);
        ShowLabel(ExtraTimerOnStore, true);
        if (ExtraTimerOnStore) ExtraTimerOnStore->SetText(left);
        Hide(ExtraCollectedStore);
    } else if (extra_ == 0) {
        Show(ExtraClaimButton);
        Hide(ExtraBonusHint);
        ShowLabel(ExtraTimerOnDialog, false);
        Hide(ExtraCollected);
        Show(ExtraClaimButtonStore);
        ShowLabel(ExtraTimerOnStore, false);
        Hide(ExtraCollectedStore);
    } else {
        Hide(ExtraClaimButton);
        Hide(ExtraBonusHint);
        ShowLabel(ExtraTimerOnDialog, false);
        Show(ExtraCollected);
        Hide(ExtraClaimButtonStore);
        ShowLabel(ExtraTimerOnStore, false);
        Show(ExtraCollectedStore);
    }
}

void HomeController::RefreshExtraTimer() {
    // PassTime_ stops advancing once it reaches BonusTime, so the DailyBonus call below happens
    // only once per wait.
    if (extra_ != 0 || PassTime_ >= BonusTime) return;
    PassTime_ = static_cast<int32_t>(time().time);
    if (PassTime_ < BonusTime) {
        const std::string left = GetFormattedTime(BonusTime - PassTime_);
        // Only a timer the player can see is rewritten; DailyBonus fills in both whenever it runs.
        if (Shown(DailyBonusDialog) && ExtraTimerOnDialog) ExtraTimerOnDialog->SetText(left);
        if (NavigationPanels.size() > 2 && Shown(NavigationPanels[2]) && ExtraTimerOnStore)
            ExtraTimerOnStore->SetText(left);
    } else {
        // The wait has just ended: the timers give way to the claim buttons, and the dialog opens
        // even if the player had closed it.
        DailyBonus();
    }
}

void HomeController::ClaimDailyBonus() {
    Gems_ = core::AddGems(Gems_, kDailyBonus);
    ShowGems();
    Hide(DailyClaimButton);
    Show(DailyCollected);
    Hide(DailyClaimButtonStore);
    Show(DailyCollectedStore);
    // The new balance and the day's claim mark are written together and flushed by one Save.
    prefs().SetInt(GEMS, Gems_);
    prefs().SetInt(dailyKey_, 1);
    prefs().Save();
}

void HomeController::ClaimExtraBonus() {
    Gems_ = core::AddGems(Gems_, kExtraBonus);
    ShowGems();
    Hide(ExtraClaimButton);
    Hide(ExtraBonusHint);
    ShowLabel(ExtraTimerOnDialog, false);
    Show(ExtraCollected);
    Hide(ExtraClaimButtonStore);
    ShowLabel(ExtraTimerOnStore, false);
    Show(ExtraCollectedStore);
    prefs().SetInt(GEMS, Gems_);
    // This mark makes DailyBonus show the extra bonus as collected for the rest of the day.
    prefs().SetInt(extraKey_, 1);
    prefs().Save();
}

void HomeController::ClaimSupportBonus(int32_t ammount) {
    // Credits through the preferences, as AdManager does when no hub is loaded, and takes the
    // result as the displayed balance.
    Gems_ = core::CreditGems(prefs(), ammount);
    ShowGems();
}

void HomeController::AddGem(int32_t ammount) { ClaimSupportBonus(ammount); }

void HomeController::ShowAd() {
    // Nothing is paid here. AdManager ignores the request if no ad is ready, and otherwise calls
    // ClaimSupportBonus when the ad closes.
    if (adManager) adManager->ShowRewardedAd();
}

// --- Game launch ------------------------------------------------------------------------------

bool HomeController::LaunchBlocked() const {
    return Shown(DailyBonusDialog) || Shown(RateDialog) || Shown(OpenWithDialog) || Shown(ExitDialog);
}

namespace {
engine::Image* CoverUnder(GameObject* holder) {
    GameObject* first = holder ? holder->Child(0) : nullptr;
    return first ? first->Get<engine::Image>() : nullptr;
}
}  // namespace

// A press while another launch is in progress only switches off the pressed card's cover; the
// running launch keeps its own cover.
bool HomeController::BeginLaunch(GameObject* coverHolder) {
    engine::Image* cover = CoverUnder(coverHolder);
    if (IsGameLoading_) {
        if (cover) cover->SetEnabled(false);
        return false;
    }
    // May be null when the card has no cover image; the launch then goes on without one.
    Cover_ = cover;
    return true;
}

void HomeController::PlayFreeButtonAction(const std::string& scene_index) {
    if (LaunchBlocked()) return;
    GameObject* pressed = engine::UiEvents::pressed();
    // Here the pressed button is a child of the card, so the cover is looked up under its parent;
    // in PlayFromPopularAction the pressed object holds the cover itself.
    if (!BeginLaunch(pressed ? pressed->parentObject() : nullptr)) return;
    if (Cover_) Cover_->SetEnabled(true);
    // Set as soon as the mode question opens, so another card cannot take over the launch.
    // CloseOpenWithDialog clears it again.
    IsGameLoading_ = true;
    SceneName_ = scene_index;
    Show(GemHint, scene_index != "4" && scene_index != "5");
    Show(OpenWithDialog);
}

void HomeController::PlayFromPopularAction(const std::string& scene_index) {
    if (LaunchBlocked()) return;
    if (!BeginLaunch(engine::UiEvents::pressed())) return;
    if (Cover_) Cover_->SetEnabled(true);
    IsGameLoading_ = true;
    SceneName_ = scene_index;
    Show(OpenWithDialog);
}

void HomeController::OpenTarvo(const std::string& tarvo) {
    if (LaunchBlocked()) return;
    GameObject* pressed = engine::UiEvents::pressed();
    if (!BeginLaunch(pressed ? pressed->parentObject() : nullptr)) return;
    IsGameLoading_ = true;
    if (Cover_) Cover_->SetEnabled(true);
    SceneName_ = tarvo;
    // No mode question: the scene loads at once in viewer mode.
    LoadTarvoScene();
}

void HomeController::CloseOpenWithDialog() {
    Hide(OpenWithDialog);
    // Undoes what the card press did, so the next press can begin a new launch.
    if (Cover_) Cover_->SetEnabled(false);
    IsGameLoading_ = false;
}

void HomeController::OpenViewerSetup() {
    if (LaunchBlocked() || IsGameLoading_) return;
    const std::string scene = kViewerSetupScene;
    if (!engine::SceneRegistry::Has(scene)) {
        // Not there (yet): the engine says so, and the hub stays as it is.
        runtime().LoadSceneInBackground(scene, false);
        return;
    }
    // Set only once the scene is known to exist, since a launch that starts no load would leave
    // the hub marked as loading.
    IsGameLoading_ = true;
    SceneName_ = scene;
    LoadTarvoScene();
}

void HomeController::LoadViewerScene() { StartLoader(0, SceneName_); }
// Phone mode loads the scene's ".1" variant, so "3" becomes "3.1", with SDK set to 1.
void HomeController::LoadScene() { StartLoader(1, SceneName_ + ".1"); }
void HomeController::LoadTarvoScene() { StartLoader(0, SceneName_); }

void HomeController::StartLoader(int32_t sdk, std::string scene) {
    // Set before the load starts, so the mode is already in place when the new scene wakes.
    if (core::AllMaster* m = *core::AllMaster::master) m->SDK = sdk;
    log().Debug("Hub: loading scene " + scene + " (rendering mode " + std::to_string(sdk) + ")");
    // An unknown scene starts no load (the engine logs it); the launch then stays in progress.
    std::shared_ptr<engine::SceneLoad> load = runtime().LoadSceneInBackground(scene, false);
    if (!load) return;
    // alive_ is handed over as a weak pointer, so a waiting loader does not keep the token alive.
    runtime().StartTask(Loader(alive_, this, std::move(load)));
}

// Static, because the coroutine can outlast the controller: self may be used only after alive has
// been checked following each wait. The load is taken by value, so the coroutine holds its own
// share of it.
engine::Task HomeController::Loader(std::weak_ptr<const char> alive, HomeController* self,
                                    std::shared_ptr<engine::SceneLoad> load) {
    engine::Runtime& rt = self->runtime();
    do {
        co_await engine::RealSeconds{0.3};
        if (alive.expired()) co_return;  // the hub went some other way; its load went with it
        // The cover follows this value, which is refreshed every 0.3 seconds.
        self->LoadTarget_ = load->progress();
    } while (load->progress() < kHeldBackProgress);
    // Leaves the cover time to run to its last target before the scene switches.
    co_await engine::RealSeconds{1.0};
    if (alive.expired()) co_return;
    // The load was started with activation held back; from here the new scene may replace the hub.
    load->SetAllowActivation(true);
    rt.screen().SetOrientation(engine::Orientation::LandscapeLeft);
}

void HomeController::FillCover() {
    if (!IsGameLoading_ || !Cover_) return;
    // The cover empties as the load advances: at progress 0.4 it heads for 0.6. At 3 units a
    // second, a full sweep takes a third of a second.
    Cover_->SetFillAmount(engine::MoveTowards(Cover_->fillAmount(), 1.0f - LoadTarget_, 3.0f * time().deltaTime));
}

// --- Language, rate, exit ---------------------------------------------------------------------

void HomeController::OpenLanguageDialog() {
    Show(LanguageDialog);
    core::AllMaster* m = *core::AllMaster::master;
    // Without a master the first language is preselected.
    const int lang = m ? m->Language : 0;
    if (lang >= 0 && lang < static_cast<int>(Languages.size()) && Languages[lang]) Languages[lang]->SetIsOn(true);
}

void HomeController::SelectLanguage(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(Languages.size()) || !Languages[index]) return;
    // A toggle that is off is ignored, so only the chosen language is applied.
    if (Languages[index]->isOn()) ChangeLanguage(index);
}

void HomeController::ChangeLanguage(int32_t index) {
    // The language changes first, so the titles switched back on and the text refilled below
    // already meet the new one.
    if (core::AllMaster* m = *core::AllMaster::master) m->SetLanguage(index);
    Hide(TitleLanguage);
    Hide(TitleContinueButton);
    Show(TitleLanguage);
    Show(TitleContinueButton);
    core::RefillShownText(runtime());
}

void HomeController::RateButton() {
    // Kept without a flush: it lasts from the next save or an orderly exit.
    prefs().SetInt(RATE_STATE, core::kSetFlag);
    engine::Application& app = runtime().application();
    const std::string id = EncodeQueryValue(app.packageIdentifier());
    // Tries the store app first and falls back to the web address only if that cannot be opened.
    if (!app.OpenAddress("market://details?id=" + id))
        app.OpenAddress(std::string(kStoreWebHost) + "/store/apps/details?id=" + id);
}

void HomeController::QuiteGame() { runtime().application().Quit(); }

// --- Messaging --------------------------------------------------------------------------------

void HomeController::OnTokenReceived(services::MessagingService&, const std::string&) {
    // The token is a secret: only the fact that it came is logged.
    if (engine::Runtime::HasCurrent()) engine::Runtime::Current().log().Debug("Received Registration Token: ");
}

void HomeController::OnMessageReceived(services::MessagingService&, const services::Message& e) {
    // Being static, the handler has no controller to log through, and it does nothing when no
    // runtime is current.
    if (engine::Runtime::HasCurrent())
        engine::Runtime::Current().log().Debug("Received a new message from: " + e.from);
}

}  // namespace home
