#pragma once
// The record types of the web API. Each reads from a JSON object by its field names (missing fields keep
// their defaults) and writes its fields in the order listed.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvo::services::Models {

// The envelope around every enciphered request and reply.
struct Data {
  bool success = false;
  std::string data;  // Base64 of the AES cipher text of the payload
};

struct IPInfo {
  std::string ip, city, region, country, country_code, countryCode, country_name;
  bool in_eu = false;
  std::string postal;
  float longitude = 0, latitude = 0;
  std::string timezone, currency, languages, org;
};

struct AchivementItemModel {
  int id = 0;
  std::string name;
  int progress = 0;
  std::string status;
  int friendCount = 0;
};

struct Achivements {
  std::vector<AchivementItemModel> Items;
};

struct Award {
  int cash = 0, token = 0, energy = 0;
};

struct CheckIn {
  bool available = false;
  std::string day0, day1, day2, day3, day4, day5, day6;
};

struct FetchLevelReward {
  int level = 0;
};

struct FetchAchivementReward {
  int achivementId = 0;
};

struct FetchCommonRewardResponse {
  bool success = false;
  int lotto_count = 0;
};

struct FetchAchivementRewardResponse {
  bool succuss = false;
  float progress = 0;
};

struct ImpressionObject {
  std::string adunit_id, adunit_name, adunit_format, id, currency, publisher_revenue, network_name,
      network_placement_id, adgroup_id, adgroup_name, adgroup_type, adgroup_priority, country, precision;
};

struct InviteRecord {
  int id = 0, user_id = 0, friend_id = 0;
  std::string friend_username, friend_avatar_url;
  float reward = 0;
  int reward_token = 0;
  std::string claimed_time;
};

struct LinkApp {
  int id = 0;
  std::string app_name, app_id, app_package_name, app_icon, app_description;
};

struct LottoData {
  int id = 0, user_id = 0, available_count = 0;
  float progress = 0;
  std::optional<std::string> achivement;
  int adsReward = 0;
  std::string adsRewardDate;
  int checkinDay = 0;
  std::string checkinDate;
  std::optional<std::string> levelReward;
  std::string created_at, updated_at;

  // `updated_at` read as a UTC date and time, as seconds since 1970 (local display is the caller's);
  // none when it is not a date and time.
  std::optional<long long> GetOpenDate() const;
  void Clone(const LottoData& other) { *this = other; }
  // The "[1,2,3]" lists; none when absent, shorter than two characters or empty between the brackets.
  std::optional<std::vector<int>> GetAchivementIDs() const;
  std::optional<std::vector<int>> GetRewardedLevels() const;
};

struct OpenLottoResponse {
  float cash = 0;
  int puzzle = 0, coins = 0;
  bool success = false;
  std::string message;
  float RealPuzzle() const { return static_cast<float>(puzzle) / 10.0f; }
};

struct Reward {
  int adsReward = 0;
  bool canAdsReward = false;
  int checkinDay = 0;
  bool canCheckin = false;
  std::optional<std::string> levelsReward;
  // As LottoData's lists, but an empty list where those give none.
  std::vector<int> GetRewardedLevels() const;
};

struct RewardObj {
  int level = 0, cash = 0, token = 0, reward_id = 0;
};

// "[1, 2,3]" -> {1, 2, 3}; none for an absent text, one shorter than two characters or nothing between the
// brackets. A piece that is not a decimal integer is logged and skipped.
std::optional<std::vector<int>> ParseIntList(const std::optional<std::string>& text);

void to_json(nlohmann::ordered_json& j, const Data& d);
void from_json(const nlohmann::json& j, Data& d);
void from_json(const nlohmann::json& j, IPInfo& r);
void from_json(const nlohmann::json& j, AchivementItemModel& r);
void from_json(const nlohmann::json& j, Achivements& r);
void from_json(const nlohmann::json& j, Award& r);
void from_json(const nlohmann::json& j, CheckIn& r);
void from_json(const nlohmann::json& j, FetchLevelReward& r);
void from_json(const nlohmann::json& j, FetchAchivementReward& r);
void from_json(const nlohmann::json& j, FetchCommonRewardResponse& r);
void from_json(const nlohmann::json& j, FetchAchivementRewardResponse& r);
void from_json(const nlohmann::json& j, ImpressionObject& r);
void from_json(const nlohmann::json& j, InviteRecord& r);
void from_json(const nlohmann::json& j, LinkApp& r);
void from_json(const nlohmann::json& j, LottoData& r);
void from_json(const nlohmann::json& j, OpenLottoResponse& r);
void from_json(const nlohmann::json& j, Reward& r);
void from_json(const nlohmann::json& j, RewardObj& r);
void to_json(nlohmann::ordered_json& j, const FetchLevelReward& r);
void to_json(nlohmann::ordered_json& j, const FetchAchivementReward& r);
void to_json(nlohmann::ordered_json& j, const ImpressionObject& r);

}  // namespace orvo::services::Models

namespace orvo::services {

// The time-out of the text and envelope requests.
struct NetworkSetting {
  static constexpr int NetConnectTimeout = 30;
  // Downloads and uploads get a time-out too, so that no request can hang for ever.
  static constexpr int NetTransferTimeout = 300;
};

// Where the player is, as two lookup services told it.
class IpInfoGroup {
 public:
  IpInfoGroup() : IPInfo_1(Models::IPInfo{}) {}
  std::optional<Models::IPInfo> IPInfo_1;
  std::optional<Models::IPInfo> IPInfo_2;

  bool HaveValidIp() const { return IPInfo_1 || IPInfo_2; }
  // The first record present; none when neither is.
  const Models::IPInfo* GetValidIp() const;
  // False for the addresses of app reviewers (their cities, countries and companies).
  bool IsIPAvailable() const;
};

struct DailyTask {
  std::string task_date;
  int scratch = 0, scratch_threshold = 0, scratch_done = 0;
  int lotto = 0, lotto_threshold = 0, lotto_done = 0;
  int reward = 0, reward_threshold = 0, reward_done = 0;
  int video = 0, video_threshold = 0, video_done = 0;
  int share = 0, share_threshold = 0, share_done = 0;
  int checkin = 0, checkin_threshold = 0, checkin_done = 0;
  int extra_bonus = 0, extra_done = 0;

  // A finished task waits to be collected.
  bool needRedot() const;
};

void from_json(const nlohmann::json& j, DailyTask& r);

}  // namespace orvo::services
