#include "home/Scenes.h"

#include <array>
#include <string>

#include "core/AllMaster.h"
#include "core/SaveNotice.h"
#include "core/GameSettings.h"
#include "core/Localize.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "home/AdManager.h"
#include "home/HomeController.h"
#include "home/HomeSettings.h"
#include "home/Widgets.h"
#include "services/common/Services.h"

namespace home {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAlignH;
using engine::TextAlignV;
using engine::Transform;
using engine::Vec2;

// The hub's colours.
constexpr Color kBackground = Color::FromHex(0x121830);
constexpr Color kBar = Color::FromHex(0x1A2142);
constexpr Color kCard = Color::FromHex(0x222B4A);
constexpr Color kRow = Color::FromHex(0x2E3860);
constexpr Color kAccent = Color::FromHex(0x4C7DFF);
constexpr Color kGreen = Color::FromHex(0x3DBE7A);
constexpr Color kGold = Color::FromHex(0xFFC24B);
constexpr Color kMuted = Color::FromHex(0xA9B3D9);
constexpr Color kRed = Color::FromHex(0xF25C54);

struct GameCard {
    const char* scene;  // what the play button passes
    const char* title;  // text key
    const char* kind;
    const char* glyph;
    Color color;
};

// Games One to Eight and Ten, as their cards show them.
constexpr std::array<GameCard, 9> kGames{{
    {"1", "game_1", "kind_shooter", "✈", Color::FromHex(0xE0703A)},
    {"2", "game_2", "kind_runner", "➜", Color::FromHex(0x3DA5D9)},
    {"3", "game_3", "kind_rhythm", "♫", Color::FromHex(0x9B5DE5)},
    {"4", "game_4", "kind_ride", "⚑", Color::FromHex(0x2BB3A3)},
    {"5", "game_5", "kind_walk", "☀", Color::FromHex(0x73BA9B)},
    {"6", "game_6", "kind_flight", "▲", Color::FromHex(0xF25C54)},
    {"7", "game_7", "kind_dodge", "⚡", Color::FromHex(0xF7B538)},
    {"8", "game_8", "kind_shooter", "◎", Color::FromHex(0x5C6BF2)},
    {"10", "game_10", "kind_shooter", "✦", Color::FromHex(0xD9487E)},
}};
// The popular list: indexes into kGames.
constexpr std::array<int, 3> kPopular{1, 7, 2};

constexpr std::array<Color, 8> kIslandColors{
    Color::FromHex(0x2A9D8F), Color::FromHex(0x3A86C8), Color::FromHex(0xE76F51), Color::FromHex(0xB5483B),
    Color::FromHex(0x6C7A99), Color::FromHex(0x8D6A4F), Color::FromHex(0x4F9D55), Color::FromHex(0x7B68C8),
};

constexpr const char* kLanguageNames[7] = {"English", "Español", "中文", "日本語", "Deutsch", "Français", "Русский"};

TextStyleSpec Style(float size, Color color = Color::White(), TextAlignH h = TextAlignH::Center, bool wrap = false) {
    TextStyleSpec s;
    s.size = size;
    s.color = color;
    s.alignH = h;
    s.wrap = wrap;
    return s;
}

// The launch cover of a card: a dark veil whose height shows the loading progress.
GameObject& CoverVeil(Ui& ui, Transform& card) {
    GameObject& cover = ui.Fill(card, "Cover", 5.0f);
    auto& img = cover.Add<engine::Image>();
    img.SetColor(Color(0.02f, 0.03f, 0.08f, 0.62f));
    img.SetFill(engine::FillDirection::Vertical);
    img.SetFillAmount(0.0f);
    img.SetRaycastTarget(false);
    img.SetEnabled(false);
    return cover;
}

struct Built {
    HomeController* hub = nullptr;
    HomeSettings* settings = nullptr;
};

void BuildStartPage(engine::Runtime& rt, Ui& ui, Transform& canvas, HomeController& hub) {
    GameObject& page = ui.Fill(canvas, "StartPage");
    hub.StartPage = &page;

    GameObject& title = ui.Fill(page.transform(), "Title");
    hub.TitleLanguage = &title;
    GameObject& logo = ui.Element(title.transform(), "Logo", {0.5f, 1.0f}, {0.0f, -130.0f}, {150.0f, 150.0f});
    ui.Panel(logo, kAccent, 40.0f, true);
    ui.Plain(ui.Fill(logo.transform(), "Mark"), "VR", Style(64.0f));
    ui.Text(ui.Element(title.transform(), "Headline", {0.5f, 1.0f}, {0.0f, -310.0f}, {480.0f, 64.0f}), "app_title",
            Style(44.0f));
    ui.Text(ui.Element(title.transform(), "Tagline", {0.5f, 1.0f}, {0.0f, -380.0f}, {440.0f, 64.0f}), "tagline",
            Style(22.0f, kMuted, TextAlignH::Center, true));

    GameObject& privacy = ui.Element(title.transform(), "PrivacyPolicy", {0.5f, 0.0f}, {0.0f, 230.0f}, {460.0f, 170.0f});
    ui.Panel(privacy, kCard, 20.0f, true);
    hub.PrivacyPolicy = &privacy;
    ui.Text(ui.Element(privacy.transform(), "Notice", {0.5f, 1.0f}, {0.0f, -14.0f}, {420.0f, 84.0f}), "privacy_notice",
            Style(18.0f, Color::FromHex(0xC9D0EE), TextAlignH::Center, true));
    ui.Button(privacy.transform(), "Read", {0.5f, 0.0f}, {0.0f, 16.0f}, {260.0f, 46.0f}, kRow, "privacy_policy",
              [&hub] {
                  if (hub.PolicyDialog) hub.PolicyDialog->SetActive(true);
              },
              18.0f);

    engine::Button& cont = ui.Button(page.transform(), "ButtonContinue", {0.5f, 0.0f}, {0.0f, 110.0f},
                                     {360.0f, 76.0f}, kGreen, "continue", [&hub] { hub.ContinueButton(); }, 28.0f);
    hub.ButtonContinue = &cont.gameObject();
    hub.TitleContinueButton = cont.gameObject().Find("Caption");

    GameObject& loading = ui.Element(page.transform(), "Loading", {0.5f, 0.0f}, {0.0f, 130.0f}, {360.0f, 56.0f});
    ui.Text(loading, "loading", Style(26.0f, kMuted));
    loading.SetActive(false);
    hub.Loading = &loading;

    GameObject* policy = nullptr;
    GameObject& policyCard = ui.Dialog(page.transform(), "PolicyDialog", {460.0f, 400.0f}, &policy);
    hub.PolicyDialog = policy;
    ui.Text(ui.Element(policyCard.transform(), "Title", {0.5f, 1.0f}, {0.0f, -24.0f}, {400.0f, 44.0f}),
            "privacy_policy", Style(28.0f));
    ui.Text(ui.Element(policyCard.transform(), "Body", {0.5f, 1.0f}, {0.0f, -86.0f}, {400.0f, 200.0f}), "policy_text",
            Style(20.0f, Color::FromHex(0xC9D0EE), TextAlignH::Center, true));
    ui.Button(policyCard.transform(), "Close", {0.5f, 0.0f}, {0.0f, 24.0f}, {220.0f, 56.0f}, kAccent, "close",
              [policy] { policy->SetActive(false); });

    GameObject* langDialog = nullptr;
    GameObject& langCard = ui.Dialog(page.transform(), "LanguageDialog", {440.0f, 640.0f}, &langDialog);
    hub.LanguageDialog = langDialog;
    ui.Plain(ui.Element(langCard.transform(), "Title", {0.5f, 1.0f}, {0.0f, -22.0f}, {400.0f, 44.0f}),
             "Language · Idioma · 语言 · 言語", Style(24.0f));
    for (int i = 0; i < 7; ++i) {
        engine::Toggle& t = ui.Choice(langCard.transform(), "Language" + std::to_string(i), {0.5f, 1.0f},
                                      {0.0f, -82.0f - 64.0f * static_cast<float>(i)}, {380.0f, 54.0f},
                                      kLanguageNames[i]);
        hub.Languages.push_back(&t);
    }
    MakeExclusive(hub.Languages);
    for (int i = 0; i < 7; ++i) hub.Languages[i]->AddValueBinding([&hub, i](bool) { hub.SelectLanguage(i); });
    ui.Button(langCard.transform(), "Ok", {0.5f, 0.0f}, {0.0f, 24.0f}, {220.0f, 60.0f}, kGreen, "ok",
              [langDialog] { langDialog->SetActive(false); }, 24.0f);
    (void)rt;
}

void BuildHeader(Ui& ui, Transform& page, HomeController& hub) {
    GameObject& header = ui.Element(page, "Header", {0.5f, 1.0f}, {0.0f, 0.0f}, {540.0f, 96.0f});
    ui.Panel(header, kBar, 0.0f);
    ui.Text(ui.Element(header.transform(), "Title", {0.0f, 0.5f}, {24.0f, 0.0f}, {280.0f, 50.0f}), "app_title",
            Style(30.0f, Color::White(), TextAlignH::Left));
    GameObject& gems = ui.Element(header.transform(), "Gems", {1.0f, 0.5f}, {-20.0f, 0.0f}, {150.0f, 54.0f});
    ui.Panel(gems, kRow, 27.0f);
    GameObject& icon = ui.Element(gems.transform(), "Icon", {0.0f, 0.5f}, {10.0f, 0.0f}, {36.0f, 36.0f});
    ui.Panel(icon, kGold, 18.0f);
    ui.Plain(ui.Fill(icon.transform(), "Mark"), "◆", Style(20.0f, Color::FromHex(0x8A5A00)));
    hub.GemViewer = &ui.Plain(ui.Element(gems.transform(), "GemViewer", {1.0f, 0.5f}, {-18.0f, 0.0f}, {90.0f, 40.0f}),
                              "0", Style(28.0f, kGold, TextAlignH::Right));
}

void BuildGamesPanel(Ui& ui, GameObject& panel, HomeController& hub) {
    Transform& p = panel.transform();
    ui.Text(ui.Element(p, "PopularTitle", {0.0f, 1.0f}, {24.0f, -14.0f}, {300.0f, 34.0f}), "popular",
            Style(24.0f, Color::White(), TextAlignH::Left));
    GameObject& row = ui.Element(p, "Popular", {0.5f, 1.0f}, {0.0f, -56.0f}, {504.0f, 104.0f});
    auto& layout = row.Add<engine::HorizontalLayoutGroup>();
    layout.SetSpacing(12.0f);
    layout.SetChildAlignment(engine::ChildAlignment::MiddleCenter);
    for (int g : kPopular) {
        const GameCard& card = kGames[static_cast<std::size_t>(g)];
        GameObject& item = ui.Element(row.transform(), std::string("Popular") + card.scene, {0.5f, 0.5f}, {},
                                      {160.0f, 104.0f});
        ui.Panel(item, card.color, 18.0f, true);
        CoverVeil(ui, item.transform());
        ui.Plain(ui.Element(item.transform(), "Glyph", {0.0f, 1.0f}, {12.0f, -10.0f}, {44.0f, 44.0f}), card.glyph,
                 Style(32.0f, Color(1, 1, 1, 0.9f), TextAlignH::Left));
        ui.Text(ui.Element(item.transform(), "Title", {0.0f, 0.0f}, {12.0f, 10.0f}, {136.0f, 30.0f}), card.title,
                Style(18.0f, Color::White(), TextAlignH::Left));
        GameObject& play = ui.Element(item.transform(), "Icon", {1.0f, 1.0f}, {-10.0f, -10.0f}, {36.0f, 36.0f});
        ui.Panel(play, Color(1, 1, 1, 0.92f), 18.0f).SetRaycastTarget(false);
        ui.Plain(ui.Fill(play.transform(), "Mark"), "▶", Style(16.0f, card.color));
        const std::string scene = card.scene;
        item.Add<engine::Button>().AddPressBinding([&hub, scene] { hub.PlayFromPopularAction(scene); });
    }

    ui.Text(ui.Element(p, "AllTitle", {0.0f, 1.0f}, {24.0f, -178.0f}, {300.0f, 34.0f}), "all_games",
            Style(24.0f, Color::White(), TextAlignH::Left));
    GameObject& grid = ui.Element(p, "Cards", {0.5f, 1.0f}, {0.0f, -220.0f}, {504.0f, 536.0f});
    for (std::size_t i = 0; i < kGames.size(); ++i) {
        const GameCard& g = kGames[i];
        const float x = static_cast<float>(i % 3) * 172.0f, y = -static_cast<float>(i / 3) * 182.0f;
        GameObject& card = ui.Element(grid.transform(), std::string("Card") + g.scene, {0.0f, 1.0f}, {x, y},
                                      {160.0f, 170.0f});
        ui.Panel(card, g.color, 20.0f, true);
        CoverVeil(ui, card.transform());  // the first child: what a launch fills
        ui.Plain(ui.Element(card.transform(), "Glyph", {0.0f, 1.0f}, {14.0f, -14.0f}, {80.0f, 72.0f}), g.glyph,
                 Style(52.0f, Color(1, 1, 1, 0.92f), TextAlignH::Left));
        GameObject& info = ui.Element(card.transform(), "Info", {0.5f, 0.0f}, {0.0f, 0.0f}, {160.0f, 72.0f});
        ui.Panel(info, Color(0, 0, 0, 0.25f), 20.0f).SetRaycastTarget(false);
        ui.Text(ui.Element(info.transform(), "Title", {0.0f, 1.0f}, {12.0f, -8.0f}, {140.0f, 30.0f}), g.title,
                Style(18.0f, Color::White(), TextAlignH::Left));
        ui.Text(ui.Element(info.transform(), "Kind", {0.0f, 0.0f}, {12.0f, 8.0f}, {140.0f, 22.0f}), g.kind,
                Style(14.0f, Color(1, 1, 1, 0.75f), TextAlignH::Left));
        const std::string scene = g.scene;
        engine::Button& play = ui.Button(card.transform(), "Play", {1.0f, 1.0f}, {-10.0f, -10.0f}, {44.0f, 44.0f},
                                         Color::White(), "", [&hub, scene] { hub.PlayFreeButtonAction(scene); });
        ui.Plain(ui.Fill(play.transform(), "Mark"), "▶", Style(20.0f, g.color));
    }
}

void BuildIslandsPanel(Ui& ui, GameObject& panel, HomeController& hub) {
    Transform& p = panel.transform();
    ui.Text(ui.Element(p, "Title", {0.5f, 1.0f}, {0.0f, -16.0f}, {480.0f, 40.0f}), "islands_title", Style(28.0f));
    ui.Text(ui.Element(p, "Hint", {0.5f, 1.0f}, {0.0f, -58.0f}, {480.0f, 30.0f}), "islands_hint",
            Style(18.0f, kMuted));
    ui.Text(ui.Element(p, "Today", {0.0f, 1.0f}, {30.0f, -104.0f}, {300.0f, 30.0f}), "today_island",
            Style(20.0f, kGold, TextAlignH::Left));
    GameObject& list = ui.Element(p, "List", {0.5f, 1.0f}, {0.0f, -142.0f}, {480.0f, 600.0f});
    auto& stack = list.Add<VerticalStack>();
    stack.spacing = 12.0f;
    for (int i = 0; i < 8; ++i) {
        GameObject& entry = ui.Element(list.transform(), "Tarvo" + std::to_string(i + 1), {0.5f, 1.0f}, {},
                                       {480.0f, 230.0f});
        ui.Panel(entry, kIslandColors[static_cast<std::size_t>(i)], 24.0f, true);
        CoverVeil(ui, entry.transform());  // 0: the launch cover
        ui.Text(ui.Element(entry.transform(), "Name", {0.0f, 1.0f}, {24.0f, -22.0f}, {300.0f, 44.0f}),
                "island_" + std::to_string(i + 1), Style(30.0f, Color::White(), TextAlignH::Left));  // 1
        GameObject& art = ui.Element(entry.transform(), "Art", {1.0f, 1.0f}, {-26.0f, -24.0f}, {96.0f, 96.0f});  // 2
        ui.Panel(art, Color(1, 1, 1, 0.18f), 48.0f).SetRaycastTarget(false);
        ui.Plain(ui.Fill(art.transform(), "Mark"), i % 2 == 0 ? "☀" : "⚓", Style(52.0f, Color(1, 1, 1, 0.9f)));
        const std::string scene = std::string(kIslandScenePrefix) + std::to_string(i + 1);
        // 3: the play control, hidden on tomorrow's island.
        ui.Button(entry.transform(), "Play", {0.0f, 0.0f}, {24.0f, 24.0f}, {200.0f, 60.0f}, Color::White(), "play",
                  [&hub, scene] { hub.OpenTarvo(scene); }, 24.0f);
        entry.Find("Play/Caption")->Get<engine::Label>()->SetColor(kIslandColors[static_cast<std::size_t>(i)]);
        entry.SetActive(false);
        hub.Tarvos.push_back(&entry.transform());
    }
    GameObject& tomorrow = ui.Element(list.transform(), "TomorrowText", {0.5f, 1.0f}, {}, {480.0f, 36.0f});
    ui.Text(tomorrow, "tomorrow", Style(22.0f, kMuted, TextAlignH::Left));
    hub.TomorrowText = &tomorrow.transform();
}

// A store row: a rounded card with a symbol, a caption and an amount.
GameObject& StoreRow(Ui& ui, Transform& parent, const char* name, float y, const char* glyph, Color glyphColor,
                     const char* title, const char* amount) {
    GameObject& row = ui.Element(parent, name, {0.5f, 1.0f}, {0.0f, y}, {488.0f, 124.0f});
    ui.Panel(row, kCard, 22.0f, true);
    GameObject& icon = ui.Element(row.transform(), "Icon", {0.0f, 0.5f}, {20.0f, 0.0f}, {64.0f, 64.0f});
    ui.Panel(icon, glyphColor, 32.0f).SetRaycastTarget(false);
    ui.Plain(ui.Fill(icon.transform(), "Mark"), glyph, Style(32.0f));
    ui.Text(ui.Element(row.transform(), "Title", {0.0f, 1.0f}, {100.0f, -24.0f}, {200.0f, 34.0f}), title,
            Style(22.0f, Color::White(), TextAlignH::Left));
    ui.Text(ui.Element(row.transform(), "Amount", {0.0f, 0.0f}, {100.0f, 26.0f}, {200.0f, 30.0f}), amount,
            Style(20.0f, kGold, TextAlignH::Left));
    return row;
}

GameObject& CollectedMark(Ui& ui, Transform& parent, const char* name, Vec2 anchor, Vec2 offset, Vec2 size) {
    GameObject& o = ui.Element(parent, name, anchor, offset, size);
    ui.Panel(o, Color(0.24f, 0.75f, 0.48f, 0.18f), size.y * 0.5f);
    ui.Plain(ui.Element(o.transform(), "Check", {0.0f, 0.5f}, {10.0f, 0.0f}, {26.0f, 26.0f}), "✓",
             Style(22.0f, kGreen));
    ui.Text(ui.Element(o.transform(), "Caption", {1.0f, 0.5f}, {-10.0f, 0.0f}, {size.x - 44.0f, size.y - 8.0f}),
            "collected", Style(18.0f, kGreen));
    o.SetActive(false);
    return o;
}

engine::DistanceFieldLabel& Timer(Ui& ui, Transform& parent, const char* name, Vec2 anchor, Vec2 offset, Vec2 size,
                                  float textSize) {
    GameObject& o = ui.Element(parent, name, anchor, offset, size);
    auto& l = o.Add<engine::DistanceFieldLabel>();
    l.SetSize(textSize);
    l.SetColor(kGold);
    l.SetAlignH(TextAlignH::Center);
    l.SetAlignV(TextAlignV::Middle);
    l.SetText(HomeController::GetFormattedTime(300));
    o.SetActive(false);
    return l;
}

void BuildStorePanel(Ui& ui, GameObject& panel, HomeController& hub) {
    Transform& p = panel.transform();
    ui.Text(ui.Element(p, "Title", {0.5f, 1.0f}, {0.0f, -16.0f}, {480.0f, 40.0f}), "store_title", Style(28.0f));
    const Vec2 right{1.0f, 0.5f}, buttonSize{150.0f, 54.0f};
    const Vec2 at{-20.0f, 0.0f};

    GameObject& daily = StoreRow(ui, p, "Daily", -76.0f, "☀", kGold, "daily_bonus", "plus_25");
    hub.DailyClaimButtonStore =
        &ui.Button(daily.transform(), "DailyClaimButtonStore", right, at, buttonSize, kGreen, "claim",
                   [&hub] { hub.ClaimDailyBonus(); })
             .gameObject();
    hub.DailyCollectedStore = &CollectedMark(ui, daily.transform(), "DailyCollectedStore", right, at, buttonSize);

    GameObject& extra = StoreRow(ui, p, "Extra", -214.0f, "★", kAccent, "extra_bonus", "plus_25");
    hub.ExtraClaimButtonStore =
        &ui.Button(extra.transform(), "ExtraClaimButtonStore", right, at, buttonSize, kGreen, "claim",
                   [&hub] { hub.ClaimExtraBonus(); })
             .gameObject();
    hub.ExtraClaimButtonStore->SetActive(false);
    hub.ExtraTimerOnStore = &Timer(ui, extra.transform(), "ExtraTimerOnStore", right, at, buttonSize, 30.0f);
    hub.ExtraCollectedStore = &CollectedMark(ui, extra.transform(), "ExtraCollectedStore", right, at, buttonSize);

    GameObject& video = StoreRow(ui, p, "Video", -352.0f, "▶", kRed, "watch_video", "plus_50");
    ui.Button(video.transform(), "WatchAd", right, at, buttonSize, kAccent, "watch", [&hub] { hub.ShowAd(); });
    ui.Text(ui.Element(p, "VideoHint", {0.5f, 1.0f}, {0.0f, -490.0f}, {460.0f, 60.0f}), "watch_hint",
            Style(18.0f, kMuted, TextAlignH::Center, true));
}

// A captioned settings section: a card with its caption at the top.
GameObject& Section(Ui& ui, Transform& parent, const char* name, const char* caption, float height) {
    GameObject& s = ui.Element(parent, name, {0.5f, 1.0f}, {}, {488.0f, height});
    ui.Panel(s, kCard, 22.0f, true);
    ui.Text(ui.Element(s.transform(), "Caption", {0.0f, 1.0f}, {22.0f, -14.0f}, {440.0f, 30.0f}), caption,
            Style(20.0f, kGold, TextAlignH::Left));
    return s;
}

void BuildSettingsPanel(Ui& ui, GameObject& panel, HomeController& hub, HomeSettings& settings) {
    Transform& p = panel.transform();
    GameObject& column = ui.Fill(p, "Sections");
    auto& stack = column.Add<VerticalStack>();
    stack.spacing = 12.0f;
    stack.top = 14.0f;

    GameObject& sound = Section(ui, column.transform(), "Sound", "sound", 108.0f);
    ui.Text(ui.Element(sound.transform(), "Label", {0.0f, 0.0f}, {22.0f, 18.0f}, {330.0f, 40.0f}), "sound_on",
            Style(20.0f, Color::White(), TextAlignH::Left));
    settings.SoundSwitch = &ui.Switch(sound.transform(), "SoundSwitch", {1.0f, 0.0f}, {-22.0f, 18.0f});
    settings.Sound = &sound;

    GameObject& view = Section(ui, column.transform(), "Settings", "view", 178.0f);
    ui.Text(ui.Element(view.transform(), "Label", {0.0f, 1.0f}, {22.0f, -56.0f}, {330.0f, 40.0f}), "stereo",
            Style(20.0f, Color::White(), TextAlignH::Left));
    settings.VrModeSwitch = &ui.Switch(view.transform(), "VrModeSwitch", {1.0f, 1.0f}, {-22.0f, -56.0f});
    ui.Button(view.transform(), "ViewerSetup", {0.0f, 0.0f}, {22.0f, 16.0f}, {444.0f, 54.0f}, kRow, "viewer_setup",
              [&hub] { hub.OpenViewerSetup(); }, 20.0f);
    settings.Settings = &view;

    GameObject& lang = Section(ui, column.transform(), "Language", "language", 292.0f);
    for (int i = 0; i < 7; ++i) {
        const float x = i < 4 ? 22.0f : 256.0f;
        const float y = -54.0f - 58.0f * static_cast<float>(i < 4 ? i : i - 4);
        engine::Toggle& t = ui.Choice(lang.transform(), "Language" + std::to_string(i), {0.0f, 1.0f}, {x, y},
                                      {210.0f, 50.0f}, kLanguageNames[i]);
        settings.Languages.push_back(&t);
    }
    settings.Language = &lang;

    GameObject& rate = Section(ui, column.transform(), "Rate", "rate_section", 118.0f);
    ui.Button(rate.transform(), "RateButton", {0.0f, 0.0f}, {22.0f, 16.0f}, {444.0f, 54.0f}, kAccent, "rate_us",
              [&hub] { hub.RateButton(); }, 20.0f);
    settings.Rate = &rate;

    MakeExclusive(settings.Languages);
    for (int i = 0; i < 7; ++i)
        settings.Languages[i]->AddValueBinding([&settings, i](bool) { settings.SelectLanguage(i); });
    // On by default, as a fresh install has them, so showing the panel writes nothing then.
    settings.SoundSwitch->SetIsOnWithoutNotify(true);
    settings.VrModeSwitch->SetIsOnWithoutNotify(true);
    settings.SoundSwitch->AddValueBinding([&settings](bool) { settings.SoundOption(); });
    settings.VrModeSwitch->AddValueBinding([&settings](bool) { settings.ModeSwitchAction(); });
}

void BuildBottomBar(Ui& ui, Transform& page, HomeController& hub) {
    GameObject& bar = ui.Element(page, "BottomBar", {0.5f, 0.0f}, {0.0f, 0.0f}, {540.0f, 96.0f});
    ui.Panel(bar, kBar, 0.0f);
    GameObject& tabs = ui.Fill(bar.transform(), "Tabs");
    auto& layout = tabs.Add<engine::HorizontalLayoutGroup>();
    layout.SetSpacing(8.0f);
    layout.SetChildAlignment(engine::ChildAlignment::MiddleCenter);
    layout.SetUseChildScaleWidth(true);
    hub.BottomMenuLayout = &layout;
    hub.NavigationIdleColor = Color(1, 1, 1, 0.0f);
    hub.NavigationSelectColor = kAccent;

    struct Tab {
        const char* icon;
        const char* caption;
    };
    constexpr Tab kTabs[] = {{"▶", "tab_games"}, {"☀", "tab_islands"}, {"◆", "tab_store"}, {"⚙", "settings"}};
    for (int i = 0; i < 4; ++i) {
        GameObject& tab = ui.Element(tabs.transform(), "Tab" + std::to_string(i), {0.5f, 0.5f}, {}, {104.0f, 76.0f});
        ui.Panel(tab, hub.NavigationIdleColor, 20.0f);
        tab.Add<engine::Button>().AddPressBinding([&hub, i] { hub.OnNavigation(i); });
        ui.Plain(ui.Element(tab.transform(), "Icon", {0.5f, 1.0f}, {0.0f, -6.0f}, {40.0f, 28.0f}), kTabs[i].icon,
                 Style(22.0f));
        ui.Text(ui.Element(tab.transform(), "Caption", {0.5f, 0.0f}, {0.0f, 5.0f}, {100.0f, 20.0f}), kTabs[i].caption,
                Style(15.0f, Color(1, 1, 1, 0.85f)));
        hub.BottomNavigations.push_back(tab.Get<engine::UiRect>());
        if (i == 1) {
            GameObject& dot = ui.Element(tab.transform(), "TarvoIndicator", {1.0f, 1.0f}, {-16.0f, -6.0f},
                                         {14.0f, 14.0f});
            ui.Panel(dot, kRed, 7.0f).SetRaycastTarget(false);
            dot.SetActive(false);
            hub.TarvoIndicator = &dot;
        }
    }
}

void BuildBonusDialog(Ui& ui, Transform& page, HomeController& hub) {
    GameObject* dialog = nullptr;
    GameObject& card = ui.Dialog(page, "DailyBonusDialog", {468.0f, 500.0f}, &dialog);
    hub.DailyBonusDialog = dialog;
    ui.Text(ui.Element(card.transform(), "Title", {0.5f, 1.0f}, {0.0f, -26.0f}, {420.0f, 44.0f}), "bonus_title",
            Style(30.0f));
    const Vec2 right{1.0f, 0.5f}, at{-18.0f, 0.0f}, buttonSize{150.0f, 54.0f};

    auto row = [&](const char* name, float y, const char* glyph, Color color, const char* title) -> GameObject& {
        GameObject& r = ui.Element(card.transform(), name, {0.5f, 1.0f}, {0.0f, y}, {428.0f, 136.0f});
        ui.Panel(r, kRow, 20.0f);
        GameObject& icon = ui.Element(r.transform(), "Icon", {0.0f, 0.5f}, {18.0f, 0.0f}, {56.0f, 56.0f});
        ui.Panel(icon, color, 28.0f).SetRaycastTarget(false);
        ui.Plain(ui.Fill(icon.transform(), "Mark"), glyph, Style(28.0f));
        ui.Text(ui.Element(r.transform(), "Title", {0.0f, 1.0f}, {88.0f, -28.0f}, {170.0f, 32.0f}), title,
                Style(20.0f, Color::White(), TextAlignH::Left));
        ui.Text(ui.Element(r.transform(), "Amount", {0.0f, 0.0f}, {88.0f, 30.0f}, {170.0f, 30.0f}), "plus_25",
                Style(20.0f, kGold, TextAlignH::Left));
        return r;
    };
    GameObject& daily = row("Daily", -90.0f, "☀", kGold, "daily_bonus");
    hub.DailyClaimButton = &ui.Button(daily.transform(), "DailyClaimButton", right, at, buttonSize, kGreen, "claim",
                                      [&hub] { hub.ClaimDailyBonus(); })
                                .gameObject();
    hub.DailyCollected = &CollectedMark(ui, daily.transform(), "DailyCollected", right, at, buttonSize);

    GameObject& extra = row("Extra", -240.0f, "★", kAccent, "extra_bonus");
    hub.ExtraClaimButton = &ui.Button(extra.transform(), "ExtraClaimButton", right, at, buttonSize, kGreen, "claim",
                                      [&hub] { hub.ClaimExtraBonus(); })
                                .gameObject();
    hub.ExtraClaimButton->SetActive(false);
    GameObject& hint = ui.Element(extra.transform(), "ExtraBonusHint", {1.0f, 0.5f}, {-18.0f, 24.0f}, {150.0f, 26.0f});
    ui.Text(hint, "extra_hint", Style(17.0f, kMuted));
    hint.SetActive(false);
    hub.ExtraBonusHint = &hint;
    hub.ExtraTimerOnDialog = &Timer(ui, extra.transform(), "ExtraTimerOnDialog", {1.0f, 0.5f}, {-18.0f, -12.0f},
                                    {150.0f, 44.0f}, 34.0f);
    hub.ExtraCollected = &CollectedMark(ui, extra.transform(), "ExtraCollected", right, at, buttonSize);

    ui.Button(card.transform(), "Close", {0.5f, 0.0f}, {0.0f, 26.0f}, {220.0f, 58.0f}, kAccent, "close",
              [dialog] { dialog->SetActive(false); });
}

void BuildModeDialog(Ui& ui, Transform& page, HomeController& hub) {
    GameObject* dialog = nullptr;
    GameObject& card = ui.Dialog(page, "OpenWithDialog", {468.0f, 460.0f}, &dialog);
    hub.OpenWithDialog = dialog;
    ui.Text(ui.Element(card.transform(), "Title", {0.5f, 1.0f}, {0.0f, -30.0f}, {360.0f, 44.0f}), "mode_title",
            Style(26.0f));
    engine::Button& close = ui.Button(card.transform(), "Close", {1.0f, 1.0f}, {-16.0f, -16.0f}, {48.0f, 48.0f}, kRow,
                                      "", [&hub] { hub.CloseOpenWithDialog(); });
    ui.Plain(ui.Fill(close.transform(), "Mark"), "✕", Style(22.0f, kMuted));

    auto choice = [&](const char* name, float x, Color color, const char* glyph, const char* caption,
                      std::function<void()> press) {
        engine::Button& b =
            ui.Button(card.transform(), name, {0.5f, 1.0f}, {x, -100.0f}, {196.0f, 170.0f}, color, "", std::move(press));
        if (glyph) {
            ui.Plain(ui.Element(b.transform(), "Mark", {0.5f, 1.0f}, {0.0f, -22.0f}, {120.0f, 80.0f}), glyph,
                     Style(64.0f));
        } else {
            // A phone, drawn: a white body with a dark screen.
            GameObject& phone = ui.Element(b.transform(), "Mark", {0.5f, 1.0f}, {0.0f, -24.0f}, {48.0f, 80.0f});
            ui.Panel(phone, Color::White(), 10.0f).SetRaycastTarget(false);
            ui.Panel(ui.Fill(phone.transform(), "Screen", 5.0f), color, 6.0f).SetRaycastTarget(false);
        }
        ui.Text(ui.Element(b.transform(), "Caption", {0.5f, 0.0f}, {0.0f, 18.0f}, {180.0f, 34.0f}), caption,
                Style(22.0f));
    };
    choice("Viewer", -104.0f, kAccent, "◎◎", "mode_viewer", [&hub] { hub.LoadViewerScene(); });
    choice("Phone", 104.0f, kGreen, nullptr, "mode_phone", [&hub] { hub.LoadScene(); });

    GameObject& hint = ui.Element(card.transform(), "GemHint", {0.5f, 0.0f}, {0.0f, 28.0f}, {420.0f, 120.0f});
    ui.Panel(hint, kRow, 20.0f);
    GameObject& icon = ui.Element(hint.transform(), "Icon", {0.0f, 0.5f}, {16.0f, 0.0f}, {48.0f, 48.0f});
    ui.Panel(icon, kGold, 24.0f).SetRaycastTarget(false);
    ui.Plain(ui.Fill(icon.transform(), "Mark"), "◆", Style(26.0f, Color::FromHex(0x8A5A00)));
    ui.Text(ui.Element(hint.transform(), "Text", {0.0f, 0.5f}, {80.0f, 0.0f}, {320.0f, 96.0f}), "gem_hint",
            Style(19.0f, Color::White(), TextAlignH::Left, true));
    hub.GemHint = &hint;
}

void BuildSmallDialogs(Ui& ui, Transform& page, HomeController& hub) {
    {
        GameObject* dialog = nullptr;
        GameObject& card = ui.Dialog(page, "RateDialog", {448.0f, 360.0f}, &dialog);
        hub.RateDialog = dialog;
        ui.Plain(ui.Element(card.transform(), "Stars", {0.5f, 1.0f}, {0.0f, -24.0f}, {300.0f, 56.0f}), "★★★★★",
                 Style(44.0f, kGold));
        ui.Text(ui.Element(card.transform(), "Title", {0.5f, 1.0f}, {0.0f, -92.0f}, {400.0f, 40.0f}), "rate_title",
                Style(28.0f));
        ui.Text(ui.Element(card.transform(), "Text", {0.5f, 1.0f}, {0.0f, -140.0f}, {400.0f, 64.0f}), "rate_text",
                Style(20.0f, kMuted, TextAlignH::Center, true));
        ui.Button(card.transform(), "Later", {0.0f, 0.0f}, {24.0f, 26.0f}, {190.0f, 58.0f}, kRow, "later",
                  [dialog] { dialog->SetActive(false); });
        ui.Button(card.transform(), "RateNow", {1.0f, 0.0f}, {-24.0f, 26.0f}, {190.0f, 58.0f}, kAccent, "rate_us",
                  [&hub, dialog] {
                      hub.RateButton();
                      dialog->SetActive(false);
                  });
    }
    {
        GameObject* dialog = nullptr;
        GameObject& card = ui.Dialog(page, "ExitDialog", {428.0f, 250.0f}, &dialog);
        hub.ExitDialog = dialog;
        ui.Text(ui.Element(card.transform(), "Title", {0.5f, 1.0f}, {0.0f, -40.0f}, {380.0f, 60.0f}), "exit_title",
                Style(28.0f));
        ui.Button(card.transform(), "Stay", {0.0f, 0.0f}, {24.0f, 28.0f}, {180.0f, 58.0f}, kRow, "stay",
                  [dialog] { dialog->SetActive(false); });
        ui.Button(card.transform(), "Quit", {1.0f, 0.0f}, {-24.0f, 28.0f}, {180.0f, 58.0f}, kRed, "exit",
                  [&hub] { hub.QuiteGame(); });
    }
    {
        GameObject* dialog = nullptr;
        GameObject& card = ui.Dialog(page, "SupportDialog", {448.0f, 350.0f}, &dialog);
        hub.SupportDialog = dialog;
        GameObject& icon = ui.Element(card.transform(), "Icon", {0.5f, 1.0f}, {0.0f, -24.0f}, {72.0f, 72.0f});
        ui.Panel(icon, kRed, 36.0f).SetRaycastTarget(false);
        ui.Plain(ui.Fill(icon.transform(), "Mark"), "▶", Style(32.0f));
        ui.Text(ui.Element(card.transform(), "Title", {0.5f, 1.0f}, {0.0f, -108.0f}, {400.0f, 40.0f}), "support_title",
                Style(28.0f));
        ui.Text(ui.Element(card.transform(), "Text", {0.5f, 1.0f}, {0.0f, -154.0f}, {400.0f, 60.0f}), "watch_hint",
                Style(20.0f, kMuted, TextAlignH::Center, true));
        ui.Button(card.transform(), "NotNow", {0.0f, 0.0f}, {24.0f, 26.0f}, {190.0f, 58.0f}, kRow, "not_now",
                  [dialog] { dialog->SetActive(false); });
        ui.Button(card.transform(), "Watch", {1.0f, 0.0f}, {-24.0f, 26.0f}, {190.0f, 58.0f}, kAccent, "watch_video",
                  [&hub, dialog] {
                      dialog->SetActive(false);
                      hub.ShowAd();
                  },
                  18.0f);
    }
}

void BuildHome(engine::Runtime& rt) {
    rt.screen().SetOrientation(engine::Orientation::Portrait);
    GameObject& masterObject = rt.CreateObject("AllMaster");
    auto& master = masterObject.Add<core::AllMaster>();
    master.GS = &core::GameSettings::Default();
    master.SDK = 0;
    master.SkipLoadingScreen = false;
    core::SaveNotice::Build(masterObject);

    rt.CreateObject("AdManager").Add<AdManager>()._adUnitId = AdManager::kDefaultUnitId;

    GameObject& hubObject = rt.CreateObject("HomeController");
    HomeController& hub = hubObject.Add<HomeController>();

    Ui ui(rt);
    GameObject& canvasObject = rt.CreateObject("Canvas");
    canvasObject.Add<engine::Canvas>().referenceSize = {540.0f, 960.0f};
    Transform& canvas = canvasObject.transform();
    ui.Fill(canvas, "Background").Add<engine::Image>().SetColor(kBackground);

    BuildStartPage(rt, ui, canvas, hub);

    GameObject& page = ui.Fill(canvas, "HomePage");
    hub.HomePage = &page;
    BuildHeader(ui, page.transform(), hub);

    GameObject& panels = ui.Fill(page.transform(), "Panels");
    {
        auto* r = panels.Get<engine::UiRect>();
        r->SetSize({0.0f, -192.0f});  // between the header (96) and the bottom bar (96)
    }
    const char* names[] = {"Games", "Islands", "Store", "Settings"};
    for (const char* n : names) hub.NavigationPanels.push_back(&ui.Fill(panels.transform(), n));
    BuildGamesPanel(ui, *hub.NavigationPanels[0], hub);
    BuildIslandsPanel(ui, *hub.NavigationPanels[1], hub);
    BuildStorePanel(ui, *hub.NavigationPanels[2], hub);
    HomeSettings& settings = hub.NavigationPanels[3]->Add<HomeSettings>();
    BuildSettingsPanel(ui, *hub.NavigationPanels[3], hub, settings);
    for (std::size_t i = 1; i < hub.NavigationPanels.size(); ++i) hub.NavigationPanels[i]->SetActive(false);

    BuildBottomBar(ui, page.transform(), hub);
    BuildBonusDialog(ui, page.transform(), hub);
    BuildModeDialog(ui, page.transform(), hub);
    BuildSmallDialogs(ui, page.transform(), hub);
    page.SetActive(false);
}

}  // namespace

void RegisterHomeScenes() { engine::SceneRegistry::Add("Home", BuildHome); }

}  // namespace home
