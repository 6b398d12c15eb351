// The main loop of the table editor: one cell edited at a time, the keys
// that move between cells and rows, and the commit of a typed value.
#include "datadialog/table_editor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/field_editor.h"
#include "format/sjis.h"
#include "format/text.h"
#include "platform/hard_copy_hook.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "platform/screen_layout.h"
#include "ui/help_viewer.h"
#include "ui/line_list.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

constexpr int kRefusedKeyBeep_ms = 300;
constexpr int kMessageBeep_ms = 1500;
constexpr FieldKind kCellFieldKind{
    .characters = FieldCharacters::kReal, .cursorAtStart = true, .reverseVideo = true};
constexpr int kRowFirstCellColumn = 17;
constexpr int kRowLastCellColumn = 50;
constexpr int kHintColumn = 74;

TableDensitometer& Densitometer() {
  static TableDensitometer hooks;
  return hooks;
}

class TableSession {
 public:
  TableSession(std::string_view helpPath, PointColumn exposures, PointColumn densities,
               int& pointCount, int* modified)
      : helpPath_(helpPath),
        exposures_(exposures),
        densities_(densities),
        pointCount_(pointCount),
        modified_(modified) {}

  int Run() {
    SetTextColour(kWhite, 0);
    window_ = GetTextWindow();
    pointCount_ = std::clamp(pointCount_, 0, kTableRows);
    BuildTableLines(exposures_, densities_, pointCount_, lines_);
    if (pointCount_ < kTableRows) {
      ++pointCount_;
    } else {
      tableFull_ = true;
    }
    if (Densitometer().openChannel) Densitometer().openChannel();
    first_ = 1;
    last_ = window_.bottom - window_.top + 1;
    for (int line = first_; line <= last_; ++line) {
      PutText(window_.top + line - first_, window_.left, lines_[Slot(line)], kWhite, 0);
    }
    row_ = window_.top;

    Step next = Step::kShowHints;
    for (;;) {
      if (next == Step::kShowHints) ShowHints();
      next = EditCurrentCell();
      if (next == Step::kLeave) break;
    }
    if (!tableFull_) --pointCount_;
    ClearArea(kMessageArea);
    return changed_;
  }

 private:
  // Where the loop goes on: redrawing the message row first, or keeping it
  // (a message about the cell stays in view).
  enum class Step { kShowHints, kKeepMessage, kLeave };

  static std::size_t Slot(int line) { return static_cast<std::size_t>(line - 1); }
  int CurrentLine() const { return row_ - window_.top + first_; }
  const TableCell& Cell() const { return CellOfColumn(column_); }
  int LineLength() const { return kTableLineBytes; }

  // A cell is filled when it holds a number, and every number has a point.
  bool Filled(int line, int columnIndex) const {
    if (line < 1 || line > kTableRows) return false;
    const TableCell& cell = CellOfColumn(columnIndex);
    return lines_[Slot(line)].find('.', static_cast<std::size_t>(cell.first - 1)) <
           static_cast<std::size_t>(cell.last);
  }
  bool ExposureFilled(int line) const { return Filled(line, kExposureColumn); }
  bool CurrentCellFilled() const {
    return Filled(CurrentLine(), column_ == kDensityColumn ? kDensityColumn : kExposureColumn);
  }

  void ShowHints() {
    ClearArea(kMessageArea);
    if (!densitometerMode_) {
      PutText(kMessageRow, 1, TONARK_SJIS("[ESC]終了 [SHIFT]+[HELP]濃度計入力"), kWhite, 0);
      PutText(kMessageRow, kHintColumn, "[HELP]", kGreen, 0);
    } else {
      // The state stands in yellow, up to the key's hint (14 columns in Japanese).
      const std::string& hint = TONARK_SJIS("濃度計入力状態 [ESC]キー入力へ戻る");
      PutText(kMessageRow, 1, hint, kWhite, 0);
      SetAttributeArea(kMessageRow, kMessageRow, 1, static_cast<int>(hint.find(" [ESC]")), 0, 0, 0,
                       0, kYellow);
    }
  }

  // The message stands alone on the row, not over the rest of the hint.
  void Message(const std::string& text) {
    ClearArea(kMessageArea);
    PutText(kMessageRow, 1, text, kRed, 0);
    Beep(kMessageBeep_ms);
  }

  void HighlightCell(bool on) {
    // The field editor also paints the cell after the field.
    SetAttributeArea(row_, row_, Cell().first, Cell().last + (on ? 0 : 1), 0, on ? 1 : 0, 0, 0,
                     kWhite);
  }

  void RewriteRow(int line) {
    const std::string& text = lines_[Slot(line)];
    PutText(row_, kRowFirstCellColumn,
            std::string_view(text).substr(kRowFirstCellColumn - 1,
                                          kRowLastCellColumn - kRowFirstCellColumn + 1),
            kWhite, 0);
  }

  void LineUpOne() { LineUp(kTableRows, lines_, first_, last_, LineLength(), row_); }
  void LineDownOne() { LineDown(kTableRows, lines_, first_, last_, LineLength(), row_); }

  // Column moves of TAB and SHIFT with the arrows. The density column is
  // open only on rows up to the last one.
  void NextColumn() {
    column_ = column_ % 3 + 1;
    if (column_ == kDensityColumn && CurrentLine() > pointCount_) column_ = kExposureColumn;
  }
  void PreviousColumn() {
    column_ = column_ == 1 ? 3 : column_ - 1;
    if (column_ == kDensityColumn && CurrentLine() > pointCount_) column_ = kLogExposureColumn;
  }

  Step EditCurrentCell() {
    if (!ExposureFilled(CurrentLine()) && column_ == kDensityColumn) column_ = kExposureColumn;
    HighlightCell(true);
    DrawRowNumbers(kTableRows, first_, last_, window_.top, window_.bottom);

    const int line = CurrentLine();
    std::string cellText =
        lines_[Slot(line)].substr(static_cast<std::size_t>(Cell().first - 1),
                                  static_cast<std::size_t>(Cell().Width()));
    int key = 0;
    int shift = 0;
    bool typed = false;
    bool unchanged = false;
    if (!densitometerMode_) {
      const FieldExit exit = EditField(row_, Cell().first, cellText, Cell().Width(), kCellFieldKind);
      key = exit.key;
      shift = exit.shift;
      unchanged = exit.unchanged;
      // An emptied cell holds no value, as with RET: the old one stays.
      typed = exit.changed != 0 && TrimmedLength(cellText) > 0;
      if (key == kKeyHelp && shift != 0) SwitchToDensitometer();
    } else {
      if (column_ != kDensityColumn) {
        Message(TONARK_SJIS("露光量が未入力です."));
        LeaveDensitometer();
        return Step::kShowHints;
      }
      const DensitometerReading reading = Densitometer().readDensity(cellText);
      key = reading.key;
      shift = reading.shift;
      if (key == kKeyEsc) {
        LeaveDensitometer();
        return Step::kShowHints;
      }
    }

    if (key == kKeyRet) {
      HighlightCell(false);
      const Step next = Commit(cellText, unchanged);
      if (densitometerMode_ && !conversionError_ && CurrentLine() == line) return NextReadingRow();
      return next;
    }
    // Every key but SHIFT+DEL (which drops the row, typing and all) takes
    // what was typed with it, as RET does, and only then acts; a key that
    // leaves the cell also takes a refused text still standing there.
    const bool deletesRow = shift == 1 && key == kKeyDel;
    const bool retry = conversionError_ && LeavesCell(key, shift);
    if (!deletesRow && (typed || retry)) {
      HighlightCell(false);
      const bool emptied = TrimmedLength(cellText) == 0;
      if (emptied || (key == kKeyEsc && !typed)) {
        // ESC again on the refused text, or the refused text emptied: the
        // cell's value comes back.
        PutBackRefusedCell();
      } else if (!CommitBeforeMove(cellText)) {
        return Refuse();
      }
    } else {
      RewriteRow(line);
      HighlightCell(false);
    }
    return shift == 1 ? DispatchWithShift(key) : Dispatch(key, shift);
  }

  static bool LeavesCell(int key, int shift) {
    if (key == kKeyEsc || key == kKeyUp || key == kKeyDown || key == kKeyTab) return true;
    return shift == 1 && (key == kKeyLeft || key == kKeyRight || key == kKeyIns);
  }

  // Keeps the cell's value before a refused text replaces it in the line.
  void KeepValueBeforeRefusal(int line) {
    if (conversionError_) return;
    valueBeforeRefusal_ = lines_[Slot(line)].substr(static_cast<std::size_t>(Cell().first - 1),
                                                    static_cast<std::size_t>(Cell().Width()));
  }

  // A refused text standing in its cell is typing not yet stored: a window
  // closed over it asks before it is lost, as over a stored change.
  void SetRefused(bool refused) {
    conversionError_ = refused;
    SetRefusedTypingStanding(refused);
  }

  void PutBackRefusedCell() {
    const int line = CurrentLine();
    lines_[Slot(line)].replace(static_cast<std::size_t>(Cell().first - 1),
                               valueBeforeRefusal_.size(), valueBeforeRefusal_);
    RewriteRow(line);
    SetRefused(false);
    ClearArea(kMessageArea);
  }

  // Stores the typed text as RET does, without RET's move to the next cell;
  // false when the checks refuse it (it stays in the cell with its message).
  bool CommitBeforeMove(const std::string& cellText) {
    const int line = CurrentLine();
    KeepValueBeforeRefusal(line);
    lines_[Slot(line)].replace(static_cast<std::size_t>(Cell().first - 1), cellText.size(),
                               cellText);
    const CellCheck check = ValidateCell(cellText, column_);
    if (check.error != 0) {
      SetRefused(true);
      return false;
    }
    MarkChanged();
    StoreValue(line, check.value);
    RewriteRow(line);
    SetRefused(false);
    KeepTrackAfterStore(line);
    return true;
  }

  // What a stored value means for the table beyond the cursor's move: an
  // inserted row is complete, the table is full, or a density on the entry
  // row makes it a pair and opens the next entry row.
  void KeepTrackAfterStore(int line) {
    if (insertPending_) {
      const bool otherFilled =
          column_ == kDensityColumn ? ExposureFilled(line) : Filled(line, kDensityColumn);
      if (otherFilled || line >= pointCount_) insertPending_ = false;
      return;
    }
    if (tableFull_) return;
    if (line == kTableRows && Filled(line, kDensityColumn)) {
      tableFull_ = true;
      return;
    }
    if (column_ == kDensityColumn && line == pointCount_ && ExposureFilled(line)) ++pointCount_;
  }

  // The entry row (and the rows after it) hold no pair: deleting or opening
  // a row there would move the exposures generated for the rows below, and
  // the next densities would pair with the wrong exposures.
  bool OnEntryRow() const { return !tableFull_ && CurrentLine() >= pointCount_; }

  Step RefuseWith(const std::string& message) {
    ClearArea(kMessageArea);
    PutText(kMessageRow, 1, message, kRed, 0);
    return Refuse();
  }

  void SwitchToDensitometer() {
    if (column_ != kDensityColumn) {
      Message(TONARK_SJIS("入力位置が不適切です."));
      return;
    }
    // Without a densitometer attached there is nothing to switch to.
    if (Densitometer().readDensity) densitometerMode_ = true;
  }

  void LeaveDensitometer() {
    densitometerMode_ = false;
    FlushKeys();
  }

  // A reading that was stored where the cursor stays (a row of the table
  // before the entry row, or the last row): the next reading belongs in the
  // next row. After the last row there is none; the readings end there, and
  // what the line still holds is not stored anywhere.
  Step NextReadingRow() {
    if (CurrentLine() < kTableRows) {
      LineDownOne();
      return Step::kShowHints;
    }
    if (Densitometer().dropWaiting) Densitometer().dropWaiting();
    Message(TONARK_SJIS("測定値は50点までです. 濃度計入力を終わります."));
    LeaveDensitometer();
    return Step::kShowHints;
  }

  // The data set holds the change from now on, whatever ends the table.
  void MarkChanged() {
    changed_ = 1;
    if (modified_ != nullptr) *modified_ = 1;
  }

  Step Refuse() {
    Beep(kRefusedKeyBeep_ms);
    return Step::kKeepMessage;
  }

  Step Ignore() {
    FlushKeys();
    return Step::kShowHints;
  }

  Step DispatchWithShift(int key) {
    if (key == kKeyDel && OnEntryRow()) {
      if (conversionError_) {
        PutBackRefusedCell();
        return Step::kShowHints;
      }
      return RefuseWith(TONARK_SJIS("行の挿入･削除は測定値の行でできます."));
    }
    if (key == kKeyDel) {
      SetCursor(row_, window_.left);
      DeleteRow(exposures_, densities_, pointCount_, lines_, CurrentLine(), last_, tableFull_);
      if (insertPending_) {
        insertPending_ = false;
      } else {
        MarkChanged();
      }
      SetRefused(false);
      return Step::kShowHints;
    }
    if (conversionError_) return Refuse();
    if (key == kKeyLeft) {
      PreviousColumn();
      return Step::kShowHints;
    }
    if (key == kKeyRight) {
      NextColumn();
      return Step::kShowHints;
    }
    if (key == kKeyIns) {
      if (insertPending_) return Step::kShowHints;
      if (OnEntryRow()) return RefuseWith(TONARK_SJIS("行の挿入･削除は測定値の行でできます."));
      SetCursor(row_, window_.left);
      // A full table has a measured point in its last row; inserting would
      // push it out.
      if (!InsertRow(exposures_, densities_, pointCount_, lines_, CurrentLine(), tableFull_)) {
        return Refuse();
      }
      column_ = kExposureColumn;
      insertPending_ = true;
      return Step::kShowHints;
    }
    if (insertPending_) return Ignore();
    if (key == kKeyTab) {
      PreviousColumn();
      return Step::kShowHints;
    }
    return MoveLine(key);
  }

  Step Dispatch(int key, int shift) {
    if (key == kKeyHelp) {
      if (shift == 0) ShowHelp(helpPath_, kHelpTable);
      return Step::kShowHints;
    }
    if (HardCopyOnCopy(key)) return Step::kShowHints;
    if (conversionError_) return Refuse();
    if (key == kKeyTab) {
      NextColumn();
      return Step::kShowHints;
    }
    if (insertPending_) return Ignore();
    if (key == kKeyEsc) return Step::kLeave;
    return MoveLine(key);
  }

  Step MoveLine(int key) {
    if (key == kKeyUp) {
      LineUpOne();
      return Step::kShowHints;
    }
    if (key == kKeyDown) {
      if (CurrentCellFilled()) LineDownOne();
      return Step::kShowHints;
    }
    return Ignore();
  }

  // unchanged: RET on the cell as it stood.
  Step Commit(const std::string& cellText, bool unchanged) {
    const int line = CurrentLine();
    KeepValueBeforeRefusal(line);
    std::string& text = lines_[Slot(line)];
    text.replace(static_cast<std::size_t>(Cell().first - 1), cellText.size(), cellText);
    const CellCheck check = ValidateCell(cellText, column_);
    if (check.error != 0) {
      SetRefused(true);
      return Refuse();
    }
    if (unchanged) return Ignore();

    MarkChanged();
    StoreValue(line, check.value);
    RewriteRow(line);
    SetRefused(false);
    MoveAfterCommit(line);
    return Step::kShowHints;
  }

  void StoreValue(int line, double value) {
    std::string& text = lines_[Slot(line)];
    auto write = [&text](int columnIndex, double v) {
      const TableCell& cell = CellOfColumn(columnIndex);
      FormatNumberInto(v, std::span<char>(text), cell.first, cell.last, cell.descriptor);
    };
    switch (column_) {
      case kExposureColumn:
        exposures_[Slot(line)] = value;
        write(kExposureColumn, value);
        write(kLogExposureColumn, std::log10(value));
        break;
      case kLogExposureColumn:
        exposures_[Slot(line)] = std::pow(10.0, value);
        write(kExposureColumn, exposures_[Slot(line)]);
        write(kLogExposureColumn, value);
        break;
      default:
        densities_[Slot(line)] = value;
        write(kDensityColumn, value);
        break;
    }
  }

  void MoveAfterCommit(int line) {
    if (insertPending_) {
      // The inserted row keeps the cursor until both of its values are in.
      if (line < pointCount_) {
        const bool densityTyped = column_ == kDensityColumn;
        const bool otherFilled =
            densityTyped ? ExposureFilled(line) : Filled(line, kDensityColumn);
        if (otherFilled) {
          insertPending_ = false;
        } else {
          column_ = densityTyped ? kExposureColumn : kDensityColumn;
        }
      } else {
        insertPending_ = false;
      }
      return;
    }
    if (tableFull_) return;
    if (line == kTableRows && Filled(line, kDensityColumn)) {
      tableFull_ = true;
      return;
    }
    if (column_ == kDensityColumn) {
      if (line == pointCount_ && ExposureFilled(line)) {
        ++pointCount_;
        LineDownOne();
        column_ = ExposureFilled(CurrentLine()) ? kDensityColumn : kExposureColumn;
      }
      return;
    }
    if (line < kTableRows && !ExposureFilled(line + 1)) LineDownOne();
  }

  std::string_view helpPath_;
  PointColumn exposures_;
  PointColumn densities_;
  int& pointCount_;
  int* modified_;
  TableLines lines_;
  TextWindow window_;
  int row_ = 5;
  int first_ = 1;
  int last_ = 14;
  int column_ = kDensityColumn;
  bool tableFull_ = false;
  bool insertPending_ = false;
  bool conversionError_ = false;
  bool densitometerMode_ = false;
  int changed_ = 0;
  // The text of the cell before a refused value replaced it in its line.
  std::string valueBeforeRefusal_;
};

}  // namespace

int EditTable(std::string_view helpPath, PointColumn exposures, PointColumn densities,
              int& pointCount, int* modified) {
  const DataDialogueScope open;
  TableSession session(helpPath, exposures, densities, pointCount, modified);
  return session.Run();
}

TableDensitometer& TableDensitometerHooks() { return Densitometer(); }

void ResetTableDensitometer() { Densitometer() = TableDensitometer{}; }

}  // namespace tonark
