#pragma once
// Every key the app keeps in the preference store, with its encoding. The odd-looking keys are
// the real ones: stored data of players depends on them, so they never change.
namespace core {

inline constexpr const char* GEMS = "G_2_GMS";             // int: balance + 420; 0 = never set
inline constexpr const char* OPEN = "First_Open";          // int: 420 once the hub first ran
inline constexpr const char* FIRST_OPEN = "wesdfrD$43";    // string: hub day stamp of the first open
inline constexpr const char* RATE_STATE = "kjasbvd8";      // int: 420 once rated; day stamp + this: prompted that day
inline constexpr const char* TODAYS_FIRST = "todays_first";  // day stamp + this: 420 once the hub ran that day
inline constexpr const char* DALILY = "HAouijudbd";        // day stamp + this: 1 when the daily bonus was claimed
inline constexpr const char* EXTRA = "HAi67fghjudbd";      // day stamp + this: 1 when the extra bonus was claimed
inline constexpr const char* LANGUAGE = "language_index";  // int: language number 0..6
inline constexpr const char* SOUND_SETTINGS = "sound_settings";  // int: 0 sound on, 1 off
inline constexpr const char* VrModeState = "VR_MODE";      // int: 0 two-eye view, non-zero single view
inline constexpr const char* VrCamState = "VR_CAM";        // float: eye inset, 0 .. 0.15
inline constexpr const char* CHEST_SUFFIX = "_chest";      // locale short date + this: 420 when opened

// Games' records.
inline constexpr const char* G1_MAX_KILL = "G_2_Max_Kill";
inline constexpr const char* G2_LEVEL = "Wobrel_Level";
inline constexpr const char* G3_HIGH_SCORE = "G3_High_Score";
inline constexpr const char* G6_HIGH_SCORE = "G6_High_Score";
inline constexpr const char* G7_HIGH_SCORE = "G7_High_Score";
inline constexpr const char* G8_HIGH_SCORE = "G_8_High_Score";
inline constexpr const char* G10_HIGH_SCORE = "G_10_High_Score";

// The gem balance is stored (and kept in memory) as balance + this.
inline constexpr int kGemOffset = 420;
// "Yes" in several records.
inline constexpr int kSetFlag = 420;
// The hub day stamp's pattern.
inline constexpr const char* kDayStampPattern = "yyyy/MM/dd";

}  // namespace core
