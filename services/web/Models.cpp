#include "services/web/Models.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"

namespace orvo::services::Models {

namespace {

// Reads a field when it is present and of a fitting kind; otherwise the default stays.
template <class T>
void Read(const nlohmann::json& j, const char* name, T& out) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;
  try {
    out = it->template get<T>();
  } catch (const nlohmann::json::exception&) {
    engine::Log::Warning(std::string("web record field ") + name + " has the wrong kind");
  }
}

void Read(const nlohmann::json& j, const char* name, std::optional<std::string>& out) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;
  if (it->is_string()) out = it->get<std::string>();
  else engine::Log::Warning(std::string("web record field ") + name + " has the wrong kind");
}

}  // namespace

std::optional<std::vector<int>> ParseIntList(const std::optional<std::string>& text) {
  if (!text || text->size() < 2) return std::nullopt;
  const std::string inner = text->substr(1, text->size() - 2);
  if (inner.empty()) return std::nullopt;
  std::vector<int> out;
  size_t from = 0;
  while (from <= inner.size()) {
    size_t comma = inner.find(',', from);
    if (comma == std::string::npos) comma = inner.size();
    std::string piece = inner.substr(from, comma - from);
    piece.erase(0, piece.find_first_not_of(' '));
    piece.erase(piece.find_last_not_of(' ') + 1);
    int value = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (ec == std::errc() && end == piece.data() + piece.size() && !piece.empty()) out.push_back(value);
    else engine::Log::Warning("a list piece is not an integer: \"" + piece + "\"");
    from = comma + 1;
  }
  return out;
}

std::optional<long long> LottoData::GetOpenDate() const {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char sep = 0;
  if (std::sscanf(updated_at.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &y, &mo, &d, &sep, &h, &mi, &s) != 7 ||
      (sep != 'T' && sep != ' '))
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  return static_cast<long long>(timegm(&tm));
}

std::optional<std::vector<int>> LottoData::GetAchivementIDs() const { return ParseIntList(achivement); }
std::optional<std::vector<int>> LottoData::GetRewardedLevels() const { return ParseIntList(levelReward); }
std::vector<int> Reward::GetRewardedLevels() const { return ParseIntList(levelsReward).value_or(std::vector<int>{}); }

void to_json(nlohmann::ordered_json& j, const Data& d) {
  j = nlohmann::ordered_json::object();
  j["success"] = d.success;
  j["data"] = d.data;
}

void from_json(const nlohmann::json& j, Data& d) {
  Read(j, "success", d.success);
  Read(j, "data", d.data);
}

void from_json(const nlohmann::json& j, IPInfo& r) {
  Read(j, "ip", r.ip);
  Read(j, "city", r.city);
  Read(j, "region", r.region);
  Read(j, "country", r.country);
  Read(j, "country_code", r.country_code);
  Read(j, "countryCode", r.countryCode);
  Read(j, "country_name", r.country_name);
  Read(j, "in_eu", r.in_eu);
  Read(j, "postal", r.postal);
  Read(j, "longitude", r.longitude);
  Read(j, "latitude", r.latitude);
  Read(j, "timezone", r.timezone);
  Read(j, "currency", r.currency);
  Read(j, "languages", r.languages);
  Read(j, "org", r.org);
}

void from_json(const nlohmann::json& j, AchivementItemModel& r) {
  Read(j, "id", r.id);
  Read(j, "name", r.name);
  Read(j, "progress", r.progress);
  Read(j, "status", r.status);
  Read(j, "friendCount", r.friendCount);
}

void from_json(const nlohmann::json& j, Achivements& r) { Read(j, "Items", r.Items); }

void from_json(const nlohmann::json& j, Award& r) {
  Read(j, "cash", r.cash);
  Read(j, "token", r.token);
  Read(j, "energy", r.energy);
}

void from_json(const nlohmann::json& j, CheckIn& r) {
  Read(j, "available", r.available);
  std::string* days[] = {&r.day0, &r.day1, &r.day2, &r.day3, &r.day4, &r.day5, &r.day6};
  for (int i = 0; i < 7; ++i) Read(j, ("day" + std::to_string(i)).c_str(), *days[i]);
}

void from_json(const nlohmann::json& j, FetchLevelReward& r) { Read(j, "level", r.level); }
void from_json(const nlohmann::json& j, FetchAchivementReward& r) { Read(j, "achivementId", r.achivementId); }

void from_json(const nlohmann::json& j, FetchCommonRewardResponse& r) {
  Read(j, "success", r.success);
  Read(j, "lotto_count", r.lotto_count);
}

void from_json(const nlohmann::json& j, FetchAchivementRewardResponse& r) {
  Read(j, "succuss", r.succuss);
  Read(j, "progress", r.progress);
}

#define ORVO_IMPRESSION_FIELDS(X)                                                                             \
  X(adunit_id) X(adunit_name) X(adunit_format) X(id) X(currency) X(publisher_revenue) X(network_name)         \
      X(network_placement_id) X(adgroup_id) X(adgroup_name) X(adgroup_type) X(adgroup_priority) X(country)   \
          X(precision)

void from_json(const nlohmann::json& j, ImpressionObject& r) {
#define ORVO_READ(f) Read(j, #f, r.f);
  ORVO_IMPRESSION_FIELDS(ORVO_READ)
#undef ORVO_READ
}

void to_json(nlohmann::ordered_json& j, const ImpressionObject& r) {
  j = nlohmann::ordered_json::object();
#define ORVO_WRITE(f) j[#f] = r.f;
  ORVO_IMPRESSION_FIELDS(ORVO_WRITE)
#undef ORVO_WRITE
}

void from_json(const nlohmann::json& j, InviteRecord& r) {
  Read(j, "id", r.id);
  Read(j, "user_id", r.user_id);
  Read(j, "friend_id", r.friend_id);
  Read(j, "friend_username", r.friend_username);
  Read(j, "friend_avatar_url", r.friend_avatar_url);
  Read(j, "reward", r.reward);
  Read(j, "reward_token", r.reward_token);
  Read(j, "claimed_time", r.claimed_time);
}

void from_json(const nlohmann::json& j, LinkApp& r) {
  Read(j, "id", r.id);
  Read(j, "app_name", r.app_name);
  Read(j, "app_id", r.app_id);
  Read(j, "app_package_name", r.app_package_name);
  Read(j, "app_icon", r.app_icon);
  Read(j, "app_description", r.app_description);
}

void from_json(const nlohmann::json& j, LottoData& r) {
  Read(j, "id", r.id);
  Read(j, "user_id", r.user_id);
  Read(j, "available_count", r.available_count);
  Read(j, "progress", r.progress);
  Read(j, "achivement", r.achivement);
  Read(j, "adsReward", r.adsReward);
  Read(j, "adsRewardDate", r.adsRewardDate);
  Read(j, "checkinDay", r.checkinDay);
  Read(j, "checkinDate", r.checkinDate);
  Read(j, "levelReward", r.levelReward);
  Read(j, "created_at", r.created_at);
  Read(j, "updated_at", r.updated_at);
}

void from_json(const nlohmann::json& j, OpenLottoResponse& r) {
  Read(j, "cash", r.cash);
  Read(j, "puzzle", r.puzzle);
  Read(j, "coins", r.coins);
  Read(j, "success", r.success);
  Read(j, "message", r.message);
}

void from_json(const nlohmann::json& j, Reward& r) {
  Read(j, "adsReward", r.adsReward);
  Read(j, "canAdsReward", r.canAdsReward);
  Read(j, "checkinDay", r.checkinDay);
  Read(j, "canCheckin", r.canCheckin);
  Read(j, "levelsReward", r.levelsReward);
}

void from_json(const nlohmann::json& j, RewardObj& r) {
  Read(j, "level", r.level);
  Read(j, "cash", r.cash);
  Read(j, "token", r.token);
  Read(j, "reward_id", r.reward_id);
}

void to_json(nlohmann::ordered_json& j, const FetchLevelReward& r) { j = {{"level", r.level}}; }
void to_json(nlohmann::ordered_json& j, const FetchAchivementReward& r) { j = {{"achivementId", r.achivementId}}; }

}  // namespace orvo::services::Models

namespace orvo::services {

const Models::IPInfo* IpInfoGroup::GetValidIp() const {
  if (IPInfo_1) return &*IPInfo_1;
  if (IPInfo_2) return &*IPInfo_2;
  return nullptr;
}

bool IpInfoGroup::IsIPAvailable() const {
  static const char* const kCities[] = {"Cupertino", "San José", "San Jose", "Reno", "Austin"};
  static const char* const kCompanies[] = {"apple", "facebook", "google"};
  auto reviewerCity = [](const Models::IPInfo& info) {
    return std::any_of(std::begin(kCities), std::end(kCities), [&](const char* c) { return info.city == c; });
  };
  auto reviewerCompany = [](const Models::IPInfo& info) {
    std::string org = info.org;
    std::transform(org.begin(), org.end(), org.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::any_of(std::begin(kCompanies), std::end(kCompanies),
                       [&](const char* c) { return org.find(c) != std::string::npos; });
  };
  for (const auto* info : {IPInfo_1 ? &*IPInfo_1 : nullptr, IPInfo_2 ? &*IPInfo_2 : nullptr}) {
    if (info && (reviewerCity(*info) || reviewerCompany(*info))) return false;
  }
  if (IPInfo_1 && IPInfo_1->country == "SG") return false;
  if (IPInfo_2 && IPInfo_2->countryCode == "SG") return false;
  return true;
}

bool DailyTask::needRedot() const {
  for (int done : {scratch_done, lotto_done, reward_done, video_done, share_done})
    if (done == 1) return true;
  return false;
}

void from_json(const nlohmann::json& j, DailyTask& r) {
  auto read = [&](const char* name, int& out) {
    auto it = j.find(name);
    if (it != j.end() && it->is_number_integer()) out = it->get<int>();
  };
  if (auto it = j.find("task_date"); it != j.end() && it->is_string()) r.task_date = it->get<std::string>();
  read("scratch", r.scratch);
  read("scratch_threshold", r.scratch_threshold);
  read("scratch_done", r.scratch_done);
  read("lotto", r.lotto);
  read("lotto_threshold", r.lotto_threshold);
  read("lotto_done", r.lotto_done);
  read("reward", r.reward);
  read("reward_threshold", r.reward_threshold);
  read("reward_done", r.reward_done);
  read("video", r.video);
  read("video_threshold", r.video_threshold);
  read("video_done", r.video_done);
  read("share", r.share);
  read("share_threshold", r.share_threshold);
  read("share_done", r.share_done);
  read("checkin", r.checkin);
  read("checkin_threshold", r.checkin_threshold);
  read("checkin_done", r.checkin_done);
  read("extra_bonus", r.extra_bonus);
  read("extra_done", r.extra_done);
}

}  // namespace orvo::services
