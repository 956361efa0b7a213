#pragma once
// The track check of chapter 2 on a grid of 7 columns and 5 rows of position ids (row × 7 + col): each
// train walks greedily from its start position, trying Right, Up, Down, Left, and never backtracks; a
// junction (a cell with three openings) sends it on through its fixed exit. A walk ends on the end
// point, or stuck (1000) where no move is open or where it would enter a position a second time.
#include <cstdint>
#include <map>
#include <vector>

namespace orvo::train {

enum class CellDirection : int32_t { None = 0, Up = 1, Right = 2, Down = 3, Left = 4 };

// The quarter turn clockwise: Up to Right, Right to Down, Down to Left, Left to Up; else None.
CellDirection FixDir(CellDirection d);
CellDirection Opposite(CellDirection d);

struct TrackCell {
  int cellID = 0;
  std::vector<CellDirection> dir;
  CellDirection correctDir = CellDirection::None;
};

class TrackSearch {
 public:
  static constexpr int kStuck = 1000;
  static constexpr int kNoNeighbour = -1;

  int column = 7;
  int rows = 5;
  std::vector<CellDirection> allDirs = {CellDirection::Right, CellDirection::Up, CellDirection::Down,
                                        CellDirection::Left};
  std::vector<TrackCell> cells;
  std::vector<int> trainsInCellID;
  int trainsEndPointID = 0;
  std::vector<int> trainsCurPosID;
  // Per train: the positions passed in the last check, without the start, ending with the end point
  // or kStuck. Lists are emptied, never removed, so every train always has one.
  std::map<int, std::vector<int>> pathDic;

  // Start positions in place, one empty path per train.
  void Reset();
  // Empties the paths, walks every train; true when every path ends on the end point.
  bool Check();

  void CreateTrainPath(int index);
  int FindNextMoveToCell(int index);
  bool IsReachEndPoint(const TrackCell* cell, CellDirection d, int index) const;
  int GetNextCellIDByDir(CellDirection d, int index) const;
  static bool IsIncludeDir(const TrackCell* cell, CellDirection d);
  int IsCorrect(CellDirection d, int index) const;
  bool CheckNextCell(int id, CellDirection d) const;
  static bool IsNextDirCorrect(const TrackCell* cell, CellDirection d);
  const TrackCell* CellAt(int id) const;
  // Trains whose last path ends on the end point.
  int TrainsArrived() const;
};

}  // namespace orvo::train
