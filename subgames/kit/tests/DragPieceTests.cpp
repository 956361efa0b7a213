#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/tests/UiTestSupport.h"
#include "subgames/kit/drag/DragPiece.h"

using engine::Vec2;
using engine::Vec3;
using orvo::kit::DragPiece;
namespace ts = engine::ui::testsupport;

namespace {

// A piece and a marker on an overlay canvas, where a screen point lies on the canvas plane as it is.
struct DragPieceTest : engine::testing::WorldTest {
  engine::ui::RectTransform* piece = nullptr;
  engine::ui::RectTransform* marker = nullptr;
  engine::ui::PointerEventData finger;
  void SetUp() override {
    auto* canvas = ts::MakeCanvas("Canvas");
    piece = ts::Place(&canvas->object(), "Piece", {100, 100}, {50, 50});
    marker = ts::Place(&canvas->object(), "Marker", {300, 40}, {10, 10});
  }
  void At(Vec2 p) { finger.position = p; }
  void Press(Vec2 p) {
    finger.pressPosition = p;
    finger.position = p;
  }
  // Set far behind where the screen's rays start: no screen point lands on its plane.
  void PutBehindTheScreen(engine::ui::RectTransform& rt) {
    const Vec3 p = rt.position();
    rt.SetPosition({p.x, p.y, -1e6f});
  }
};

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(DragPieceTest, TheGrabOffsetIsKeptOnlyForAPrecisePiece) {
  const Vec3 home = piece->position();
  Press({110, 95});
  ExpectNear(DragPiece::GrabOffset(*piece, finger, true), home - Vec3(110, 95, home.z));
  ExpectNear(DragPiece::GrabOffset(*piece, finger, false), Vec3(0, 0, 0));
}

// A quick drag is recognised a long first step after the press; the piece keeps the point that was
// pressed under the finger all the same.
TEST_F(DragPieceTest, TheGrabOffsetIsTakenWhereTheFingerPressedNotWhereTheDragWasRecognised) {
  const Vec3 home = piece->position();
  Press({110, 95});
  At({410, 295});
  const Vec3 offset = DragPiece::GrabOffset(*piece, finger, true);
  ExpectNear(offset, home - Vec3(110, 95, home.z));
  ASSERT_TRUE(DragPiece::Follow(*piece, finger, offset));
  ExpectNear(piece->position(), home + Vec3(300, 200, 0));
}

TEST_F(DragPieceTest, TheGrabOffsetIsTakenAtTheGivenPointForWhatMoves) {
  // The finger has already moved on; the offset is taken where it went down, for the marker.
  At({400, 400});
  const Vec3 offset = DragPiece::GrabOffset(*piece, *marker, {120, 80}, nullptr, true);
  const Vec3 markerAt = marker->position();
  ExpectNear(offset, markerAt - Vec3(120, 80, markerAt.z));
}

TEST_F(DragPieceTest, APieceFollowsTheFingerKeepingItsOffset) {
  const Vec3 home = piece->position();
  Press({110, 95});
  const Vec3 offset = DragPiece::GrabOffset(*piece, finger, true);
  At({210, 145});
  ASSERT_TRUE(DragPiece::Follow(*piece, finger, offset));
  ExpectNear(piece->position(), home + Vec3(100, 50, 0));
}

TEST_F(DragPieceTest, WhatMovesFollowsTheFingerOnAnotherPlane) {
  const Vec3 pieceHome = piece->position();
  At({250, 60});
  ASSERT_TRUE(DragPiece::Follow(*piece, *marker, finger, Vec3(5, -5, 0)));
  ExpectNear(marker->position(), Vec3(255, 55, pieceHome.z));
  ExpectNear(piece->position(), pieceHome);
}

TEST_F(DragPieceTest, APointOffThePlaneGivesNoOffsetAndNoMove) {
  PutBehindTheScreen(*piece);
  const Vec3 home = piece->position();
  const Vec3 markerHome = marker->position();
  Press({110, 95});
  ExpectNear(DragPiece::GrabOffset(*piece, finger, true), Vec3(0, 0, 0));
  EXPECT_FALSE(DragPiece::Follow(*piece, finger, Vec3(1, 1, 0)));
  EXPECT_FALSE(DragPiece::Follow(*piece, *marker, finger, Vec3(1, 1, 0)));
  ExpectNear(piece->position(), home);
  ExpectNear(marker->position(), markerHome);
}

}  // namespace
