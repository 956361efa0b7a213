/*
 * Compile-time names that the racer's code hands to the audio and template loaders. The views
 * point at string literals, so they stay valid for the whole run and can be passed around freely.
 * The text is the lookup key and has to match the asset's name exactly, including spaces and
 * full-width punctuation, while the C++ identifier can differ from it.
 */
#pragma once
// The racer's sound and template names: sounds load from "ResAudio/" + name, templates from
// "ResTemplateUI/" + name.
#include <string_view>

namespace orvo::excavator::Constants {

inline constexpr std::string_view UIloginBtn = "uiLoginBtn";
inline constexpr std::string_view UIClickBtn = "uiClickBtn";
// The spaces between the digits are part of the key.
inline constexpr std::string_view BGMGameReadyToStart = "voice_3 2 1 比赛开始";
inline constexpr std::string_view BGMgame = "bgm_比赛开始后bgm";
inline constexpr std::string_view BGMWin = "voice_比赛结束撞线后的胜利音效";
inline constexpr std::string_view Sound_correct1 = "sound_通过正确卡片_很不错哦！";
inline constexpr std::string_view Sound_correct2 = "sound_通过正确卡片_你真棒！";
inline constexpr std::string_view Sound_correct3 = "sound_通过正确卡片_你真厉害！";
inline constexpr std::string_view Sound_correct4 = "sound_通过正确卡片_选对啦！";
inline constexpr std::string_view Sound_near_correct1 = "sound_通过错误卡片_差一点就对啦！";
inline constexpr std::string_view Sound_near_correct2 = "sound_通过错误卡片_还要继续加油哦！";
inline constexpr std::string_view Sound_near_correct3 = "sound_通过错误卡片_没关系，下次要选对哦！";
inline constexpr std::string_view Sound_near_correct4 = "sound_通过错误卡片_再想一想哦！";
inline constexpr std::string_view pass_correct_card = "voice_通过正确卡片音效";
inline constexpr std::string_view pass_wrong_card = "voice_通过错误卡片音效";
inline constexpr std::string_view vehicle_change_lane = "sound_改变车道音效";
inline constexpr std::string_view voice_digger_running = "voice_车辆匀速行驶音效";
inline constexpr std::string_view voice_eat_gemstone = "voice_吃宝石音效（每吃一个，播放一次）";
inline constexpr std::string_view voice_digger_down = "voice_车掉坑里音效";
inline constexpr std::string_view voice_Gemstone_out = "voice_车掉坑里，宝石掉出来音效（每掉一个，播放一次）";
// RewardControl plays this on the overlap pool, both while the count climbs and once for each gem
// moved into the totals.
inline constexpr std::string_view voice_gemtone_count = "voice_结算时，宝石归入总数音效（每归一个，播放一次）";
// RewardControl plays this through PlayUIAudio as each earned star appears.
inline constexpr std::string_view voice_star_count = "voice_结算时，星星归入总数音效（每归一个，播放一次）";
// Identifier and value differ here, and only the value reaches a lookup.
inline constexpr std::string_view Read1srtWord = "ToReadFirstWord";
inline constexpr std::string_view ToReadSecWord = "ToReadSecWord";
inline constexpr std::string_view ToReadThirdWord = "ToReadThirdWord";
inline constexpr std::string_view GemStone = "GemSprite";
inline constexpr std::string_view GemDrop = "GemDrop";

}  // namespace orvo::excavator::Constants
