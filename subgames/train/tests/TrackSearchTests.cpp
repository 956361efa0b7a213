// The track check of chapter 2 on 7 x 5 grids: greedy Right, Up, Down, Left without backtracking, the
// fixed exit of a junction, an end point off the grid or behind the right edge, two trains that both
// have to arrive, and walks that would go round for ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "subgames/train/chapter2/TrackSearch.h"

namespace orvo::train {
namespace {

using D = CellDirection;
constexpr D U = D::Up, R = D::Right, Dn = D::Down, L = D::Left;

struct Case {
  const char* name;
  std::vector<TrackCell> cells;
  std::vector<int> starts;
  int end;
  bool arrives;
  std::vector<int> firstPath;  // train 0's path, ending on the end point or 1000
};

TrackSearch Grid(const Case& c) {
  TrackSearch s;
  s.cells = c.cells;
  s.trainsInCellID = c.starts;
  s.trainsEndPointID = c.end;
  s.Reset();
  return s;
}

TEST(TrackSearch, EachGridArrivesOrIsStuckAsItsTrackLeads) {
  const std::vector<Case> cases = {
      {"a straight row", {{15, {R, L}}, {16, {R, L}}, {17, {L, R}}}, {14}, 18, true, {15, 16, 17, 18}},
      {"a cell turned across the row", {{15, {R, L}}, {16, {U, Dn}}, {17, {L, R}}}, {14}, 18, false, {15, 1000}},
      // From the start the walk goes Right into a dead end and never comes back for the way down.
      {"greedy right beats a later down that would arrive",
       {{2, {L, R}}, {3, {L}}, {8, {U, R}}, {9, {L, R}}},
       {1},
       10,
       false,
       {2, 3, 1000}},
      {"the way down alone arrives", {{8, {U, R}}, {9, {L, R}}}, {1}, 10, true, {8, 9, 10}},
      {"a junction leaves by its fixed exit",
       {{15, {R, L}}, {16, {L, R, Dn}, Dn}, {17, {L, R}}, {23, {U, R}}, {24, {L, R}}},
       {14},
       25,
       true,
       {15, 16, 23, 24, 25}},
      {"a junction whose exit leads nowhere", {{15, {R, L}}, {16, {L, R, U}, U}, {17, {L, R}}}, {14}, 18, false, {15, 16, 9, 1000}},
      {"an end point below the grid", {{29, {U, Dn}}, {22, {Dn, U}}}, {15}, 36, true, {22, 29, 36}},
      {"an end point behind the right edge", {{12, {L, R}}, {13, {L, R}}}, {11}, 14, true, {12, 13, 14}},
      {"two junctions facing each other are stuck",
       {{15, {R, L}}, {16, {L, R, Dn}, R}, {17, {L, R, U}, L}},
       {14},
       20,
       false,
       {15, 16, 17, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackSearch s = Grid(c);
    EXPECT_EQ(s.Check(), c.arrives);
    EXPECT_EQ(s.pathDic[0], c.firstPath);
  }
}

TEST(TrackSearch, TwoTrainsBothHaveToArrive) {
  // Train 0 comes down a column into the junction at 17, train 1 up from below; both leave right.
  Case c{"two trains",
         {{8, {R, L}}, {9, {R, L}}, {10, {L, Dn}}, {17, {U, Dn, R}, R}, {18, {R, L}}, {19, {R, L}}, {22, {R, L}},
          {23, {R, L}}, {24, {L, U}}},
         {7, 21},
         20,
         true,
         {8, 9, 10, 17, 18, 19, 20}};
  TrackSearch s = Grid(c);
  EXPECT_TRUE(s.Check());
  EXPECT_EQ(s.pathDic[1], (std::vector<int>{22, 23, 24, 17, 18, 19, 20}));
  s.cells[8].dir = {L, Dn};  // 24 turned away from the junction
  EXPECT_FALSE(s.Check()) << "one train arriving is still a failure";
  EXPECT_EQ(s.TrainsArrived(), 1);
  EXPECT_EQ(s.pathDic.size(), 2u) << "every train keeps its path list";
}

TEST(TrackSearch, FourQuarterTurnsComeBackToTheStart) {
  const std::vector<D> start = {U, R, Dn};
  std::vector<D> dirs = start;
  for (int turn = 1; turn <= 4; ++turn) {
    for (auto& d : dirs) d = FixDir(d);
    if (turn < 4) {
      EXPECT_NE(dirs, start) << turn;
    }
  }
  EXPECT_EQ(dirs, start);
  EXPECT_EQ(FixDir(D::None), D::None);
  EXPECT_EQ(Opposite(R), L);
  EXPECT_EQ(Opposite(U), Dn);
}

}  // namespace
}  // namespace orvo::train
