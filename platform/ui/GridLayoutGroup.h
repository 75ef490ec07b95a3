#pragma once
// Children in a grid of equal cells (cellSize, `spacing` apart), filled row by row or column by column
// from a start corner; the number of columns (or rows) is fixed or follows from the width (or height).

#include "platform/engine/Behaviour.h"
#include "platform/ui/LayoutGroup.h"

namespace platform::ui {

enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public engine::Behaviour<GridLayoutGroup, LayoutGroup> {
 public:
  static constexpr const char* kClassName = "GridLayoutGroup";
  static void Register(engine::ClassBuilder<GridLayoutGroup>& b);

  void SetLayout() override;
  engine::Vector2 PreferredSize() const override;

  engine::Vector2 cellSize{100, 100};
  engine::Vector2 spacing{0, 0};
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

 private:
  void CellCounts(int count, int& columns, int& rows) const;   // the grid the children fill
};

}  // namespace platform::ui
