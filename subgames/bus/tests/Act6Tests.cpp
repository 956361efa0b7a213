// Act 6 on the shipped content: the wardrobe's four stages, the pieces tried on the driver, the locks
// while a piece is answered and the end of the act.
#include <gtest/gtest.h>

#include "subgames/bus/act6/Task6Page.h"
#include "subgames/bus/tests/BusWorld.h"

namespace orvo::bus {
namespace {

using C = Constants;

// Plays act 6 by dragging pieces on the screen, as a child would. OpenActSix and UntilFree bring
// the act to a stage whose pieces accept drags, Wear drops one piece on its place, and
// WearEveryRightPiece repeats this through the four stages. The tests read the outcome from the
// act's stage index, from what the place wears and from the counts of clips played.
class Act6Test : public testing::BusVisit {
 protected:
  Task6Page* Act() const { return Page<Task6Page>(); }

  void OpenActSix() {
    EnterAndOpen(6, 5);
  }
  // Looks the name up in the stage that is current at the time of the call, so "Correct" means
  // another object once CurrentEquipmentIndex has moved on. A test that still needs the earlier
  // piece has to keep its pointer.
  Task6DragItem* Piece(const char* name) const { return Act()->Piece(Act()->CurrentEquipmentIndex, name); }
  // Waits until the current stage's pieces can be dragged.
  void UntilFree() {
    ASSERT_TRUE(world.RunUntil(
        [&] {
          // Looked up again on each poll, because the stage may change while waiting. The null
          // test must come first, as the other two conditions go through the pointer.
          auto* piece = Piece("Correct");
          return piece != nullptr && piece->Draggable() && piece->sceneObject()->activeInHierarchy();
        },
        15.0))
        << world.log().Joined();
  }
  engine::Vec2 At(const engine::Component* c) const { return ScreenOf(*c->sceneObject()); }
  // Drops the piece on its own Posobj, for right and wrong pieces alike. It does not check that
  // the piece can be dragged, so it also serves to try a drop that must be refused.
  void Wear(Task6DragItem* piece) { DragAlong(At(piece), {At(piece->Posobj.get())}); }
  // Wears the right piece of every stage, up to the closing narration.
  void WearEveryRightPiece() {
    for (int stage = 0; stage < 4; ++stage) {
      UntilFree();
      Wear(Piece("Correct"));
      // The index stops at 3, so waiting for stage + 1 makes sense after stages 0 to 2 alone. The
      // fourth piece is confirmed by the closing narration instead.
      if (stage < 3) {
        ASSERT_TRUE(world.RunUntil([&] { return Act()->CurrentEquipmentIndex == stage + 1; }, 10.0));
      }
    }
    ASSERT_TRUE(world.RunUntil([&] { return Single(C::Task6QuanBuChuanHao) == 1; }, 10.0));
  }
  size_t Named(const Task6DragItem* piece) { return Single(piece->Clip); }
};

TEST_F(Act6Test, ADropOffThePlaceIsSilentAndBlocksNothing) {
  OpenActSix();
  UntilFree();
  Task6DragItem* piece = Piece("Error1");
  const engine::Vec2 home = At(piece);
  DragAlong(home, {{960.0f, 1000.0f}});
  EXPECT_LT(glm::distance(At(piece), home), 0.5f);
  // The counts are unsigned, so the sum is 0 only if neither the success nor the error clip was
  // played.
  EXPECT_EQ(Single(C::CommonSucc) + Single(C::CommonError), 0u);
  EXPECT_EQ(Named(piece), 0u);
  EXPECT_TRUE(piece->Mask->activeSelf());
  EXPECT_TRUE(Piece("Correct")->Draggable()) << "no block";
  EXPECT_EQ(piece->Posobj->Worn(), "");
  // On the place of another stage's piece: the same.
  Task6ResponseItem* other = Act()->Task6ResponseItems.at(1).get();
  // If both stages shared one place, the next drop would land on the piece's own place and be
  // answered, so the test stops here in that case.
  ASSERT_NE(other, piece->Posobj.get());
  DragAlong(At(piece), {At(other)});
  EXPECT_EQ(Single(C::CommonSucc) + Single(C::CommonError), 0u);
  EXPECT_EQ(other->Worn(), "");
  EXPECT_TRUE(piece->Shown());
}

TEST_F(Act6Test, AWrongPieceIsWornNamedTakenOffAndCanBeTriedAgain) {
  OpenActSix();
  UntilFree();
  Task6DragItem* wrong = Piece("Error2");
  Wear(wrong);
  EXPECT_TRUE(world.log().Contains("拖拽错误"));
  EXPECT_EQ(wrong->Posobj->Worn(), "Error2");
  EXPECT_FALSE(wrong->Shown());
  EXPECT_FALSE(wrong->Mask->activeSelf());
  EXPECT_EQ(Single(C::CommonError), 1u);
  EXPECT_FALSE(Piece("Correct")->Draggable()) << "every piece waits while it is answered";
  // The waits add up from the drop: at 1.4 s the piece is not yet named, at 1.6 s it is, at 3.4 s
  // it is still worn and at 3.7 s it is back. Changing one wait shifts the checks that follow it.
  world.RunFor(1.4);
  EXPECT_EQ(Named(wrong), 0u) << "named after the error clip";
  world.RunFor(0.2);
  EXPECT_EQ(Named(wrong), 1u);
  world.RunFor(1.8);
  EXPECT_EQ(wrong->Posobj->Worn(), "Error2") << "worn while it is named";
  world.RunFor(0.3);
  EXPECT_EQ(wrong->Posobj->Worn(), "");
  EXPECT_TRUE(wrong->Shown());
  EXPECT_TRUE(wrong->Mask->activeSelf());
  EXPECT_TRUE(wrong->Draggable());
  Wear(wrong);
  EXPECT_EQ(Single(C::CommonError), 2u) << "tried again";
  EXPECT_EQ(Act()->CurrentEquipmentIndex, 0);
}

TEST_F(Act6Test, DropsAreLockedDuringTheIntroAndEachAnswerAndTheWardrobeClosesHalfASecondBetweenStages) {
  OpenActSix();
  Settle();
  EXPECT_FALSE(Piece("Correct")->Draggable()) << "during the intro";
  const engine::Vec2 home = At(Piece("Correct"));
  DragAlong(home, {At(Piece("Correct")->Posobj.get())});
  EXPECT_EQ(Piece("Correct")->Posobj->Worn(), "");
  EXPECT_EQ(Multiple(C::CommonSelect), 0u);
  // Walks the three stages that have a successor. After the fourth the wardrobe moves to no
  // further stage, which has its own test.
  for (int stage = 0; stage < 3; ++stage) {
    SCOPED_TRACE(stage);
    UntilFree();
    // Kept as a pointer: after the index advances, Piece("Correct") would return the next stage's
    // piece, while the checks below are about this one.
    Task6DragItem* right = Piece("Correct");
    Wear(right);
    EXPECT_TRUE(world.log().Contains("拖拽正确"));
    EXPECT_EQ(right->Posobj->Worn(), "Correct");
    // Another piece dropped on its place while this one is answered does nothing.
    Task6DragItem* other = Piece("Error1");
    EXPECT_FALSE(other->Draggable());
    Wear(other);
    EXPECT_EQ(right->Posobj->Worn(), "Correct");
    ASSERT_TRUE(world.RunUntil([&] { return !Act()->OpenDoor(); }, 10.0));
    // The index has already advanced when the door is first seen closed, so the change of stage is
    // hidden behind it. The door is still closed 0.4 s later and open again after 0.6 s.
    EXPECT_EQ(Act()->CurrentEquipmentIndex, stage + 1);
    EXPECT_TRUE(right->IsSucc);
    world.RunFor(0.4);
    EXPECT_FALSE(Act()->OpenDoor()) << "closed for half a second";
    world.RunFor(0.2);
    EXPECT_TRUE(Act()->OpenDoor());
    for (int g = 0; g < 4; ++g)
      EXPECT_EQ(Act()->DragItems[static_cast<size_t>(g)]->activeSelf(), g == stage + 1) << g;
    EXPECT_EQ(right->Posobj->Worn(), "Correct") << "the right pieces stay on";
  }
}

TEST_F(Act6Test, TheFourthRightPieceEndsTheActAfterTheClosingNarration) {
  OpenActSix();
  WearEveryRightPiece();
  EXPECT_EQ(Act()->CurrentEquipmentIndex, 3) << "no further stage";
  // The searched text ends at the comma, so it would match an entry for act 6 with either value of
  // Finished. No entry at all may exist while the narration runs.
  EXPECT_EQ(RecordFile().find(R"({"SceneID":6,)"), std::string::npos);
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 7; }, 5.0));
  EXPECT_NE(RecordFile().find(R"({"SceneID":6,"Finished":true})"), std::string::npos);
}

TEST_F(Act6Test, LeavingDuringTheClosingNarrationRecordsNothing) {
  OpenActSix();
  WearEveryRightPiece();
  Nav()->BtnPreClicked();
  ASSERT_TRUE(world.RunUntil([&] { return OpenAct() == 5; }, 3.0));
  // The test before this one sees the act end within 5 s of the same moment. Waiting at least as
  // long here would reveal an ending that still fires after the page was left.
  world.RunFor(5.0);
  EXPECT_EQ(RecordFile().find(R"({"SceneID":6,)"), std::string::npos);
}

TEST_F(Act6Test, ARightPieceWhoseClipsAreMissingStillCounts) {
  RemoveClip(C::CommonSucc);
  OpenActSix();
  UntilFree();
  Task6DragItem* right = Piece("Correct");
  // This clip's name is known from the piece itself, so it can be removed only after the act is
  // open, unlike the common success clip above.
  RemoveClip(right->Clip);
  Wear(right);
  ASSERT_TRUE(world.RunUntil([&] { return Act()->CurrentEquipmentIndex == 1; }, 3.0)) << world.log().Joined();
  EXPECT_TRUE(right->IsSucc);
}

}  // namespace
}  // namespace orvo::bus
