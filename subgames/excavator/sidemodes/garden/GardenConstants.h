#pragma once
// The garden's clip names; each loads from "ResAudio/" + name.
#include <string_view>

namespace orvo::excavator::GardenConstants {

inline constexpr std::string_view BG = "美化家园_bgm";
inline constexpr std::string_view StartMusic = "01、点击左下角按钮和一级菜单按钮音效_sound";
inline constexpr std::string_view deleteSound = "02、删除物品_sound";
inline constexpr std::string_view clickSecMenu = "03、点击二级菜单中具体物品，触发一个轻微放大效果_sound";
inline constexpr std::string_view start_garden = "start_garden";
inline constexpr std::string_view garden_huanying = "欧沃小镇进场旁白_voice";

}  // namespace orvo::excavator::GardenConstants
