// Chapter 10 on its shipped page with a fixed seed: the ten rows of seats and their names, the tickets
// for five distinct free seats, the drops (silent outside the seat area, the error and the ticket's
// shake on a wrong seat, the seating, the thank-you in the passenger's voice, the next passenger), the
// ending 3 s after the fifth, and a row template or picture that does not load.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "subgames/train/chapter10/Chapter10.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;

// Thanks() adds up the plays of these clips, so a new thank-you in the chapter has to be listed
// here as well or it goes uncounted.
const std::vector<std::string> kAllThanks = {C::Chapter10ThankyouMan,  C::Chapter10ThankyouMan2, C::Chapter10ThankyouWoMen,
                                             C::Chapter10ThankyouWoMen2, C::Chapter10ChildWoMen1, C::Chapter10ChildMan1,
                                             C::Chapter10ChildMan2};

// Opens the chapter on page 11 and gives the tests short ways to its passenger, ticket, sounds and
// animation state.
class Chapter10Test : public testing::TrainVisit {
 protected:
  void SetUp() override {
    TrainVisit::SetUp();
    // Seeded before the page opens, because opening already draws the first passenger and seat;
    // this keeps the draws repeatable.
    engine::Random::InitState(10);
    Clip(C::Chapter10KCB, 1.0);
    Clip(C::SuccSound, 0.5);
    Clip(C::ErrorSound, 0.5);
    for (const auto& thanks : kAllThanks) Clip(thanks, 0.5);
  }
  // Returns once the first passenger has a seat assigned and is fully faded in, so a test can read
  // the ticket and start dragging at once.
  void Open() {
    page = OpenChapter<Chapter10MainUI>(11, 5.0);
    ASSERT_NE(page, nullptr);
    play = page->Play();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return play->dragItem && play->dragItem->Posobj && Alpha() == 1.0f; }, 2.0));
  }
  engine::SceneObject* Passenger() const { return Node(page, "mMainPlay/Passenger"); }
  // The seat the current ticket names. It changes when the next passenger is presented, which the
  // tests use as the sign of that moment.
  Chapter10ResponseItem* Ticketed() const { return play->dragItem->Posobj.get(); }
  float Alpha() const { return play->canvasGroup->alpha; }
  std::string Ticket() const { return play->ticketNum->text; }
  // Which thank-you is played is partly random, so the tests compare this sum before and after a
  // drop instead of one clip's count.
  size_t Thanks() {
    size_t n = 0;
    for (const auto& clip : kAllThanks) n += Single(clip);
    return n;
  }
  // Drags the passenger onto a seat and lets the drop settle.
  void DropOn(const Chapter10ResponseItem* seat) { DragTo(ScreenOf(Passenger()), ScreenOf(seat->sceneObject())); }
  bool TicketShakes() {
    return play->anim->GetCurrentAnimatorStateInfo(0).IsName(Chapter10LevelPlay::kTicketAnim);
  }

  // Neither pointer is owned, and both belong to one opening of the page; a test that opens it
  // again has to fetch them anew.
  Chapter10MainUI* page = nullptr;
  Chapter10LevelPlay* play = nullptr;
};

TEST_F(Chapter10Test, TheTenRowsAreBuiltInOrderWithSeatNamesFrom01AToTenFAndNoE) {
  Open();
  ASSERT_EQ(play->list.size(), 50u) << "ten rows of five seats";
  const char* letters = "ABCDF";
  for (size_t k = 0; k < 50; ++k) {
    const auto& seat = play->list[k];
    // Seat k is in row k / 5 at place k % 5: k = 47 gives row 9 and index 2, named "10C".
    const int row = static_cast<int>(k / 5);
    const int index = static_cast<int>(k % 5);
    EXPECT_EQ(seat->row, row) << k;
    EXPECT_EQ(seat->index, index) << k;
    // Rows count from 0 and names from 1, padded to two digits; only the tenth row needs no
    // leading zero.
    const std::string number = row < 9 ? "0" + std::to_string(row + 1) : "10";
    EXPECT_EQ(seat->seatID->text, number + letters[index]) << k;
    EXPECT_TRUE(seat->noneGo->sceneObject()->activeSelf()) << "every seat free at first";
    EXPECT_FALSE(seat->haveGo->sceneObject()->activeSelf());
    EXPECT_FALSE(seat->roleImg->sceneObject()->activeSelf());
    EXPECT_FALSE(seat->effNode->activeSelf());
  }
  // The rows stand side by side in creation order.
  EXPECT_LT(ScreenOf(play->list[0]->sceneObject()).x, ScreenOf(play->list[5]->sceneObject()).x);
  EXPECT_LT(ScreenOf(play->list[40]->sceneObject()).x, ScreenOf(play->list[45]->sceneObject()).x);

  struct Case {
    int row;
    int index;
    const char* name;
  };
  // Index 3 gives D and index 4 gives F, as E is left out. An index outside 0 to 4 gives the row
  // number without a letter.
  const Case cases[] = {{0, 0, "01A"}, {0, 2, "01C"}, {8, 3, "09D"}, {9, 4, "10F"}, {9, 0, "10A"}, {4, 5, "05"}, {4, -1, "05"}};
  // One seat is enough for all cases, since the name is worked out from `row` and `index` at each
  // call.
  Chapter10ResponseItem* seat = play->list[0].get();
  for (const Case& c : cases) {
    seat->row = c.row;
    seat->index = c.index;
    EXPECT_EQ(seat->GetSeatEnglishName(), c.name) << c.row << " " << c.index;
  }
}

TEST_F(Chapter10Test, TheVoiceGroupInTheSeatedValueChoosesTheThankYou) {
  Open();
  Chapter10ResponseItem* seat = play->list[0].get();
  struct Case {
    std::string url;
    std::set<std::string> clips;
  };
  // Roles 1 and 4 share the same two clips. The last three addresses, with an unlisted group, no
  // underscore, or nothing after it, yield an empty name.
  const Case cases[] = {
      {C::Chapter10SitRole1, {C::Chapter10ThankyouMan, C::Chapter10ThankyouMan2}},
      {C::Chapter10SitRole4, {C::Chapter10ThankyouMan, C::Chapter10ThankyouMan2}},
      {C::Chapter10SitRole2, {C::Chapter10ThankyouWoMen, C::Chapter10ThankyouWoMen2}},
      {C::Chapter10SitRole5, {C::Chapter10ChildWoMen1}},
      {C::Chapter10SitRole3, {C::Chapter10ChildMan1, C::Chapter10ChildMan2}},
      {"Assets/x.png_2", {""}},
      {"Assets/x.png", {""}},
      {"Assets/x.png_", {""}},
  };
  for (const Case& c : cases) {
    seat->url = c.url;
    std::set<std::string> heard;
    // Forty draws make it practically certain that both clips of a pair turn up, while comparing
    // whole sets also catches a clip from the wrong group.
    for (int i = 0; i < 40; ++i) heard.insert(seat->GetVoiceName());
    EXPECT_EQ(heard, c.clips) << c.url;
  }
}

TEST_F(Chapter10Test, FivePassengersSitOnFiveDistinctTicketedSeatsAndTheEndComesThreeSecondsAfterTheLastIsGone) {
  // Holds the seat order of each visit; two entries at the end mean the two openings drew
  // differently.
  std::set<std::vector<int>> orders;
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    if (visit == 0) {
      Open();
    } else {
      // The navigator moved on to the next chapter.
      ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 12; }, 1.0));
      Goto(11);
      // The pointers from the first visit are replaced before anything reads the page again.
      page = Page<Chapter10MainUI>();
      ASSERT_TRUE(world.RunUntil([&] { return !page->MaskActive(); }, 5.0));
      play = page->Play();
      ASSERT_TRUE(world.RunUntil([&] { return play->dragItem->Posobj && Alpha() == 1.0f; }, 2.0));
    }
    std::set<std::string> keys;
    std::vector<int> seats;
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(k);
      // Kept in a local because Ticketed() already names the next passenger's seat about 1 s after
      // the drop.
      Chapter10ResponseItem* seat = Ticketed();
      ASSERT_NE(seat, nullptr);
      const std::string key = play->mCurKey;
      keys.insert(key);
      // Turns row and index back into the place in the list: row 9, index 4 is seat 49.
      seats.push_back(seat->row * 5 + seat->index);
      EXPECT_EQ(Ticket(), "19车" + seat->GetSeatEnglishName() + "号");
      // The dictionary leads from the standing picture's address to the seated value, which is
      // stored on the seat. It is read before the drop, while the passenger's entry is still
      // there.
      EXPECT_EQ(seat->url, play->dragItemSpriteDic.at(key));
      EXPECT_EQ(play->dragImg->sprite->address, key);
      // The log names only the file, so the key is cut after its last slash.
      EXPECT_TRUE(world.log().Contains("chapter 10: passenger " + key.substr(key.rfind('/') + 1) + " to seat " +
                                       seat->GetSeatEnglishName()));
      // Sound counts keep growing through the test, so each drop is measured against the count
      // just before it.
      const size_t succ = Single(C::SuccSound);
      const size_t thanks = Thanks();
      DropOn(seat);
      EXPECT_EQ(Single(C::SuccSound), succ + 1);
      EXPECT_EQ(Alpha(), 0.0f) << "the passenger sits down";
      EXPECT_TRUE(seat->haveGo->sceneObject()->activeSelf());
      EXPECT_TRUE(seat->roleImg->sceneObject()->activeSelf());
      EXPECT_FALSE(seat->noneGo->sceneObject()->activeSelf());
      // The seated value is a picture address and a voice group joined by an underscore:
      // "Assets/x.png_2" would show "Assets/x.png".
      EXPECT_EQ(seat->roleImg->sprite->address, seat->url.substr(0, seat->url.find('_')));
      EXPECT_TRUE(seat->effNode->activeSelf());
      // The fifth passenger has no successor to wait for; what follows that drop is checked after
      // the loop.
      if (k < 4) {
        // The next passenger 1 s after the success sound, while the effect still shows.
        world.RunFor(0.8);
        EXPECT_EQ(Ticketed(), seat) << "not before 1 s";
        // Together with the 0.8 s above, this limit brackets the change between 0.8 and 1.2 s
        // after the drop has settled.
        ASSERT_TRUE(world.RunUntil([&] { return Ticketed() != seat; }, 0.4));
        EXPECT_TRUE(seat->effNode->activeSelf());
        EXPECT_EQ(Thanks(), thanks) << "the thank-you after the effect";
        ASSERT_TRUE(world.RunUntil([&] { return Alpha() == 1.0f; }, 0.3));
        ASSERT_TRUE(world.RunUntil([&] { return !seat->effNode->activeSelf(); }, 0.6));
        // The thank-you follows the end of the effect, so it gets two more frames to start.
        world.Step(2);
        EXPECT_EQ(Thanks(), thanks + 1);
      }
    }
    EXPECT_EQ(keys.size(), 5u) << "each passenger once";
    EXPECT_EQ(std::set<int>(seats.begin(), seats.end()).size(), 5u) << "five distinct seats";
    orders.insert(seats);
    // The fifth's success sound is followed 1 s later by the passenger's picture going, then 3 s.
    ASSERT_TRUE(world.RunUntil([&] { return !Passenger()->activeSelf(); }, 1.2));
    const auto recorded = [&] { return world.log().Count(R"(TdMainTaskRecord.json [{"SceneID":11,"Finished":true}])"); };
    // The first visit has already written this same line once, so the second must be measured by
    // the increase.
    const size_t before = recorded();
    world.RunFor(2.8);
    EXPECT_EQ(recorded(), before) << "not before 3 s";
    // The write has to fall between 2.8 and 3.2 s after the passenger's picture has gone.
    world.RunFor(0.4);
    EXPECT_EQ(recorded(), before + 1) << "3 s after the fifth";
  }
  EXPECT_EQ(orders.size(), 2u) << "each opening draws new seats";
}

TEST_F(Chapter10Test, EachSeatIsGivenOnceAndWithNoneLeftNoPassengerIsPresented) {
  Open();
  // Leaves a single row of five seats. The seat already given to the first passenger is forgotten
  // as well, so exactly five draws succeed and the sixth returns -1.
  play->list.resize(5);
  play->resultIndex.clear();
  std::set<int> given;
  for (int k = 0; k < 5; ++k) given.insert(play->RandomPos());
  EXPECT_EQ(given, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(play->RandomPos(), -1);
  EXPECT_TRUE(world.log().Contains("chapter 10: no free seat, no passenger presented"));
  const std::string ticket = Ticket();
  // Emptied first, so that a seat assigned by CheckNext would show up in the check below.
  play->dragItem->Posobj = {};
  play->CheckNext();
  EXPECT_FALSE(play->dragItem->Posobj) << "no seat, no passenger";
  EXPECT_EQ(Ticket(), ticket);
}

TEST_F(Chapter10Test, ADropOutsideTheSeatAreaIsSilentAndOnAWrongSeatTheErrorComesThenTheTicketShakes) {
  Open();
  const auto start = Passenger()->GetComponent<engine::ui::RectTransform>()->anchoredPosition();
  const std::string ticket = Ticket();
  // Away from the carriage: nothing heard, nothing shaken.
  DragTo(ScreenOf(Passenger()), ScreenOf(Node(page, "mMainPlay/Ticket")), 6);
  // Longer than the 1 s a wrong seat takes to shake the ticket, so a late reaction would be
  // noticed too.
  world.RunFor(1.5);
  EXPECT_EQ(Single(C::ErrorSound), 0u);
  EXPECT_EQ(Single(C::SuccSound), 0u);
  EXPECT_FALSE(TicketShakes());
  EXPECT_EQ(Passenger()->GetComponent<engine::ui::RectTransform>()->anchoredPosition(), start);

  // Takes the first seat, or the second if the first is the ticketed one, so the drop is wrong
  // whatever was drawn.
  Chapter10ResponseItem* wrong = play->list[0].get() == Ticketed() ? play->list[1].get() : play->list[0].get();
  DropOn(wrong);
  EXPECT_EQ(Single(C::ErrorSound), 1u);
  EXPECT_EQ(Passenger()->GetComponent<engine::ui::RectTransform>()->anchoredPosition(), start);
  EXPECT_FALSE(wrong->haveGo->sceneObject()->activeSelf());
  world.RunFor(0.8);
  EXPECT_FALSE(TicketShakes()) << "not before 1 s";
  // Brings the wait to 1.1 s; the error sound comes at the drop and the shake about 1 s after it.
  world.RunFor(0.3);
  EXPECT_TRUE(TicketShakes());
  EXPECT_EQ(Ticket(), ticket) << "the same passenger tries again";
  EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(Chapter10Test, ASeatedPassengerIsNotDraggedAgainBeforeTheNextOneComes) {
  Open();
  Chapter10ResponseItem* seat = Ticketed();
  DropOn(seat);
  ASSERT_EQ(Single(C::SuccSound), 1u);
  // Invisible but still under the finger: a second drop must not seat anyone twice.
  DropOn(seat);
  EXPECT_EQ(Single(C::SuccSound), 1u);
  ASSERT_TRUE(world.RunUntil([&] { return Ticketed() != seat; }, 1.5));
  // Gives the next passenger time to fade in before being dragged.
  world.RunFor(1.0);
  EXPECT_EQ(play->dragItemSpriteDic.size(), 4u) << "one passenger seated, four to come";
  // One seat for the seated passenger and one for the next; together with the four entries left,
  // this shows that the second drop used up nothing.
  EXPECT_EQ(play->resultIndex.size(), 2u);
  DropOn(Ticketed());
  EXPECT_EQ(Single(C::SuccSound), 2u) << "the next passenger can be dragged";
}

TEST_F(Chapter10Test, ARowTemplateOrAPictureThatDoesNotLoadIsLoggedWithoutACrash) {
  {
    SCOPED_TRACE("no standing picture");
    // The first passenger is drawn at random, so all five standing pictures have to be missing for
    // the failure to be certain.
    shell->assets[C::Chapter10Role1] = nullptr;
    shell->assets[C::Chapter10Role2] = nullptr;
    shell->assets[C::Chapter10Role3] = nullptr;
    shell->assets[C::Chapter10Role4] = nullptr;
    shell->assets[C::Chapter10Role5] = nullptr;
    Open();
    EXPECT_TRUE(world.log().Contains("chapter 10: no picture at "));
    EXPECT_EQ(Alpha(), 1.0f) << "the passenger can still be placed";
    DropOn(Ticketed());
    EXPECT_EQ(Single(C::SuccSound), 1u);
  }
  {
    SCOPED_TRACE("no row template");
    // Removed before the page is opened again, because the rows are built on opening.
    shell->assets[C::Chapter10RowItemTemplate] = nullptr;
    Goto(11);
    page = Page<Chapter10MainUI>();
    play = page->Play();
    // Open() cannot be used here: it waits for a passenger with a seat at full alpha, which never
    // comes without rows.
    ASSERT_TRUE(world.RunUntil([&] { return !page->MaskActive(); }, 5.0));
    world.Step(5);
    EXPECT_TRUE(world.log().Contains("chapter 10: row 1 skipped"));
    // Rows are numbered from 1 in the log; finding the tenth shows that the first failure did not
    // stop the building.
    EXPECT_TRUE(world.log().Contains("chapter 10: row 10 skipped"));
    EXPECT_TRUE(world.log().Contains("chapter 10: no free seat, no passenger presented"));
    EXPECT_TRUE(play->list.empty());
    EXPECT_EQ(Alpha(), 0.0f) << "no passenger without a seat";
    EXPECT_FALSE(play->dragItem->Posobj);
    Nav()->BtnPreClicked();
    EXPECT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 10; }, 5.0)) << "the navigator still leaves the chapter";
  }
}

}  // namespace
}  // namespace orvo::train
