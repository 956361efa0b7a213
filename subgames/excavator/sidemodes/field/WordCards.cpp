/*
 * Draws three word groups, lays their signs and cards along the track, and judges the first card
 * hit in each. WordsInit must run before the layout, which reads the words it chose. All three
 * groups are created at once; the later show flags only open judging for their group. CardCollider
 * bobs a card up and down and, on contact with the vehicle, passes the card's tag to
 * CheckGroupCards. The outcome feeds the star count, the sounds and the road speed.
 */
#include "subgames/excavator/sidemodes/field/WordCards.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "subgames/excavator/sidemodes/RaceConstants.h"
#include "subgames/excavator/sidemodes/RaceServices.h"
#include "subgames/excavator/sidemodes/field/RaceItems.h"
#include "subgames/excavator/sidemodes/field/RaceTemplates.h"
#include "subgames/excavator/sidemodes/field/RaceTrack.h"

namespace orvo::excavator {

// A word's first string does three jobs: it is the text on the sign, the name of the card's
// template, and the value the card's tag is compared with. A new word therefore needs a template
// of that name carrying the same tag, and the array size must grow with it.
const std::array<Card, 30>& WordTable() {
  static const std::array<Card, 30> table{{
      {"driver", "voice_01_driver"}, {"digger", "voice_02_digger"}, {"coat", "voice_03_coat"},
      {"house", "voice_04_house"},   {"dog", "voice_05_dog"},       {"cat", "voice_06_cat"},
      {"family", "voice_07_family"}, {"shoes", "voice_08_shoes"},   {"car", "voice_09_car"},
      {"window", "voice_10_window"}, {"tree", "voice_11_tree"},     {"wall", "voice_12_wall"},
      {"moon", "voice_13_moon"},     {"grass", "voice_14_grass"},   {"door", "voice_15_door"},
      {"boy", "voice_16_boy"},       {"girl", "voice_17_girl"},     {"father", "voice_18_father"},
      {"mother", "voice_19_mother"}, {"mud", "voice_20_mud"},       {"truck", "voice_21_truck"},
      {"bird", "voice_22_bird"},     {"wash", "voice_23_wash"},     {"cloud", "voice_24_cloud"},
      {"hole", "voice_25_hole"},     {"night", "voice_26_night"},   {"ball", "voice_27_ball"},
      {"roof", "voice_28_roof"},     {"red", "voice_29_red"},       {"blue", "voice_30_blue"},
  }};
  return table;
}

void CardsControl::Start() { r = engine::Random::MakeGenerator(); }

void CardsControl::Update() {
  // Handled before the show flag, so setting both in the same frame still draws the words before
  // any card is created.
  if (toInit) {
    toInit = false;
    WordsInit();
  }
  if (toShowFirtGroup) {
    InstantiateAllCard();
    if (auto* items = GemStoneControl::Instance()) {
      items->GemStoneInit();
      items->SlurryInit();
      items->InstantiateGameItem();
    }
    toShowFirtGroup = false;
    toCheckFirtGroup = true;
  }
  // Nothing is created here, since the first group's branch has already laid out the cards of all
  // groups.
  if (toShowSecondGroup) {
    toShowSecondGroup = false;
    toCheckSecondGroup = true;
  }
  if (toShowThirdGroup) {
    toShowThirdGroup = false;
    toCheckwThirdGroup = true;
  }
}

// The entries point at this object's own members, so writing through them changes the fields
// themselves. Rebuilding the array on each call is cheap, but it must not outlive the object.
std::array<CardsControl::Group, 3> CardsControl::Groups() {
  return {{{&firtShowCard, {&firtSelectCard1, &firtSelectCard2, &firtSelectCard3}, &firtGroupChecked},
           {&secondShowCard, {&secondSelectCard1, &secondSelectCard2, &secondSelectCard3}, &secondGroupChecked},
           {&thirdShowCard, {&thirdSelectCard1, &thirdSelectCard2, &thirdSelectCard3}, &thirdGroupChecked}}};
}

// Returns an index that is not in taken, whose entries must be distinct valid indices and fewer
// than the words. The draw covers only the count of free words and is then shifted past the taken
// ones. With 4 and 9 taken, a draw of 3 stays 3, while 8 becomes 9 and then 10.
int CardsControl::DrawOther(std::initializer_list<int> taken) {
  // Drawn among the words left, so the draw always ends.
  int pick = DrawIndex(static_cast<int>(wordsList.size() - taken.size()));
  std::vector<int> sorted(taken);
  // Ascending order is essential: testing 9 before 4 would turn a draw of 8 into 9, which is
  // taken.
  std::sort(sorted.begin(), sorted.end());
  for (int t : sorted)
    if (pick >= t) ++pick;
  return pick;
}

void CardsControl::WordsInit() {
  starNumber = 0;
  wordsList.assign(WordTable().begin(), WordTable().end());
  correctClipList = {std::string(Constants::Sound_correct1), std::string(Constants::Sound_correct2),
                     std::string(Constants::Sound_correct3), std::string(Constants::Sound_correct4)};
  wrongClipList = {std::string(Constants::Sound_near_correct1), std::string(Constants::Sound_near_correct2),
                   std::string(Constants::Sound_near_correct3), std::string(Constants::Sound_near_correct4)};
  // The three sign words are distinct. Wrong cards are drawn per group, so they differ from each
  // other and from their own sign word but may repeat words of another group.
  const int i1 = DrawIndex(static_cast<int>(wordsList.size()));
  const int i2 = DrawOther({i1});
  const int i3 = DrawOther({i1, i2});
  const std::array<int, 3> shown{i1, i2, i3};
  auto groups = Groups();
  for (size_t g = 0; g < groups.size(); ++g) {
    const int c = shown[g];
    const int d1 = DrawOther({c});
    const int d2 = DrawOther({c, d1});
    // k is the lane index of the right card. With c = 7, d1 = 2, d2 = 12 and k = 1 the lanes hold
    // 2, 7, 12.
    const int k = DrawIndex(3);
    const std::array<int, 3> lanes = k == 0 ? std::array<int, 3>{c, d1, d2}
                                     : k == 1 ? std::array<int, 3>{d1, c, d2}
                                              : std::array<int, 3>{d2, d1, c};
    *groups[g].shown = wordsList[static_cast<size_t>(c)];
    for (size_t lane = 0; lane < 3; ++lane) *groups[g].cards[lane] = wordsList[static_cast<size_t>(lanes[lane])];
    engine::Log::Info("group " + std::to_string(g + 1) + " word " + groups[g].shown->wordname + ": cards " +
                      groups[g].cards[0]->wordname + ", " + groups[g].cards[1]->wordname + ", " +
                      groups[g].cards[2]->wordname);
  }
  engine::Log::Info("Init ResSec...");
}

// group must be 0, 1 or 2, as it indexes the arrays unchecked. WordsInit must already have filled
// that group's words.
void CardsControl::LayOutGroup(int group) {
  struct Spots {
    engine::Transform *mid, *up, *down, *tips, *read;
  };
  const std::array<Spots, 3> spots{{
      {firtTrans.get(), firtTransUp.get(), firtTransDown.get(), firtTransTips.get(), firtTransToRead.get()},
      {secTrans.get(), secTransUp.get(), secTransDown.get(), secTransTips.get(), secTransToRead.get()},
      {thirdTrans.get(), thirdTransUp.get(), thirdTransDown.get(), thirdTransTips.get(), thirdTransToRead.get()},
  }};
  static constexpr std::array<std::string_view, 3> kMarkers{Constants::Read1srtWord, Constants::ToReadSecWord,
                                                            Constants::ToReadThirdWord};
  const Spots& at = spots[static_cast<size_t>(group)];
  const Group g = Groups()[static_cast<size_t>(group)];
  auto* parent = cardParent.get();
  // Spots are flattened to z 0, and a missing transform gives the world origin, so the object is
  // still created there.
  auto spot = [](engine::Transform* t) {
    const engine::Vec3 p = t != nullptr ? t->position() : engine::Vec3(0);
    return engine::Vec3(p.x, p.y, 0);
  };
  engine::SceneObject* sign = CreateRaceObject(kSignTemplate, parent, spot(at.tips), "wordTips");
  std::array<engine::Ref<engine::SceneObject>*, 3> signs{&wordTips1, &wordTips2, &wordTips3};
  *signs[static_cast<size_t>(group)] = sign;
  if (sign != nullptr) {
    // wordText is shared by the groups, so after a full layout it refers to the last sign that was
    // created.
    wordText = sign->GetComponentInChildren<engine::ui::Text>(true);
    if (auto* text = wordText.get()) text->text = g.shown->wordname;
  }
  CreateRaceObject(kMarkers[static_cast<size_t>(group)], parent, spot(at.read), "card");
  // This order gives the lane index its meaning: 0 is the lower lane, 1 the middle and 2 the
  // upper.
  const std::array<engine::Transform*, 3> laneSpots{at.down, at.mid, at.up};
  for (size_t lane = 0; lane < 3; ++lane) {
    // card keeps the last card created; a failed creation leaves it as it was and the other lanes
    // go on.
    if (auto* made = CreateRaceObject(g.cards[lane]->wordname, parent, spot(laneSpots[lane]), "card")) card = made;
  }
}

void CardsControl::InstantiateAllCard() {
  for (int group = 0; group < 3; ++group) LayOutGroup(group);
}

void CardsControl::CheckGroupCards(const std::string& cardname, engine::SceneObject* hitCard) {
  auto groups = Groups();
  // The check flags stay set once opened, so the latest group is tested first. When the second
  // opens, the first is no longer judged, even if none of its cards was hit.
  const Group* open = toCheckwThirdGroup   ? &groups[2]
                      : toCheckSecondGroup ? &groups[1]
                      : toCheckFirtGroup   ? &groups[0]
                                           : nullptr;
  // A card touched before any group is open is ignored and stays visible.
  if (open == nullptr) return;
  if (*open->checked) return;  // the first card of a group decides; later ones stay
  auto* audio = AudioSvc::Instance();
  const bool right = cardname == open->shown->wordname;
  const std::vector<std::string>& voices = right ? correctClipList : wrongClipList;
  if (!voices.empty()) {
    std::string voice = voices[static_cast<size_t>(DrawIndex(static_cast<int>(voices.size())))];
    // The voice name is captured by copy because the local is gone when the delayed call runs. The
    // audio service is looked up again then for the same reason of time.
    InvokeLater(kJudgeVoiceDelay, [voice] {
      if (auto* later = AudioSvc::Instance()) later->PlayJudgeAudio(voice);
    });
  }
  // This sound plays at once, ahead of the delayed voice.
  if (audio != nullptr)
    audio->PlayOverlapAudioAudio(std::string(right ? Constants::pass_correct_card : Constants::pass_wrong_card));
  *open->checked = true;
  engine::Log::Info(std::string(right ? "right card " : "wrong card ") + cardname + " for " + open->shown->wordname);
  // The checked flag lets a group add at most one star.
  if (right) ++starNumber;
  // At road speed 50 a right card gives 70 units a second and a wrong one 30, until the ratio
  // returns to 1.
  if (auto* track = BgSceneControl::Instance()) right ? track->setspeedRatioFast() : track->setspeedRatioSlow();
  if (hitCard != nullptr) hitCard->SetActive(false);
}

void CardsControl::PlayWordsMusic(const std::string& name) {
  if (auto* audio = AudioSvc::Instance()) audio->PlayWordsAudio(name);
}

void CardCollider::Start() {
  // The ends of the bob are fixed around the starting height, kBob above and below it.
  const engine::Vec3 at = transform().position();
  positionUp = at + engine::Vec3(0, kBob, 0);
  positionDown = at - engine::Vec3(0, kBob, 0);
  toMoveUP = true;
}

void CardCollider::Update() {
  auto& own = transform();
  const engine::Vec3 at = own.position();
  // The ends follow the card's current x and z, so the bob changes only its height even when
  // something else moves the card along.
  positionUp.x = positionDown.x = at.x;
  positionUp.z = positionDown.z = at.z;
  // Arrival snaps the card to the end and swaps the flags. After the upward leg, the downward one
  // already takes its first step in the same frame.
  if (toMoveUP && StepTowards(own, positionUp, speed * 2.5f, kTurnRange)) {
    toMoveUP = false;
    toMoveDown = true;
  }
  if (toMoveDown && StepTowards(own, positionDown, speed * 2.8f, kTurnRange)) {
    toMoveDown = false;
    toMoveUP = true;
  }
}

void CardCollider::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  const engine::SceneObject* object = other != nullptr ? other->sceneObject() : nullptr;
  engine::Log::Info(TagOf(object));
  if (!HasTag(object, RaceTags::vehicle)) return;
  // The card's tag, not its object name, is what gets judged as the word.
  if (auto* cards = CardsControl::Instance()) cards->CheckGroupCards(sceneObject()->tag(), sceneObject());
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::CardsControl, "CardsControl") {
  using M = orvo::excavator::CardsControl;
  t.Base<engine::Behaviour>();
  t.Field("toInit", &M::toInit);
  t.Field("toShowFirtGroup", &M::toShowFirtGroup);
  t.Field("toShowSecondGroup", &M::toShowSecondGroup);
  t.Field("toShowThirdGroup", &M::toShowThirdGroup);
  t.Field("wordTips1", &M::wordTips1);
  t.Field("wordTips2", &M::wordTips2);
  t.Field("wordTips3", &M::wordTips3);
  t.Field("wordText", &M::wordText);
  t.Field("card", &M::card);
  t.Field("cardParent", &M::cardParent);
  t.Field("firtTrans", &M::firtTrans);
  t.Field("firtTransUp", &M::firtTransUp);
  t.Field("firtTransDown", &M::firtTransDown);
  t.Field("firtTransTips", &M::firtTransTips);
  t.Field("firtTransToRead", &M::firtTransToRead);
  t.Field("secTrans", &M::secTrans);
  t.Field("secTransUp", &M::secTransUp);
  t.Field("secTransDown", &M::secTransDown);
  t.Field("secTransTips", &M::secTransTips);
  t.Field("secTransToRead", &M::secTransToRead);
  t.Field("thirdTrans", &M::thirdTrans);
  t.Field("thirdTransUp", &M::thirdTransUp);
  t.Field("thirdTransDown", &M::thirdTransDown);
  t.Field("thirdTransTips", &M::thirdTransTips);
  t.Field("thirdTransToRead", &M::thirdTransToRead);
  t.Field("starNumber", &M::starNumber);
}

// The bob's ends and direction flags are not registered, because Start derives them from the
// card's position.
ENGINE_REGISTER_TYPE(orvo::excavator::CardCollider, "CardCollider") {
  using M = orvo::excavator::CardCollider;
  t.Base<engine::Behaviour>();
  t.Field("speed", &M::speed);
}
