/*
 * Walks each train over the grid one position at a time and judges whether all of them reach the
 * end point. Check resets the state, then runs CreateTrainPath per train, which asks
 * FindNextMoveToCell for the next id until it gets the end point or kStuck. Two shared fields
 * carry the walk: trainsCurPosID is what neighbour lookups start from, and pathDic both records
 * the walk and bars ids already passed.
 */
#include "subgames/train/chapter2/TrackSearch.h"

#include <algorithm>

namespace orvo::train {

CellDirection FixDir(CellDirection d) {
  switch (d) {
    case CellDirection::Up: return CellDirection::Right;
    case CellDirection::Right: return CellDirection::Down;
    case CellDirection::Down: return CellDirection::Left;
    case CellDirection::Left: return CellDirection::Up;
    default: return CellDirection::None;
  }
}

// Two quarter turns: Up becomes Right, then Down. None stays None.
CellDirection Opposite(CellDirection d) { return FixDir(FixDir(d)); }

void TrackSearch::Reset() {
  trainsCurPosID = trainsInCellID;
  for (size_t i = 0; i < trainsInCellID.size(); ++i) pathDic[static_cast<int>(i)].clear();
}

bool TrackSearch::Check() {
  Reset();
  for (size_t i = 0; i < trainsInCellID.size(); ++i) CreateTrainPath(static_cast<int>(i));
  return !trainsInCellID.empty() && TrainsArrived() == static_cast<int>(trainsInCellID.size());
}

int TrackSearch::TrainsArrived() const {
  int arrived = 0;
  for (size_t i = 0; i < trainsInCellID.size(); ++i) {
    auto it = pathDic.find(static_cast<int>(i));
    if (it != pathDic.end() && !it->second.empty() && it->second.back() == trainsEndPointID) ++arrived;
  }
  return arrived;
}

// Appends to the path without emptying it, so Reset has to come first, as in Check; otherwise ids
// from an earlier walk would count as passed.
void TrackSearch::CreateTrainPath(int index) {
  const size_t i = static_cast<size_t>(index);
  if (i >= trainsInCellID.size()) return;
  if (trainsCurPosID.size() < trainsInCellID.size()) trainsCurPosID = trainsInCellID;
  auto& path = pathDic[index];
  trainsCurPosID[i] = trainsInCellID[i];
  while (true) {
    int next = FindNextMoveToCell(index);
    // A walk that comes back to a place it passed would go round for ever (two junctions whose exits
    // face each other): it is stuck.
    const bool seen = next == trainsInCellID[i] || std::find(path.begin(), path.end(), next) != path.end();
    if (next != kStuck && next != trainsEndPointID && seen) next = kStuck;
    path.push_back(next);
    trainsCurPosID[i] = next;
    if (next == kStuck || next == trainsEndPointID) return;
  }
}

const TrackCell* TrackSearch::CellAt(int id) const {
  for (const auto& cell : cells) {
    if (cell.cellID == id) return &cell;
  }
  return nullptr;
}

int TrackSearch::FindNextMoveToCell(int index) {
  const size_t i = static_cast<size_t>(index);
  const int position = trainsCurPosID[i];
  const TrackCell* cell = CellAt(position);
  for (CellDirection d : allDirs) {
    if (IsReachEndPoint(cell, d, index)) return trainsEndPointID;
  }
  // A junction leaves through correctDir without a test that the neighbour opens towards it. An
  // exit onto an id without a cell, other than the end point, ends the walk stuck.
  if (cell != nullptr && cell->dir.size() == 3) return GetNextCellIDByDir(cell->correctDir, index);
  // On the start position all four sides are tried, whatever openings a cell there has; later
  // positions need an opening on the side they leave by.
  const bool onStart = position == trainsInCellID[i];
  for (CellDirection d : allDirs) {
    if (onStart || IsIncludeDir(cell, d)) {
      const int id = IsCorrect(d, index);
      if (id >= 0) return id;
    }
  }
  return kStuck;
}

bool TrackSearch::IsReachEndPoint(const TrackCell* cell, CellDirection d, int index) const {
  return cell != nullptr && IsIncludeDir(cell, d) && GetNextCellIDByDir(d, index) == trainsEndPointID;
}

int TrackSearch::GetNextCellIDByDir(CellDirection d, int index) const {
  const int p = trainsCurPosID[static_cast<size_t>(index)];
  // With 7 columns, id 9 is row 1, column 2: Up gives 2, Right 10, Down 16 and Left 8.
  const int row = p / column;
  const int col = p % column;
  switch (d) {
    case CellDirection::Up: return row > 0 ? p - column : kNoNeighbour;
    case CellDirection::Right: return p + 1;
    case CellDirection::Down: return row < rows ? p + column : kNoNeighbour;
    case CellDirection::Left: return col > 1 ? p - 1 : kNoNeighbour;
    default: return kNoNeighbour;
  }
}

bool TrackSearch::IsIncludeDir(const TrackCell* cell, CellDirection d) {
  return cell != nullptr && std::find(cell->dir.begin(), cell->dir.end(), d) != cell->dir.end();
}

int TrackSearch::IsCorrect(CellDirection d, int index) const {
  const int id = GetNextCellIDByDir(d, index);
  if (id == kNoNeighbour) return kNoNeighbour;
  const bool open = CheckNextCell(id, d);
  // The start is not in the path, so this does not bar a return to it; CreateTrainPath catches
  // that.
  const auto it = pathDic.find(index);
  if (it != pathDic.end() && std::find(it->second.begin(), it->second.end(), id) != it->second.end())
    return kNoNeighbour;
  return open ? id : kNoNeighbour;
}

bool TrackSearch::CheckNextCell(int id, CellDirection d) const { return IsNextDirCorrect(CellAt(id), d); }

// A move to the Right needs a Left opening in the cell it enters.
bool TrackSearch::IsNextDirCorrect(const TrackCell* cell, CellDirection d) {
  return IsIncludeDir(cell, Opposite(d));
}

}  // namespace orvo::train
