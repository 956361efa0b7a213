// Act 10 on the shipped content: the banknotes taken out of the wallet in their order, the coins tapped
// in theirs, a 10-yuan note changed into ten coins, three drawn exchanges, the summary, the order of the
// five scenes, leaving the act part-way, and missing clips, pictures, scenes and exchanges.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/kernel/GameMain.h"
#include "subgames/bus/act10/Task10Page.h"
#include "subgames/bus/tests/BusWorld.h"

namespace orvo::bus {
namespace {

using C = Constants;

// In opening order: the page test compares the scenes it saw with this whole list, so the order
// matters as much as the names.
const char* const kScenes[] = {"mScene1", "mNewScene2", "mScene2", "mNewScene3", "mNewScene4"};

// The Until helpers form a chain, each playing the act up to one point by calling the one before:
// Open, UntilWalletFree, UntilCoins, UntilNoteTenFree, UntilExchanges. A test calls just the
// furthest one it needs, because a second call would enter the act again from the start.
class Act10Test : public testing::BusVisit {
 protected:
  Task10Page* Act() const { return Page<Task10Page>(); }
  template <class T>
  T* At(const std::string& path) const {
    // Looked up afresh at each call and null when the node is not there. The getters below pass
    // that null on, so the tests use them once the act is open.
    auto* node = Node(Act(), path);
    return node == nullptr ? nullptr : node->GetComponent<T>();
  }
  Task10Scene1DragItem* Wallet() const { return At<Task10Scene1DragItem>("mScene1/mWallet"); }
  Task10Scene1ResponseItem* Board() const { return At<Task10Scene1ResponseItem>("mScene1/Board"); }
  Task10NewScene2ClickItem* Coins() const { return At<Task10NewScene2ClickItem>("mNewScene2/Coins"); }
  Task10Scene2DragItem* Note10() const { return At<Task10Scene2DragItem>("mScene2/Note10"); }
  Task10Scene2ResponseItem* Exchange() const { return At<Task10Scene2ResponseItem>("mScene2/Exchange"); }
  Task10NewScene3Panel* Exchanges() const { return Act()->NewScene3Panel; }
  engine::Vec2 Centre(const engine::Component* c) const { return ScreenOf(*c->sceneObject()); }
  // The length of the placeholder clip at `address`.
  static double ClipLength(const std::string& address) {
    // Read from the content so that waits follow the clip's real length; at() throws when the
    // entry is missing, which fails the test rather than giving a length of 0.
    return nlohmann::json::parse(testing::ReadFile(testing::kPackageDir + "/" + address + ".clip")).at("length").get<double>();
  }

  void Open() {
    EnterAndOpen(10, 9);
    // A failed ASSERT in a helper returns from that helper alone; the test calling it runs on with
    // the failure recorded.
    ASSERT_TRUE(world.RunUntil([&] { return Act() != nullptr; }, 3.0));
  }
  void UntilWalletFree() {
    Open();
    ASSERT_TRUE(world.RunUntil([&] { return Wallet()->Draggable(); }, 20.0)) << world.log().Joined();
  }
  void DragWalletTo(engine::Vec2 to) { DragAlong(Centre(Wallet()), {to}); }
  void LayNote() { DragWalletTo(Centre(Board())); }
  // Scene 1 played: the coins are waiting for their first tap.
  void UntilCoins() {
    UntilWalletFree();
    // Six notes, indices 0 to 5; laying the last one completes the wallet and leads on to the
    // coins.
    for (int i = 0; i < 6; ++i) LayNote();
    ASSERT_TRUE(world.RunUntil([&] { return Coins()->_isCanClickIndex == 0; }, 20.0));
  }
  void TapCoin(int index) { Tap(Coins()->_btns.at(static_cast<size_t>(index))->sceneObject()); }
  void UntilNoteTenFree() {
    UntilCoins();
    for (int i = 0; i < 5; ++i) TapCoin(i);
    ASSERT_TRUE(world.RunUntil([&] { return Note10()->Draggable(); }, 30.0));
  }
  void ChangeNoteTen() { DragAlong(Centre(Note10()), {Centre(Exchange())}); }
  // Null before a draw and after its last exchange: with three drawn, CurrentCount 3 is past the
  // end. Polling conditions can therefore call it at any moment.
  Task10MoneyRandomItem* Current() const {
    const auto& drawn = Exchanges()->RandomRet;
    const auto at = static_cast<size_t>(Exchanges()->CurrentCount);
    return at < drawn.size() ? drawn[at].get() : nullptr;
  }
  // The exchange at `index` of the draw, its note free to drag.
  void UntilExchangeFree(int index) {
    // The order of the tests matters: the count rules out the exchange before, and the null check
    // guards the dereference after it.
    ASSERT_TRUE(world.RunUntil([&] { return Exchanges()->CurrentCount == index && Current() != nullptr && Current()->Game3DragItems->Draggable(); }, 30.0));
  }
  void UntilExchanges() {
    UntilNoteTenFree();
    ChangeNoteTen();
    UntilExchangeFree(0);
  }
  // Returns right after the third drop, while that exchange is still running, so a caller has to
  // wait for what follows.
  void PlayExchanges() {
    for (int i = 0; i < 3; ++i) {
      UntilExchangeFree(i);
      DropOnItsExchange(Current()->Game3DragItems.get());
    }
  }
  // The note itself knows its target through Posobj, so this works for whichever exchange was
  // drawn.
  void DropOnItsExchange(Task10NewScene3DragItem* note) { DragAlong(Centre(note), {Centre(note->Posobj.get())}); }

  // The scenes shown now, by their names.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (const char* scene : kScenes)
      if (Act()->GetNodeActive(scene)) shown.push_back(scene);
    return shown;
  }
  // The clips started on the multiple channel, by name, in their order.
  std::vector<std::string> MultipleClips() {
    std::vector<std::string> clips;
    // rfind with position 0 matches only at the start of an entry. The result covers the whole log
    // so far, which is why tests compare its size before and after an action.
    const std::string prefix = "[sound] multiple ";
    for (const auto& e : world.log().Entries())
      if (e.text.rfind(prefix, 0) == 0) clips.push_back(e.text.substr(prefix.size()));
    return clips;
  }
};

// ---------------------------------------------------------------- scene 1: the wallet

TEST_F(Act10Test, TheWalletGivesTheNotesInTheirOrderAMissOffersTheSameNoteAgainAndTheSceneEndsAfterThePraise) {
  Open();
  ASSERT_TRUE(world.RunUntil([&] { return Act()->GetNodeActive("mScene1"); }, 10.0));
  auto* wallet = Wallet();
  // Locked through the second's wait and the two seconds of the guide hand.
  world.RunFor(2.8);
  EXPECT_TRUE(Node(Act(), "mScene1/Hand")->activeSelf());
  const engine::Vec2 rest = wallet->m_rt->anchoredPosition();
  input.Press(Centre(wallet));
  input.Move(Centre(wallet) + engine::Vec2(40, 0));
  input.Move(Centre(wallet) + engine::Vec2(200, 0));
  world.Step(2);
  EXPECT_EQ(wallet->m_rt->anchoredPosition(), rest) << "not draggable in the first 3 s";
  EXPECT_FALSE(wallet->BigAt(0)->activeSelf());
  input.Release(Centre(wallet) + engine::Vec2(200, 0));
  world.Step(2);
  // The wait is short on purpose: 2.8 s, four frames and at most 0.5 s more put the unlocking
  // close to the third second.
  ASSERT_TRUE(world.RunUntil([&] { return wallet->Draggable(); }, 0.5));
  EXPECT_FALSE(Node(Act(), "mScene1/Hand")->activeSelf());

  // A drop beside the board: the same note is back in the wallet, and nothing is said.
  const size_t clips = MultipleClips().size();
  // The clip count was taken just before this drop, so a sound made by the miss would show as a
  // difference.
  DragWalletTo(Centre(wallet) + engine::Vec2(0, 300));
  EXPECT_EQ(wallet->DragID, 0);
  EXPECT_TRUE(wallet->SmallAt(0)->activeSelf());
  EXPECT_FALSE(wallet->BigAt(0)->activeSelf());
  EXPECT_FALSE(Board()->MoneyAt(0)->activeSelf());
  EXPECT_EQ(MultipleClips().size(), clips);

  const char* const names[] = {C::Task10Yuan1, C::Task10Yuan5, C::Task10Yuan10, C::Task10Yuan20, C::Task10Yuan50, C::Task10Yuan100};
  // Each note is first held and let go beside the board, then laid. DragID must stay at i through
  // the miss, and the note's name must have been said once in total, so the miss may not say it.
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    // Held, the note on top is shown big.
    input.Press(Centre(wallet));
    input.Move(Centre(wallet) + engine::Vec2(30, 0));
    world.Step(2);
    EXPECT_TRUE(wallet->BigAt(i)->activeSelf());
    EXPECT_FALSE(wallet->SmallAt(i)->activeSelf());
    input.Release(Centre(wallet) + engine::Vec2(30, 0));
    world.Step(2);
    EXPECT_EQ(wallet->DragID, i) << "a drop beside the board keeps the note";
    LayNote();
    EXPECT_TRUE(Board()->MoneyAt(i)->activeSelf());
    EXPECT_FALSE(wallet->SmallAt(i)->activeSelf());
    EXPECT_FALSE(wallet->BigAt(i)->activeSelf());
    EXPECT_EQ(MultipleClips().back(), testing::ClipName(names[i]));
    EXPECT_EQ(Multiple(names[i]), 1u);
  }
  EXPECT_TRUE(wallet->IsSucc);
  EXPECT_EQ(wallet->DragID, 6);
  // The praise a second later, and the scene's end when it has played.
  auto* scene = Act()->Scene1Panel;
  // Times run from the last note laid. The praise is due at 1 s, between the checks at 0.9 and
  // 1.1. For a clip of 2 s it ends at 3.0, and GameEnd is checked at 1.1 + 1.7 = 2.8 and again at
  // 3.1.
  world.RunFor(0.9);
  EXPECT_EQ(Single(C::CommonTaiBangLa), 0u);
  world.RunFor(0.2);
  EXPECT_EQ(Single(C::CommonTaiBangLa), 1u);
  world.RunFor(ClipLength(C::CommonTaiBangLa) - 0.3);
  EXPECT_FALSE(scene->GameEnd);
  world.RunFor(0.3);
  EXPECT_TRUE(scene->GameEnd);
  // A placed-out wallet takes no more drags.
  DragWalletTo(Centre(Board()));
  // DragID is already one past the last note, index 5, and must not move further.
  EXPECT_EQ(wallet->DragID, 6);
}

// ---------------------------------------------------------------- new scene 2: the coins

TEST_F(Act10Test, CoinsCountOnlyInTheirOrderEachOnceAndTheSceneEndsTwoSecondsAfterTheLast) {
  UntilCoins();
  auto* coins = Coins();
  auto guided = [&] {
    // Gives the index of the one node shown, -1 for none and -2 for more than one, so a single
    // comparison also proves that no second node is on. `lit` works the same way.
    int shown = -1;
    for (size_t i = 0; i < coins->_anim.size(); ++i)
      if (coins->_anim[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
  };
  auto lit = [&] {
    int shown = -1;
    for (size_t i = 0; i < coins->_highLight.size(); ++i)
      if (coins->_highLight[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
  };
  EXPECT_EQ(guided(), 0);
  struct Row {
    int tap;
    int counted;  // the coin to tap next after it
    const char* said;  // the clip it says, or null for nothing
  };
  // Five taps count, in the order 0 to 4. Between them come taps ahead of their turn (2 while 0 is
  // due, 4 while 2 is due) and repeats of coins already counted (0 and 3).
  const Row rows[] = {{2, 0, nullptr},       {0, 1, C::Task10Jiao1}, {0, 1, nullptr},        {1, 2, C::Task10Jiao5},
                      {4, 2, nullptr},       {2, 3, C::Task10Yuan1}, {3, 4, C::Task10Jiao5}, {3, 4, nullptr},
                      {4, 5, C::Task10ErYuan}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tap);
    const size_t before = MultipleClips().size();
    TapCoin(row.tap);
    EXPECT_EQ(coins->_isCanClickIndex, row.counted);
    if (row.said == nullptr) {
      EXPECT_EQ(MultipleClips().size(), before) << "out of order: nothing happens";
      continue;
    }
    // Checked with ASSERT because a tap that said nothing could leave the list empty, and back()
    // needs an entry.
    ASSERT_EQ(MultipleClips().size(), before + 1);
    EXPECT_EQ(MultipleClips().back(), testing::ClipName(row.said));
    EXPECT_EQ(lit(), row.tap) << "only the tapped coin is lit";
    // After the last coin the count is 5, which is no coin's index, so no guide may be left
    // showing.
    EXPECT_EQ(guided(), row.counted < 5 ? row.counted : -1) << "the guide moves on to the next coin";
  }
  EXPECT_EQ(Multiple(C::Task10Jiao5), 2u) << "the second and the fourth coin are both 5 jiao";
  auto* scene = Act()->NewScene2Panel;
  // The checks fall 1.1, 1.9 and 2.1 s after the last tap: the praise has started by the first,
  // and the scene ends between the other two.
  world.RunFor(1.1);
  EXPECT_EQ(Multiple(C::CommonTaiBangLa), 1u);
  world.RunFor(0.8);
  EXPECT_FALSE(scene->GameEnd);
  world.RunFor(0.2);
  EXPECT_TRUE(scene->GameEnd) << "2 s after the last coin";
}

// ---------------------------------------------------------------- scene 2: ten coins for 10 yuan

TEST_F(Act10Test, TheTenYuanNoteCountsOutTenCoinsAFifthOfASecondApartThenTheCoinsThenTheConclusion) {
  UntilNoteTenFree();
  auto* note = Note10();
  auto* exchange = Exchange();
  EXPECT_EQ(Single(C::Task10ChangePrompt), 1u);
  // Off the exchange: back in its place, silently (its pick-up clip aside).
  const size_t clips = MultipleClips().size();
  DragAlong(Centre(note), {Centre(note) + engine::Vec2(0, 300)});
  // Exactly one clip more, the pick-up sound; an exchange started by mistake would add its own.
  EXPECT_EQ(MultipleClips().size(), clips + 1);
  EXPECT_EQ(MultipleClips().back(), testing::ClipName(C::CommonSelect));
  EXPECT_TRUE(note->sceneObject()->activeSelf());
  EXPECT_FALSE(exchange->MoveMoney->activeSelf());

  ChangeNoteTen();
  EXPECT_FALSE(note->sceneObject()->activeSelf()) << "the note went into the exchange";
  EXPECT_TRUE(exchange->MoveMoney->activeSelf());
  // The moving money is shown until the counter starts, so it has to be hidden again once X1
  // appears.
  ASSERT_TRUE(world.RunUntil([&] { return exchange->NumTxt->text == "X1"; }, 1.5));
  EXPECT_FALSE(exchange->MoveMoney->activeSelf());
  // Each count stands 0.2 s (to the frame).
  for (int n = 2; n <= 10; ++n) {
    SCOPED_TRACE(n);
    // Measures how long the count n - 1 stood. The wait ends on any change of text, and the
    // comparison after it then proves that no number was skipped. The tolerance is one frame,
    // since a change is seen only on a frame.
    const double stood = world.SecondsUntil([&] { return exchange->NumTxt->text != "X" + std::to_string(n - 1); }, 1.0);
    EXPECT_EQ(exchange->NumTxt->text, "X" + std::to_string(n));
    EXPECT_NEAR(stood, 0.2, world.dt() + 1e-6);
    EXPECT_FALSE(exchange->Gold->activeSelf());
  }
  EXPECT_EQ(Multiple(C::Task10Exchange), 1u) << "the exchange's sound with its counting";
  ASSERT_TRUE(world.RunUntil([&] { return exchange->Gold->activeSelf(); }, 0.5));
  EXPECT_EQ(exchange->NumTxt->text, "X10") << "the counter ends on ten";
  // The coins a second, then the conclusion a second later.
  world.RunFor(1.9);
  EXPECT_EQ(Single(C::Task10ChangeDone), 0u);
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Task10ChangeDone) == 1; }, 0.3));
  auto* scene = Act()->Scene2Panel;
  // Brackets the scene's end between 1.8 and 2.2 s after the conclusion starts; unlike the wallet
  // test, these figures are fixed and go with the length of the clip.
  world.RunFor(1.8);
  EXPECT_FALSE(scene->GameEnd);
  EXPECT_TRUE(world.RunUntil([&] { return scene->GameEnd; }, 0.4)) << "once the conclusion has played";
}

// ---------------------------------------------------------------- new scene 3: the drawn exchanges

class Act10Seeds : public Act10Test, public ::testing::WithParamInterface<int> {};

TEST_P(Act10Seeds, ThreeDistinctExchangesOfTheFourArePlayedEachOnceAndItsNoteCannotBeDroppedTwice) {
  // Seeded before the act is opened, so the draw made later in the act repeats for the same seed.
  engine::Random::InitState(GetParam());
  UntilExchanges();
  auto* panel = Exchanges();
  ASSERT_EQ(panel->RandomItems.size(), 4u);
  ASSERT_EQ(panel->RandomRet.size(), 3u);
  std::vector<Task10MoneyRandomItem*> drawn;
  for (const auto& item : panel->RandomRet) drawn.push_back(item.get());
  std::string names;
  for (auto* item : drawn) names += (names.empty() ? "" : ", ") + item->sceneObject()->name();
  EXPECT_TRUE(world.log().Contains("[bus] act 10 exchanges: " + names));
  // A sorted copy, because unique only finds equal neighbours; `drawn` itself must keep the order
  // of the draw for the loop below.
  std::vector<Task10MoneyRandomItem*> sorted = drawn;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "three distinct exchanges";
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    UntilExchangeFree(i);
    auto* item = Current();
    ASSERT_EQ(item, drawn[static_cast<size_t>(i)]);
    for (auto* other : drawn)
      EXPECT_EQ(other->sceneObject()->activeSelf(), other == item) << "one exchange shown at a time";
    auto* note = item->Game3DragItems.get();
    auto* target = note->Posobj.get();
    const std::string counted = "X" + std::to_string(target->Count);
    // A baseline is needed because the exchanges share this sound with the ten-yuan scene, which
    // has already played it.
    const size_t sounds = Multiple(C::Task10Exchange);
    DropOnItsExchange(note);
    EXPECT_FLOAT_EQ(note->sceneObject()->GetComponent<engine::ui::CanvasGroup>()->alpha, 0.0f);
    // A second drop while the exchange runs: the faded note is not there to grab.
    const engine::Vec2 rest = note->m_rt->anchoredPosition();
    input.Press(Centre(note));
    input.Move(Centre(note) + engine::Vec2(40, 0));
    input.Move(Centre(target));
    world.Step(2);
    EXPECT_EQ(note->m_rt->anchoredPosition(), rest);
    input.Release(Centre(target));
    // The waits follow the exchange's own order: the full count is written, then the exchange is
    // named, and only some time after that does EndOp turn true.
    ASSERT_TRUE(world.RunUntil([&] { return target->NumTxt->text == counted; }, 5.0));
    EXPECT_EQ(Multiple(C::Task10Exchange), sounds + 1) << "one exchange per note";
    ASSERT_TRUE(world.RunUntil([&] { return Multiple(target->audio) == 1; }, 1.0)) << "named once";
    EXPECT_FALSE(item->EndOp());
    ASSERT_TRUE(world.RunUntil([&] { return item->EndOp(); }, 4.0));
    // Two frames let the panel see EndOp and hide the finished exchange.
    world.Step(2);
    EXPECT_FALSE(item->sceneObject()->activeSelf());
  }
  ASSERT_TRUE(world.RunUntil([&] { return panel->IsSucc(); }, 2.0));
  // Goes through all four offered exchanges, so the one left out of the draw is checked for
  // silence too.
  for (const auto& offered : panel->RandomItems) {
    const bool played = std::find(drawn.begin(), drawn.end(), offered.get()) != drawn.end();
    EXPECT_EQ(Multiple(offered->Game3DragItems->Posobj->audio), played ? 1u : 0u) << offered->sceneObject()->name();
  }
}
INSTANTIATE_TEST_SUITE_P(Seeds, Act10Seeds, ::testing::Values(1, 7, 2024));

TEST_F(Act10Test, AnExchangeOfNoPiecesWritesNoCountAndNamesItselfHalfASecondAfterItsSound) {
  UntilExchanges();
  auto* note = Current()->Game3DragItems.get();
  auto* target = note->Posobj.get();
  // Changed before the drop, which starts the counting; the text is cleared as well, so that any
  // count written would be noticed.
  target->Count = 0;
  target->NumTxt->text = "";
  const size_t sounds = Multiple(C::Task10Exchange);
  DropOnItsExchange(note);
  ASSERT_TRUE(world.RunUntil([&] { return Multiple(C::Task10Exchange) == sounds + 1; }, 2.0));
  // Brackets the half second: silent 0.4 s after the sound, named by 0.7 s.
  world.RunFor(0.4);
  EXPECT_EQ(Multiple(target->audio), 0u);
  ASSERT_TRUE(world.RunUntil([&] { return Multiple(target->audio) == 1; }, 0.3));
  EXPECT_EQ(target->NumTxt->text, "") << "no count written";
}

TEST_F(Act10Test, FewerThanThreeExchangesAreLoggedAndEndTheSceneSoTheSummaryFollows) {
  UntilNoteTenFree();
  // Cut down before the ten-yuan note is changed, because the draw follows that scene and must
  // find only two exchanges to choose from.
  Exchanges()->RandomItems.resize(2);
  ChangeNoteTen();
  ASSERT_TRUE(world.RunUntil([&] { return Act()->GetNodeActive("mNewScene4"); }, 20.0));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "List中至少需要有3个元素"));
  EXPECT_TRUE(world.log().Contains("[bus] act 10 exchanges: none"));
  EXPECT_TRUE(Exchanges()->RandomRet.empty());
  // Reaching act 11 with act 10 recorded as finished shows that the failed draw does not hold the
  // child up.
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 11; }, 20.0));
  EXPECT_NE(RecordFile().find(R"({"SceneID":10,"Finished":true})"), std::string::npos);
}

// ---------------------------------------------------------------- the page

TEST_F(Act10Test, TheFiveScenesOpenInTheirOrderOneAtATimeAndTheSummaryLinesOnlyAccumulate) {
  Open();
  std::vector<std::string> order;
  std::vector<int> linesShown;
  bool oneAtATime = true;
  // Returns false throughout so that it can stand before || in a wait: it then samples the page on
  // each poll without ending the wait. Scenes and line counts are stored only when they change, so
  // a summary line hidden again would leave a falling number, such as 0, 1, 0.
  auto watch = [&] {
    // The page can be gone by a later poll, once the next act takes over.
    if (Act() == nullptr) return false;
    const auto shown = Shown();
    if (shown.size() > 1) oneAtATime = false;
    if (shown.size() == 1 && (order.empty() || order.back() != shown.front())) order.push_back(shown.front());
    int lines = 0;
    for (const auto& line : Act()->NewScene4Panel->Txts) lines += line->activeSelf() ? 1 : 0;
    if (linesShown.empty() || linesShown.back() != lines) linesShown.push_back(lines);
    return false;
  };
  // Counts both channels, as either may carry the introduction. The result of the wait is not
  // checked; the line below needs only that no scene has been shown.
  world.RunUntil([&] { return watch() || Single(C::Task10Intro) + Multiple(C::Task10Intro) == 1; }, 5.0);
  EXPECT_TRUE(Shown().empty()) << "nothing before the introduction has played";
  ASSERT_TRUE(world.RunUntil([&] { return watch() || Wallet()->Draggable(); }, 20.0));
  for (int i = 0; i < 6; ++i) LayNote();
  ASSERT_TRUE(world.RunUntil([&] { return watch() || Coins()->_isCanClickIndex == 0; }, 20.0));
  for (int i = 0; i < 5; ++i) TapCoin(i);
  ASSERT_TRUE(world.RunUntil([&] { return watch() || Note10()->Draggable(); }, 30.0));
  ChangeNoteTen();
  for (int i = 0; i < 3; ++i) {
    // Spells out the condition of UntilExchangeFree instead of calling it, so that `watch` also
    // samples during this wait.
    ASSERT_TRUE(world.RunUntil([&] { return watch() || (Exchanges()->CurrentCount == i && Current() != nullptr && Current()->Game3DragItems->Draggable()); }, 30.0));
    DropOnItsExchange(Current()->Game3DragItems.get());
  }
  ASSERT_TRUE(world.RunUntil([&] { return watch() || Nav()->CurrentProcedure == 11; }, 60.0));
  EXPECT_TRUE(oneAtATime);
  EXPECT_EQ(order, (std::vector<std::string>(std::begin(kScenes), std::end(kScenes))));
  EXPECT_EQ(linesShown, (std::vector<int>{0, 1, 2, 3})) << "the summary lines appear one by one and stay";
  for (const char* line : {C::Task10Denominations, C::Task10YuanIsTenJiao, C::Task10CommonExchanges})
    EXPECT_EQ(Single(line), 1u) << line;
  EXPECT_EQ(Multiple(C::Task10BeforeCoins), 1u);
  EXPECT_EQ(Multiple(C::Task10BeforeExchanges), 1u);
  EXPECT_NE(RecordFile().find(R"({"SceneID":10,"Finished":true})"), std::string::npos);
  ASSERT_TRUE(world.RunUntil([&] { return OpenAct() == 11; }, 3.0));
}

TEST_F(Act10Test, TheWalletsSceneFadesInOverASecondAsItStarts) {
  Open();
  ASSERT_TRUE(world.RunUntil([&] { return Act()->GetNodeActive("mScene1"); }, 10.0));
  // The fade is sampled near its start, at about 0.5 s and at 1.1 s, just past its full second.
  EXPECT_LT(Act()->CanvasGroup->alpha, 0.2f);
  world.RunFor(0.5);
  EXPECT_GT(Act()->CanvasGroup->alpha, 0.2f);
  EXPECT_LT(Act()->CanvasGroup->alpha, 1.0f);
  world.RunFor(0.6);
  EXPECT_FLOAT_EQ(Act()->CanvasGroup->alpha, 1.0f);
}

// Where the child leaves the act: its narration stops at once, nothing of it plays later and the act is
// not recorded.
struct LeavingPoint {
  // Also used as the suffix of the test's name, so it must be unique and made of letters and
  // digits.
  const char* name;
  int stage;
};

class Act10Leaving : public Act10Test, public ::testing::WithParamInterface<LeavingPoint> {
 protected:
  // Stops in the middle of something at each stage, with a clip, a counter or an exchange just
  // begun, so that leaving has work to cut short.
  void Reach(int stage) {
    switch (stage) {
      case 0:
        Open();
        world.RunFor(0.5);
        return;
      case 1:
        UntilWalletFree();
        LayNote();
        return;
      case 2:
        UntilCoins();
        TapCoin(0);
        return;
      case 3:
        UntilNoteTenFree();
        ChangeNoteTen();
        world.RunFor(1.5);
        return;
      case 4:
        UntilExchanges();
        DropOnItsExchange(Current()->Game3DragItems.get());
        world.RunFor(2.0);
        return;
      default:
        UntilExchanges();
        PlayExchanges();
        ASSERT_TRUE(world.RunUntil([&] { return Single(C::Task10YuanIsTenJiao) == 1; }, 10.0));
        return;
    }
  }
};

TEST_P(Act10Leaving, LeavingTheActStopsItsNarrationAndRecordsNothing) {
  Reach(GetParam().stage);
  // Needed because a failed ASSERT inside Reach does not end this test; without the act open, the
  // rest would prove nothing.
  ASSERT_EQ(OpenAct(), 10);
  std::vector<std::string> actClips;
  for (int i = 0; i < Constants::kAddressCount; ++i) {
    const std::string address = Constants::kAllAddresses[i];
    if (address.find("/MainTask/Task10/") != std::string::npos) actClips.push_back(address);
  }
  // The names of the exchanges are held by the exchange items, so they are added to the addresses
  // picked by folder.
  for (const auto& offered : Exchanges()->RandomItems) actClips.push_back(offered->Game3DragItems->Posobj->audio);
  auto started = [&] {
    size_t n = 0;
    for (const auto& clip : actClips) n += Single(clip) + Multiple(clip);
    return n;
  };
  Nav()->BtnPreClicked();
  EXPECT_FALSE(OrvoFramework::GameMain::Audio()->IsSinglePlaying());
  // Taken after the act was left, so the comparison counts only clips started later. The 30 s
  // below give a leftover timer or routine time to show itself.
  const size_t before = started();
  ASSERT_TRUE(world.RunUntil([&] { return OpenAct() == 9; }, 3.0));
  world.RunFor(30.0);
  EXPECT_EQ(started(), before) << "nothing of act 10 plays after it was left";
  EXPECT_EQ(RecordFile().find(R"("SceneID":10)"), std::string::npos);
  EXPECT_EQ(Nav()->CurrentProcedure, 9);
}
INSTANTIATE_TEST_SUITE_P(Points, Act10Leaving,
                         ::testing::Values(LeavingPoint{"Introduction", 0}, LeavingPoint{"Wallet", 1},
                                           LeavingPoint{"Coins", 2}, LeavingPoint{"Counter", 3},
                                           LeavingPoint{"Exchange", 4}, LeavingPoint{"Summary", 5}),
                         [](const ::testing::TestParamInfo<LeavingPoint>& info) { return info.param.name; });

// ---------------------------------------------------------------- bad input

TEST_F(Act10Test, MissingClipsPicturesAndScenesAreLoggedAndTheActStillReachesItsEnd) {
  // Removed before the act opens, so that even the introduction is already missing.
  for (int i = 0; i < Constants::kAddressCount; ++i) {
    const std::string address = Constants::kAllAddresses[i];
    if (address.find("/MainTask/Task10/") != std::string::npos) RemoveClip(address);
  }
  RemoveClip(C::CommonTaiBangLa);
  Open();
  ASSERT_TRUE(world.RunUntil([&] { return Act()->GetNodeActive("mScene1"); }, 10.0));
  // A wallet with only its first two notes' pictures, and no coins' scene: what is there goes on.
  auto* wallet = Wallet();
  wallet->SMoney10 = {};
  wallet->BMoney20 = {};
  Board()->Money50 = {};
  Act()->NewScene2Panel = nullptr;
  // Two of the four exchanges are altered. A draw of three leaves out just one, so at least one
  // altered exchange is played whatever the seed, and the log check at the end can rely on it.
  for (auto* item : {Exchanges()->RandomItems[0].get(), Exchanges()->RandomItems[1].get()})
    item->Game3DragItems->Posobj->audio = "";
  ASSERT_TRUE(world.RunUntil([&] { return wallet->Draggable(); }, 10.0));
  // The steps are written out here because UntilCoins would wait for a coin scene that this test
  // has taken away.
  for (int i = 0; i < 6; ++i) LayNote();
  EXPECT_TRUE(wallet->IsSucc);
  ASSERT_TRUE(world.RunUntil([&] { return Note10()->Draggable(); }, 30.0)) << "on past the coins' scene";
  ChangeNoteTen();
  PlayExchanges();
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 11; }, 60.0)) << world.log().Joined();
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "未找到音频"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "has no narration"));
  EXPECT_NE(RecordFile().find(R"({"SceneID":10,"Finished":true})"), std::string::npos);
}

TEST_F(Act10Test, ACoinSceneWithoutItsCoinsIsLoggedAndEndsSoTheChangingFollows) {
  UntilWalletFree();
  // Removed while the wallet is still being played, before the coin scene starts and looks for its
  // coins.
  Act()->NewScene2Panel->_clickItem = {};
  for (int i = 0; i < 6; ++i) LayNote();
  ASSERT_TRUE(world.RunUntil([&] { return Note10()->Draggable(); }, 30.0));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "[bus] act 10 has no coins to tap"));
}

}  // namespace
}  // namespace orvo::bus
