/*
 * Places children in equal cells and reports the size such a grid would like to have. SetLayout
 * takes the column and row counts from CellCounts, works out how much of the grid is really
 * filled, aligns that block and then turns each child's index into a cell. PreferredSize uses the
 * same counts when the grid is constrained, but picks its own when it is flexible. Both refill the
 * shared list of children first.
 */
#include "platform/ui/GridLayoutGroup.h"

#include "platform/base/CheckedNumber.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

void GridLayoutGroup::Register(engine::ClassBuilder<GridLayoutGroup>& b) {
  b.Field("cellSize", &GridLayoutGroup::cellSize);
  b.Field("spacing", &GridLayoutGroup::spacing);
  b.Field("startCorner", &GridLayoutGroup::startCorner);
  b.Field("startAxis", &GridLayoutGroup::startAxis);
  b.Field("constraint", &GridLayoutGroup::constraint);
  b.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

void GridLayoutGroup::CellCounts(int n, int& columns, int& rows) const {
  const int fixed = std::max(1, constraintCount);
  // Division rounded up: 7 children at 3 per line need (7 + 2) / 3 = 3 lines. An empty grid counts
  // as one line.
  const int lines = n > 0 ? (n + fixed - 1) / fixed : 1;
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = fixed;
    rows = lines;
    return;
  }
  if (constraint == GridConstraint::FixedRowCount) {
    rows = fixed;
    columns = lines;
    return;
  }
  // As many cells per line as fit in the rectangle.
  const auto* rt = GetComponent<RectTransform>();
  const engine::Vector2 size = rt ? rt->GetRect().Size() : engine::Vector2{};
  // A line has one gap fewer than cells, so one gap is added to the space: 320 wide with cells of
  // 100 and gaps of 10 gives 330 / 110 = 3. The extra 0.001 keeps rounding from losing an exact
  // fit.
  const auto fit = [](float space, float cell, float gap) {
    // Cells that take up no room would divide by zero; the large count is cut to the number of
    // children below.
    if (cell + gap <= 0) return 1 << 20;
    // Cell sizes come from scene data: a tiny one must not overflow the count.
    return std::max(1, base::ClampedToInt<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
  };
  if (startAxis == GridAxis::Horizontal) {
    // No more columns than children; the inner max keeps the upper bound at 1 or more when there
    // are none.
    columns = std::clamp(fit(size.x - padding.Horizontal(), cellSize.x, spacing.x), 1, std::max(1, n));
    rows = n > 0 ? (n + columns - 1) / columns : 1;
  } else {
    rows = std::clamp(fit(size.y - padding.Vertical(), cellSize.y, spacing.y), 1, std::max(1, n));
    columns = n > 0 ? (n + rows - 1) / rows : 1;
  }
}

engine::Vector2 GridLayoutGroup::PreferredSize() const {
  CollectChildren(children);
  const int n = static_cast<int>(children.size());
  int columns = 1, rows = 1;
  // The flexible case avoids CellCounts, which reads the current rectangle, so the preferred size
  // does not depend on the present one.
  if (constraint == GridConstraint::Flexible) {
    // Without a constraint the preferred grid is about square.
    columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    rows = n > 0 ? (n + columns - 1) / columns : 1;
    // Five children make 3 columns and 2 rows, or 2 columns and 3 rows when filled column by
    // column.
    if (startAxis == GridAxis::Vertical) std::swap(columns, rows);
  } else {
    CellCounts(n, columns, rows);
  }
  // Each cell brings a gap, so the one after the last is taken off.
  return {padding.Horizontal() + (cellSize.x + spacing.x) * columns - spacing.x,
          padding.Vertical() + (cellSize.y + spacing.y) * rows - spacing.y};
}

void GridLayoutGroup::SetLayout() {
  CollectChildren(children);
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  int columns = 1, rows = 1;
  CellCounts(n, columns, rows);
  const bool byRows = startAxis == GridAxis::Horizontal;
  const int perLine = byRows ? columns : rows;
  // Only filled cells count for the alignment: 2 children in a grid of 3 columns are aligned as a
  // block 2 wide.
  const int usedColumns = byRows ? std::min(columns, n) : (n + perLine - 1) / perLine;
  const int usedRows = byRows ? (n + perLine - 1) / perLine : std::min(rows, n);
  const float requiredX = usedColumns * cellSize.x + (usedColumns - 1) * spacing.x;
  const float requiredY = usedRows * cellSize.y + (usedRows - 1) * spacing.y;
  const float startX = StartOffset(0, requiredX);
  const float startY = StartOffset(1, requiredY);
  const bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
  const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int column = byRows ? i % perLine : i / perLine;
    int row = byRows ? i / perLine : i % perLine;
    // Mirrors within the used cells: with 3 used columns, child 3 falls in column 0 of the second
    // row and moves to column 2.
    if (fromRight) column = usedColumns - 1 - column;
    if (fromBottom) row = usedRows - 1 - row;
    SetChildAlongAxis(*children[i], 0, startX + (cellSize.x + spacing.x) * column, cellSize.x);
    SetChildAlongAxis(*children[i], 1, startY + (cellSize.y + spacing.y) * row, cellSize.y);
  }
}

}  // namespace platform::ui
