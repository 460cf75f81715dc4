#pragma once
// Every key the app keeps in the preference store, with its encoding. The odd-looking keys are
// the real ones: stored data of players depends on them, so they never change.
#include <cstdint>
#include <limits>

#include "engine/prefs/KeyRule.h"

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

// What the engine and services keep there for the collection.
inline constexpr const char* VIEWER_PROFILE = "viewer_profile";             // string: profile name
inline constexpr const char* VIEWER_EYE_SEPARATION = "viewer_eye_separation";  // float: metres
inline constexpr const char* AD_LOAD_FAILS = "debug_ad_load_fails";         // int: 1 = ads fail to load

// The stored balance (balance + kGemOffset) never leaves this range; 0 is "never set".
inline constexpr int32_t kGemsStoredMin = 0;
inline constexpr int32_t kGemsStoredMax = std::numeric_limits<int32_t>::max();

// What each key may hold. A loaded value of another type or out of range is reported and reads
// as absent, so the code below sees what a new player would. The language has no range here:
// a number outside the seven languages gives empty texts, as it always has.
inline constexpr engine::prefs::KeyRule kKeyTable[] = {
    {GEMS, false, engine::prefs::KeyType::Int, kGemsStoredMin, kGemsStoredMax},
    {OPEN, false, engine::prefs::KeyType::Int, 0, kSetFlag},
    {FIRST_OPEN, false, engine::prefs::KeyType::String},
    {RATE_STATE, true, engine::prefs::KeyType::Int, 0, kSetFlag},  // the key alone, and day-stamped
    {TODAYS_FIRST, true, engine::prefs::KeyType::Int, 0, kSetFlag},
    {DALILY, true, engine::prefs::KeyType::Int, 0, 1},
    {EXTRA, true, engine::prefs::KeyType::Int, 0, 1},
    {LANGUAGE, false, engine::prefs::KeyType::Int},
    {SOUND_SETTINGS, false, engine::prefs::KeyType::Int, 0, 1},
    {VrModeState, false, engine::prefs::KeyType::Int, 0, 1},
    {VrCamState, false, engine::prefs::KeyType::Float, 0.0, 0.16},  // the inset step never passes 0.16
    {CHEST_SUFFIX, true, engine::prefs::KeyType::Int, 0, kSetFlag},
    {G1_MAX_KILL, false, engine::prefs::KeyType::Int, 0, std::numeric_limits<int32_t>::max()},
    {G2_LEVEL, false, engine::prefs::KeyType::Int, 0, 10000},  // a level's path grows with its number
    {G3_HIGH_SCORE, false, engine::prefs::KeyType::Int, 0, std::numeric_limits<int32_t>::max()},
    {G6_HIGH_SCORE, false, engine::prefs::KeyType::Int, 0, std::numeric_limits<int32_t>::max()},
    {G7_HIGH_SCORE, false, engine::prefs::KeyType::Int, 0, std::numeric_limits<int32_t>::max()},
    {G8_HIGH_SCORE, false, engine::prefs::KeyType::Int, 0, std::numeric_limits<int32_t>::max()},
    {G10_HIGH_SCORE, false, engine::prefs::KeyType::Int, 0, std::numeric_limits<int32_t>::max()},
    {VIEWER_PROFILE, false, engine::prefs::KeyType::String},
    {VIEWER_EYE_SEPARATION, false, engine::prefs::KeyType::Float, 0.0, 1.0},
    {AD_LOAD_FAILS, false, engine::prefs::KeyType::Int},
};

}  // namespace core
