#include "shell/ui/grid_commands.h"

#include "shell/failure.h"
#include "shell/ui/qt_text.h"

namespace kolbex::shell {

int copy_selected_block(const TextGrid& grid, Clipboard& clipboard) {
  const std::string clip = grid.read_clip_text();
  if (!clipboard.clear() || !clipboard.setText(qt_text(clip))) return failure::cannot_open_clipboard;
  return failure::none;
}

int cut_selected_block(TextGrid& grid, Clipboard& clipboard) {
  if (const int failure = copy_selected_block(grid, clipboard)) return failure;
  grid.clear_selected_block();
  return failure::none;
}

int paste_into_selected_block(TextGrid& grid, Clipboard& clipboard, int* not_pasted) {
  const std::optional<QString> text = clipboard.text();
  if (!text) return failure::cannot_open_clipboard;
  const int dropped = text->isEmpty() ? 0 : grid.paste_clip_text(text->toStdString());
  if (not_pasted) *not_pasted = dropped;
  return failure::none;
}

void GridEditing::cut() {
  {
    TextGrid::Change change(model_.grid());
    report_.set(cut_selected_block(model_.grid(), clipboard_));
  }
  model_.tableChanged();
}

void GridEditing::paste() {
  const bool one_cell = model_.grid().current() == model_.grid().selection_end();
  int dropped = 0;
  {
    TextGrid::Change change(model_.grid());
    report_.set(paste_into_selected_block(model_.grid(), clipboard_, &dropped));
  }
  model_.tableChanged();
  model_.selectionMoved();  // a single cell grew to the block it filled
  if (dropped == 0) return;
  const QString where =
      one_cell ? QStringLiteral("beyond the end of the table") : QStringLiteral("outside the selected block");
  emit model_.notice(dropped == 1
                         ? QStringLiteral("1 cell of the copied text was not pasted: it lies %1.").arg(where)
                         : QStringLiteral("%1 cells of the copied text were not pasted: they lie %2.")
                               .arg(dropped)
                               .arg(where));
}

void GridEditing::erase() {
  {
    TextGrid::Change change(model_.grid());
    model_.grid().clear_selected_block();
  }
  model_.tableChanged();
}

}  // namespace kolbex::shell
