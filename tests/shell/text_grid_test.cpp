#include "shell/text_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kolbex::shell {
namespace {

// The smallest grid: texts in a vector, a fixed shape.
class Grid : public TextGrid {
 public:
  Grid(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}
  int R() const override { return rows_; }
  int C() const override { return columns_; }
  std::string_view cell_text(int row, int column) const override {
    return inside(row, column) ? std::string_view(cells_[index(row, column)]) : std::string_view();
  }
  void set_cell_text(int row, int column, std::string text) override {
    if (!inside(row, column)) return;
    cell_changing(row, column);
    cells_[index(row, column)] = std::move(text);
  }

 private:
  bool inside(int row, int column) const {
    return row >= 0 && row < rows_ && column >= 0 && column < columns_;
  }
  std::size_t index(int row, int column) const { return static_cast<std::size_t>(row * columns_ + column); }
  int rows_, columns_;
  std::vector<std::string> cells_;
};

// Characters typed into the current cell as a grid view types them: each its own typing change.
void type(TextGrid& grid, std::u32string_view keys) {
  for (const char32_t key : keys) {
    TextGrid::Change change(grid, true);
    grid.edit_current_cell(key);
  }
}

// "0.28" typed into a cell, something between, "0.9" typed into the same cell: the cell holds "0.280.9"
// (typing appends), and the first Undo goes back to what the case says. One session joins the two typings
// into one step; whatever moved the selection or ran between them makes two.
TEST(TextGridUndo, ATypingSessionEndsWhenTheSelectionMovesOrACommandRuns) {
  struct Case {
    const char* between;
    void (*run)(Grid&);
    const char* after_one_undo;
  } cases[] = {
      {"nothing", [](Grid&) {}, ""},
      {"a typed character that changes nothing", [](Grid& g) { type(g, U"\u0001"); }, ""},
      {"another cell and back",
       [](Grid& g) {
         g.select_block({2, 2}, {2, 2});
         g.select_block({1, 1}, {1, 1});
       },
       "0.28"},
      {"the same cell made current again",
       [](Grid& g) {
         g.set_current({1, 1});
       },
       "0.28"},
      {"a command that changed nothing", [](Grid& g) { TextGrid::Change nothing(g); }, "0.28"},
      {"a change of another cell",
       [](Grid& g) {
         TextGrid::Change change(g);
         g.set_cell_text(2, 2, "x");
       },
       "0.28"},
      {"Undo and Redo",
       [](Grid& g) {
         g.undo();
         g.redo();
       },
       "0.28"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.between);
    Grid g(3, 3);
    g.select_block({1, 1}, {1, 1});
    type(g, U"0.28");
    c.run(g);
    type(g, U"0.9");
    ASSERT_EQ(g.cell_text(1, 1), "0.280.9");
    ASSERT_TRUE(g.undo());
    EXPECT_EQ(g.cell_text(1, 1), c.after_one_undo);
  }
}

// Typing moves on to another cell by the grid's own rule (as Enter does, writing the current cell
// itself): the cell typed before is a session of its own, though typing comes back to it.
TEST(TextGridUndo, ATypedMoveEndsTheSession) {
  struct MovingGrid : Grid {
    using Grid::Grid;
    void enter(CellPosition to) {
      TextGrid::Change change(*this, true);
      current_ = selection_end_ = to;
    }
  } g(3, 3);
  g.select_block({1, 1}, {1, 1});
  type(g, U"12");
  g.enter({1, 2});
  g.enter({1, 1});
  type(g, U"3");
  ASSERT_EQ(g.cell_text(1, 1), "123");
  ASSERT_TRUE(g.undo());
  EXPECT_EQ(g.cell_text(1, 1), "12");
}

// keep_step makes a step of a change that leaves every text as it was: Undo and Redo then move between
// two revisions of equal texts, the selection coming back with each. Without it such a change is none.
TEST(TextGridUndo, AKeptStepWithoutAChangedText) {
  Grid g(3, 3);
  g.set_cell_text(1, 1, "a");
  {
    TextGrid::Change nothing(g);
    g.select_block({2, 2}, {2, 2});
  }
  EXPECT_FALSE(g.can_undo());
  const auto before = g.revision();
  EXPECT_EQ(g.redo_revision(), 0u);
  {
    TextGrid::Change kept(g);
    g.select_block({1, 1}, {2, 2});
    g.keep_step();
  }
  ASSERT_TRUE(g.can_undo());
  const auto after = g.revision();
  EXPECT_NE(after, before);
  ASSERT_TRUE(g.undo());
  EXPECT_EQ(g.revision(), before);
  EXPECT_EQ(g.redo_revision(), after);
  EXPECT_EQ(g.current(), (CellPosition{2, 2}));
  EXPECT_EQ(g.cell_text(1, 1), "a");
  ASSERT_TRUE(g.redo());
  EXPECT_EQ(g.revision(), after);
  EXPECT_EQ(g.redo_revision(), 0u);
  EXPECT_EQ(g.selection_end(), (CellPosition{2, 2}));
  EXPECT_EQ(g.current(), (CellPosition{1, 1}));
  g.keep_step();  // outside a change: nothing
  EXPECT_EQ(g.revision(), after);
}

}  // namespace
}  // namespace kolbex::shell
