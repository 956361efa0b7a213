/*
 * Plans and places the gems and mud pits of a race and animates what happens when the vehicle
 * meets them. The plan is a list of items: gem rows are drawn first and start the list afresh,
 * pits are appended, and placing then uses up one free spot for each item. A touched gem is
 * counted at once and then flies to the vehicle, while a pit slows the track and may throw out
 * gems already collected. Both flights run in Update as two stages, a rise and then a glide,
 * switched by flags that the trigger or a delayed call sets.
 */
#include "subgames/excavator/sidemodes/field/RaceItems.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "subgames/excavator/sidemodes/GameProcess.h"
#include "subgames/excavator/sidemodes/RaceConstants.h"
#include "subgames/excavator/sidemodes/field/RaceTemplates.h"
#include "subgames/excavator/sidemodes/field/RaceTrack.h"
#include "subgames/excavator/sidemodes/field/Vehicle.h"

namespace orvo::excavator {

namespace {

// Horizontal distance only, whichever marker is further left. With a marker missing it is 0, and
// the gems of a row then share one place.
float SpacingOf(const engine::Ref<engine::Transform>& a, const engine::Ref<engine::Transform>& b) {
  if (!a || !b) return 0;
  return std::abs(a->position().x - b->position().x);
}

void PlayOnPool(std::string_view name) {
  if (auto* audio = AudioSvc::Instance()) audio->PlayOverlapAudioAudio(std::string(name));
}

}  // namespace

void GemStoneControl::Start() {
  // Placing removes spots from this working copy, while gameItemTransArr keeps the full set.
  gameItemTransList = gameItemTransArr;
  gemDeltX = SpacingOf(gemTransPos1, gemTransPos2);
  r = engine::Random::MakeGenerator();
}

// A one-shot request: setting toInit draws a new gem plan on the next frame. It neither adds pits
// nor places anything.
void GemStoneControl::Update() {
  if (!toInit) return;
  toInit = false;
  GemStoneInit();
}

// The rows always add up to the total, because the last one is cut to what is left: a total of 7
// with drawn sizes 3, 3 and 2 gives 3, 3 and 1. nextSize must return at least 1, or the loop would
// not end. A total of 0 gives no rows.
std::vector<int> GemStoneControl::SplitIntoRows(int total, const std::function<int()>& nextSize) {
  std::vector<int> rows;
  for (int left = total; left > 0;) {
    const int row = std::min(nextSize(), left);
    rows.push_back(row);
    left -= row;
  }
  return rows;
}

void GemStoneControl::GemStoneInit() {
  GenTotal = Draw(kMinGems, kMaxGems);
  GenGroupList = SplitIntoRows(GenTotal, [this] { return Draw(1, kMaxRow); });
  GemGroup = static_cast<int>(GenGroupList.size());
  // Drops the pits of an earlier plan too, so SlurryInit has to run after this method.
  GameItemGroupList.clear();
  for (int row : GenGroupList) GameItemGroupList.push_back(GemStone(row));
}

void GemStoneControl::SlurryInit() {
  SlurryGroup = Draw(kMinPits, kMaxPits);
  // Pits go behind the gem rows, and spots are handed out in list order, so pits are the first to
  // be left out when spots run short.
  for (int i = 0; i < SlurryGroup; ++i) GameItemGroupList.push_back(Slurry());
  ShowGemStone();
}

void GemStoneControl::ShowGemStone() const {
  std::string line = "GenTotal = " + std::to_string(GenTotal) + ",GemGroup = " + std::to_string(GemGroup) +
                     " SlurryGroup=" + std::to_string(SlurryGroup);
  for (const GameItem& item : GameItemGroupList)
    line += item.gameItemType == GameItemType::GameItemTypeGem ? "-GemStone-" + std::to_string(item.num) + "-"
                                                               : std::string("-Slurry-1-");
  engine::Log::Info(line);
}

void GemStoneControl::InstantiateGameItem() {
  for (const GameItem& item : GameItemGroupList) {
    // Spots that went with their track are not free either.
    std::erase_if(gameItemTransList, [](const engine::Ref<engine::Transform>& spot) { return !spot; });
    if (gameItemTransList.empty()) return;  // the rest is not placed
    const auto index = static_cast<size_t>(Draw(0, static_cast<int>(gameItemTransList.size()) - 1));
    const engine::Vec3 spot = gameItemTransList[index]->position();
    // A used spot leaves the list, so no two items draw the same one. Its position is read
    // beforehand, as the entry is gone afterwards.
    gameItemTransList.erase(gameItemTransList.begin() + static_cast<std::ptrdiff_t>(index));
    Place(item, spot);
  }
}

void GemStoneControl::Place(const GameItem& item, engine::Vec3 spot) {
  auto* parent = cardParent.get();
  if (item.gameItemType == GameItemType::GameItemTypeSlurry) {
    std::string error;
    engine::SceneObject* pit =
        slurryTemplate ? engine::Instantiate(*slurryTemplate, parent ? parent->sceneObject() : nullptr, &error) : nullptr;
    if (pit == nullptr) {
      engine::Log::Warning("GemStoneControl: no mud pit to place " + error);
      return;
    }
    pit->transform().SetPosition({spot.x, spot.y, 0});
    pit->transform().SetRotation(engine::Quat(1, 0, 0, 0));
    return;
  }
  for (int k = 0; k < item.num; ++k) {
    // RowOffset gives the gem's place in the row as a number of gaps, and gemDeltX turns that into
    // a distance around the spot.
    const engine::Vec3 at{spot.x + RowOffset(k, item.num) * gemDeltX, spot.y, 0};
    // A gem that cannot be created is skipped and the row goes on; gameItem ends up as the last
    // one made.
    if (auto* gem = CreateRaceObject(item.templateName, parent, at, "item")) gameItem = gem;
  }
}

void GemSprite::Start() {
  // An animation already assigned is kept; the lookup only fills a gap.
  if (!ani) ani = sceneObject()->GetComponent<engine::anim::Animation>();
}

void GemSprite::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  engine::SceneObject* object = other != nullptr ? other->sceneObject() : nullptr;
  engine::Log::Info(TagOf(object));
  // The triggered flag makes a gem count once, even if the vehicle touches it again while it
  // flies.
  if (!HasTag(object, RaceTags::vehicle) || triggered) return;
  triggered = true;
  if (auto* process = GameProcess::Instance()) {
    process->EatGemStone(1);
    engine::Log::Info("gem picked up: " + std::to_string(process->gemstoneNumber) + " in this race");
  }
  vehicleTrans = &object->transform();
  // Fixed at the moment of contact, from the gem's own position; the second stage follows the
  // vehicle instead.
  positionUp = transform().position() + engine::Vec3(0, kRise, 0);
  toMoveUP = true;
  PlayOverlapAudioAudio(std::string(Constants::voice_eat_gemstone));
  // Hides the gem even if it never arrives, for example when the vehicle is gone and Update stops
  // early. A gem that reaches the vehicle sooner is hidden there.
  InvokeLater(kHideSeconds, [this] { sceneObject()->SetActive(false); });
}

void GemSprite::Update() {
  auto& own = transform();
  // When the rise ends, the second stage takes its first step in the same frame.
  if (toMoveUP && StepTowards(own, positionUp, speed * 2.5f, kReach)) {
    toMoveUP = false;
    toMoveToVehicle = true;
  }
  if (!toMoveToVehicle) return;
  auto* vehicle = vehicleTrans.get();
  if (vehicle == nullptr) return;
  // The target is worked out anew each frame because the vehicle keeps moving.
  if (StepTowards(own, vehicle->position() + engine::Vec3(0, kAboveVehicle, 0), speed * 2.8f, kReach)) {
    toMoveToVehicle = false;
    sceneObject()->SetActive(false);
  }
}

void GemSprite::PlayOverlapAudioAudio(const std::string& name) { PlayOnPool(name); }

void SlurryControl::Start() {
  r = engine::Random::MakeGenerator();
  gemDeltX = 1.2f * SpacingOf(gemTransPos1, gemTransPos2);
}

// Pointers to the three numbered sets of members, so the code can reach them by index and writes
// go to the members themselves. Index 0 is the first set.
std::array<SlurryControl::LostGem, 3> SlurryControl::LostGems() {
  return {{{&GemDrop1Trans1, &positionUp1, &toMoveUP1, &toMoveToVehicle1},
           {&GemDrop1Trans2, &positionUp2, &toMoveUP2, &toMoveToVehicle2},
           {&GemDrop1Trans3, &positionUp3, &toMoveUP3, &toMoveToVehicle3}}};
}

void SlurryControl::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  engine::SceneObject* object = other != nullptr ? other->sceneObject() : nullptr;
  engine::Log::Info(TagOf(object));
  if (!HasTag(object, RaceTags::vehicle)) return;
  if (auto* track = BgSceneControl::Instance()) track->setspeedRatio05();
  if (auto* audio = AudioSvc::Instance()) audio->PlayUIAudio(std::string(Constants::voice_digger_down));
  if (auto* vehicle = VehicleMoveControl::Instance()) cardParent = vehicle->cardParent;
  // A snapshot: the thrown gems rise and land relative to where the vehicle was on contact, not
  // where it has driven since.
  VehiclePosition = object->transform().position();
  vehicleTrans = &object->transform();
  const engine::Vec3 v = VehiclePosition;
  // Each later gem rises 30 further out and up: for a vehicle at (400, 100) the peaks are (250,
  // 250), (220, 280) and (190, 310).
  positionUp1 = {v.x - 150, v.y + 150, v.z};
  positionUp2 = {v.x - 180, v.y + 180, v.z};
  positionUp3 = {v.x - 210, v.y + 210, v.z};
  // Both ends of the distribution are included, so half of the contacts lose nothing and the
  // others draw one to three gems.
  if (std::uniform_int_distribution<int>(0, 1)(r) == 0) return;  // lucky: nothing lost
  const int lost = std::uniform_int_distribution<int>(1, 3)(r);
  auto* process = GameProcess::Instance();
  int dropped = 0;
  for (int i = 1; i <= lost; ++i) {
    // Never below no gems.
    if (process == nullptr || process->gemstoneNumber <= 0) break;
    process->DropGemStone(1);
    ++dropped;
    // The count falls at once, but the gems appear later and in reverse: the first after 0.3
    // seconds, the second after 0.2, the third after 0.1.
    InvokeLater(0.4f - 0.1f * static_cast<float>(i), [this, i] { DropGem(i - 1); });
  }
  if (process != nullptr)
    engine::Log::Info("mud pit: " + std::to_string(dropped) + " gems lost, " + std::to_string(process->gemstoneNumber) +
                      " left");
}

void SlurryControl::DropGem(int index) {
  const engine::Vec3 v = VehiclePosition;
  auto* gem = CreateRaceObject(Constants::GemDrop, cardParent.get(), {v.x - kDropStart, v.y + kDropStart, 0}, "item");
  if (gem == nullptr) return;
  // The set may still hold a gem from an earlier contact. The new one takes its place and both
  // flags are set, so its flight starts with the rise.
  const LostGem lost = LostGems()[static_cast<size_t>(index)];
  *lost.gem = &gem->transform();
  *lost.rising = true;
  *lost.flying = false;
  PlayOnPool(Constants::voice_Gemstone_out);
}

void SlurryControl::Update() {
  const auto gems = LostGems();
  for (size_t i = 0; i < gems.size(); ++i) {
    auto* gem = gems[i].gem->get();
    if (gem == nullptr) continue;
    if (*gems[i].rising && StepTowards(*gem, *gems[i].rise, speed * 2.5f, kReach)) {
      *gems[i].rising = false;
      *gems[i].flying = true;
    }
    if (!*gems[i].flying) continue;
    // Landing places are 2, 3 and 4 gaps behind the contact point. With markers 100 apart,
    // gemDeltX is 120 and the gems land 240, 360 and 480 to the left.
    const float m = static_cast<float>(i + 2);
    const engine::Vec3 v = VehiclePosition;
    // It stays where it lands.
    if (StepTowards(*gem, {v.x - m * gemDeltX, v.y, v.z}, speed * 2.8f, kReach)) *gems[i].flying = false;
  }
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::GemStoneControl, "GemStoneControl") {
  using M = orvo::excavator::GemStoneControl;
  t.Base<engine::Behaviour>();
  t.Field("GenTotal", &M::GenTotal);
  t.Field("GemGroup", &M::GemGroup);
  t.Field("SlurryGroup", &M::SlurryGroup);
  t.Field("gameItemTransArr", &M::gameItemTransArr);
  t.Field("gemTransPos1", &M::gemTransPos1);
  t.Field("gemTransPos2", &M::gemTransPos2);
  // Start overwrites this with the marker spacing, so a value set earlier does not last.
  t.Field("gemDeltX", &M::gemDeltX);
  t.Field("slurryTemplate", &M::slurryTemplate);
  t.Field("cardParent", &M::cardParent);
  t.Field("toInit", &M::toInit);
}

ENGINE_REGISTER_TYPE(orvo::excavator::GemSprite, "GemSprite") {
  using M = orvo::excavator::GemSprite;
  t.Base<engine::Behaviour>();
  t.Field("speed", &M::speed);
  t.Field("ani", &M::ani);
}

ENGINE_REGISTER_TYPE(orvo::excavator::SlurryControl, "SlurryControl") {
  using M = orvo::excavator::SlurryControl;
  t.Base<engine::Behaviour>();
  t.Field("speed", &M::speed);
  t.Field("gemTransPos1", &M::gemTransPos1);
  t.Field("gemTransPos2", &M::gemTransPos2);
}
