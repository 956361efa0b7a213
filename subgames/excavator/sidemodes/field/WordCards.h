/*
 * Keeps one shared controller's state for three groups of word cards, with a separate component
 * for a single card. Callers raise request flags through the small setters and ask for a group's
 * word to be spoken, which passes the clip name of that group's shown card to PlayWordsMusic. The
 * per-group members are spelled out by name, and Groups gathers part of them into a table of
 * pointers so that code can work by group number.
 */
#pragma once
// The racer's word cards: the word draw, the three card groups laid out along the track, the judging of
// the first card the vehicle drives through in the open group, and the cards' bobbing.
#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision2D.h"
#include "engine/ui/Text.h"
#include "subgames/excavator/core/Singleton.h"

namespace orvo::excavator {

// Two cards are equal only when both the word and the clip name match, so the same word with
// another clip counts as a different card.
struct Card {
  std::string wordname;
  std::string audioClipName;
  bool operator==(const Card&) const = default;
};

// The thirty words in list order, each with its clip under "ResAudio/WordsAudio/".
const std::array<Card, 30>& WordTable();

class CardsControl : public Singleton<CardsControl> {
 public:
  static constexpr std::string_view kTypeName = "CardsControl";
  static constexpr float kJudgeVoiceDelay = 0.6f;
  static constexpr std::string_view kSignTemplate = "word";

  std::vector<Card> wordsList;
  std::vector<std::string> correctClipList;
  std::vector<std::string> wrongClipList;
  Card firtShowCard, secondShowCard, thirdShowCard;
  Card firtSelectCard1, firtSelectCard2, firtSelectCard3;
  Card secondSelectCard1, secondSelectCard2, secondSelectCard3;
  Card thirdSelectCard1, thirdSelectCard2, thirdSelectCard3;
  bool toInit = false;
  // Group carries only the checked flag, so a group's toShow and toCheck flags have to be reached
  // by their own names.
  bool toShowFirtGroup = false;
  bool toShowSecondGroup = false;
  bool toShowThirdGroup = false;
  bool toCheckFirtGroup = false;
  bool toCheckSecondGroup = false;
  bool toCheckwThirdGroup = false;
  bool firtGroupChecked = false;
  bool secondGroupChecked = false;
  bool thirdGroupChecked = false;
  engine::Ref<engine::SceneObject> wordTips1, wordTips2, wordTips3;
  engine::Ref<engine::ui::Text> wordText;
  engine::Ref<engine::SceneObject> card;
  engine::Ref<engine::Transform> cardParent;
  engine::Ref<engine::Transform> firtTrans, firtTransUp, firtTransDown, firtTransTips, firtTransToRead;
  engine::Ref<engine::Transform> secTrans, secTransUp, secTransDown, secTransTips, secTransToRead;
  engine::Ref<engine::Transform> thirdTrans, thirdTransUp, thirdTransDown, thirdTransTips, thirdTransToRead;
  std::mt19937 r;
  int starNumber = 0;

  void Start() override;
  void Update() override;

  // The setters only raise a flag; nothing is initialised or shown inside the call itself.
  void SetToInit() { toInit = true; }
  void SetToShowFirtGroup() { toShowFirtGroup = true; }
  void SetToShowSecondGroup() { toShowSecondGroup = true; }
  void SetToShowThirdGroup() { toShowThirdGroup = true; }
  void WordsInit();
  void InstantiateAllCard();
  void CheckGroupCards(const std::string& cardname, engine::SceneObject* hitCard);
  // The clip name is read from the shown card at the time of the call, so a later redraw changes
  // what is spoken.
  void PlayFirtShowCardWordsMusic() { PlayWordsMusic(firtShowCard.audioClipName); }
  void PlaySecondShowCardWordsMusic() { PlayWordsMusic(secondShowCard.audioClipName); }
  void PlayThirdShowCardWordsMusic() { PlayWordsMusic(thirdShowCard.audioClipName); }
  void PlayWordsMusic(const std::string& name);
  int GetStarNumber() const { return starNumber; }
  void ToInstaniatedCards() {}

 private:
  // The pointers lead into the controller's own members: writing through them changes the
  // controller, and they must not outlive it.
  struct Group {
    Card* shown;
    std::array<Card*, 3> cards;  // lower, middle, upper lane
    bool* checked;
  };
  std::array<Group, 3> Groups();
  // Both ends of the range are included, hence the minus one: a count of 30 gives 0 to 29. The
  // count must be at least 1, since the distribution needs an upper bound no lower than 0. Each
  // draw advances r.
  int DrawIndex(int count) { return std::uniform_int_distribution<int>(0, count - 1)(r); }
  // A word of the list other than those given, drawn uniformly from the rest.
  int DrawOther(std::initializer_list<int> taken);
  void LayOutGroup(int group);
};

// Movement flags, end positions and speed belong to each component, so cards do not share them as
// they share CardsControl.
class CardCollider : public engine::Behaviour, public engine::physics::ITriggerEnter2D {
 public:
  static constexpr float kBob = 20.0f;
  static constexpr float kTurnRange = 2.0f;

  bool toMoveUP = false;
  bool toMoveDown = false;
  engine::Vec3 positionUp{0, 0, 0};
  engine::Vec3 positionDown{0, 0, 0};
  float speed = 8;

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
};

}  // namespace orvo::excavator
