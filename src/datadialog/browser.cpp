// The browser dialogue: listing a folder or the drives in the side panel,
// and the list step with its bar, keys and path field.
#include "datadialog/browser.h"

#include <algorithm>
#include <cstdlib>

#include "ui/field_editor.h"
#include "format/edit_descriptor.h"
#include "format/sjis.h"
#include "platform/dos/directory_listing.h"
#include "platform/dos/dos_services.h"
#include "platform/graphics.h"
#include "platform/hard_copy_hook.h"
#include "platform/keyboard.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "platform/screen_layout.h"
#include "ui/line_list.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

constexpr int kTitleRow = 3;
constexpr int kFirstListRow = 4;
constexpr int kLastListRow = 17;
constexpr int kListLeft = 63;
constexpr int kListRight = 79;
constexpr int kListWidth = 17;
constexpr int kCountColumn = 76;
constexpr int kFieldColumn = 14;
constexpr int kMessageBeep_ms = 1500;
constexpr int kShiftHeld = 1;
constexpr int kCtrlHeld = 2;

int ListColour() { return Layout().highlightColour; }

void RemoveBar(int row) {
  SetAttributeArea(row, row, kListLeft, kListRight, 0, 0, 0, 0, ListColour());
}

// A data file's entry: not a directory, the parent, or a drive.
bool IsFileEntry(std::string_view entry) {
  if (entry.size() >= 14 && entry.substr(9, 5) == "<DIR>") return false;
  std::string_view name = entry.substr(0, std::min<std::size_t>(entry.size(), 9));
  name = name.substr(0, static_cast<std::size_t>(TrimmedLength(name)));
  return !name.empty() && name.back() != '\\';
}

// The folder's entries with their marker byte removed, or the drive list
// when the folder has none. Returns the count.
int ShowList(int count, DataDirectory& dataDirectory) {
  BrowserState& s = Browser();
  std::string title;
  if (count == 0) {
    s.list = ListDrives();
    count = static_cast<int>(s.list.size());
    title = TONARK_SJIS("接続ﾄﾞﾗｲﾌﾞ数[   ]");
    s.cursorPosition = GetCurrentDrive();
    dataDirectory.Assign("");
    s.firstVisibleEntry = 1;
  } else {
    SortEntries(s.list);
    for (std::string& entry : s.list) entry = PadText(entry.substr(1), kBrowserEntryBytes);
    title = TONARK_SJIS(" 表示ﾌｧｲﾙ数[    ]");
  }
  PutText(kTitleRow, kListLeft, title, kWhite, 0);
  PutText(kTitleRow, kCountColumn, WriteInteger(count, 3), kWhite, 0);
  for (int row = kFirstListRow; row <= kLastListRow; ++row) {
    PutText(row, kListLeft, std::string(kListWidth, ' '), kWhite, 0);
  }
  return count;
}

// The folder of dataDirectory, filtered by the extension; the pattern is
// remembered.
int ListFolder(const DataDirectory& dataDirectory, std::string_view extension) {
  BrowserState& s = Browser();
  const std::string pattern =
      std::string(dataDirectory.trimmed()) + "*" + std::string(extension);
  s.rememberedPattern.Assign(pattern);
  s.list.clear();
  // A blank directory stands for the drive list: its entries would lead to
  // names without their folder.
  if (dataDirectory.trimmed().empty()) return 0;
  // The whole pattern: cut to the 40 bytes kept, a long directory's
  // extension would be lost and no file listed.
  DirectoryEntries found = ListDirectoryEntries(kBrowserMaxEntries, pattern);
  for (const std::string& entry : found.entries) {
    s.list.push_back(PadText(entry, kBrowserEntryBytes));
  }
  return static_cast<int>(s.list.size());
}

void ShowPathError(const std::string& message) {
  PutText(kMessageRow, 1, message, kRed, 0);
  Beep(kMessageBeep_ms);
  PutText(kMessageRow, 1, std::string(17, ' '), kWhite, 0);
}

// The current directory of the current drive, ending with "\".
void SetCurrentDirectory(DataDirectory& dataDirectory) {
  dataDirectory.Assign("");
  GetCurrentDirectory(GetCurrentDrive(), dataDirectory.span());
  std::string_view text = dataDirectory.trimmed();
  if (text.empty() || text.back() != '\\') {
    dataDirectory.Assign(std::string(text) + "\\");
  }
}

}  // namespace

BrowserState& Browser() {
  static BrowserState state;
  return state;
}

void ResetBrowserState() { Browser() = BrowserState{}; }

int BrowseFiles(DataDirectory& dataDirectory, std::string_view extension, DataPath& path,
                FileName& fileName) {
  KeptGraphics().Ready();
  const TextWindow savedWindow = GetTextWindow();
  const GraphicsPoint savedPoint = GetCurrentPoint();
  const TextColour savedColour = GetTextColour();
  BrowserState& s = Browser();
  if (dataDirectory.trimmed().empty()) SetCurrentDirectory(dataDirectory);
  // The list reopens where it was only for the path of the last chosen file.
  std::string_view kept = path.trimmed();
  if (kept.size() > s.rememberedPattern.size() ||
      kept != s.rememberedPattern.view().substr(0, kept.size())) {
    s.firstVisibleEntry = 1;
    s.cursorPosition = 1;
  }
  DrawMenuPanel(kTitleRow, kLastListRow, PanelStyle::kTitled);

  enum class Step { kList, kShow, kChoose };
  Step step = Step::kList;
  int count = 0;
  int key = 0;
  for (;;) {
    if (step == Step::kList) count = ListFolder(dataDirectory, extension);
    if (step != Step::kChoose) count = ShowList(count, dataDirectory);
    ChooseEntry(count, dataDirectory, extension, path);
    ClearArea(kMessageArea);
    if (s.cursorPosition == kKeyEsc) {
      key = kKeyEsc;
      break;
    }
    if (s.cursorPosition == 0) {
      count = 0;
      step = Step::kShow;
      continue;
    }
    // A:DATA\S1.TNK means A:\DATA\S1.TNK.
    if (path[1] == ':' && path[2] != '\\') {
      path.Assign(std::string(path.view().substr(0, 2)) + "\\" +
                  std::string(path.view().substr(2)));
    }
    const DataDirectory listed = dataDirectory;
    const int status = ClassifyPath(path.view(), dataDirectory, fileName);
    if (status == kPathParent || status == kPathDirectory) {
      s.firstVisibleEntry = 1;
      s.cursorPosition = 1;
      step = Step::kList;
    } else if (status == kPathInvalidName) {
      ShowPathError(TONARK_SJIS("ファイル名無効"));
      // The same list stays up, so its entries must keep leading into its
      // own folder.
      dataDirectory = listed;
      step = Step::kChoose;
    } else if (status == kPathMissing) {
      ShowPathError(TONARK_SJIS("該当ファイル無し"));
      step = Step::kList;
    } else {
      s.rememberedPattern.Assign(path.view().substr(0, s.rememberedPattern.size()));
      key = s.cursorPosition;
      break;
    }
  }
  ClearArea(kMessageArea);
  SetTextWindow(savedWindow.top, savedWindow.bottom, savedWindow.left, savedWindow.right);
  MoveTo(savedPoint.x, savedPoint.y);
  SetTextColour(savedColour.colour, savedColour.attr);
  return key;
}

namespace {

// One call of the list step: the bar on an entry, its path in the field on
// the message row, and a key at a time until RET or ESC (or a key the field
// cannot take) ends it.
class EntryChooser {
 public:
  EntryChooser(int count, const DataDirectory& dataDirectory, std::string_view extension,
               DataPath& path)
      : s_(Browser()), dataDirectory_(dataDirectory), extension_(extension), path_(path),
        count_(std::min(count, static_cast<int>(s_.list.size()))), listColour_(ListColour()) {
    const int rows = std::min(kBrowserRows, count_);
    // A list shorter than the remembered window (another folder since) is
    // shown from an entry that keeps the window full.
    first_ = std::clamp(s_.firstVisibleEntry, 1, std::max(1, count_ - rows + 1));
    last_ = first_ + rows - 1;
    cursorRow_ = s_.cursorPosition >= 1 && s_.cursorPosition <= rows
                     ? kFirstListRow - 1 + s_.cursorPosition
                     : kFirstListRow;
    SetTextColour(listColour_, 0);
    DrawLineRange(s_.list, first_, last_, kListWidth, kFirstListRow, kListLeft);
  }

  // The bar and the path of the entry under it, then the field edited.
  FieldExit EditEntry() {
    SetAttributeArea(cursorRow_, cursorRow_, kListLeft, kListRight, 0, 1, 0, 0, kWhite);
    const std::size_t index = static_cast<std::size_t>(cursorRow_ - kFirstListRow + first_ - 1);
    const std::string entry = index < s_.list.size() ? s_.list[index] : std::string();
    path_.Assign(EntryPath(dataDirectory_.view(), extension_, entry));
    if (s_.lastShift == kCtrlHeld && IsFileEntry(entry)) {
      PreviewDataFile(path_.view());
      SetTextWindow(kFirstListRow, kLastListRow, kListLeft, kListRight);
    }
    field_.Assign(path_.view().substr(0, kBrowserFieldBytes));
    PutText(kMessageRow, 1, TONARK_SJIS("ﾃﾞｰﾀ･ﾌｧｲﾙ名 ["), kWhite, 0);
    PutText(kMessageRow, kFieldColumn + kBrowserFieldBytes, "]", kWhite, 0);
    const FieldExit exit = EditField(kMessageRow, kFieldColumn, field_.span(), kBrowserFieldBytes,
                                     FieldKind{FieldCharacters::kFileName});
    s_.lastShift = exit.shift;
    SetTextColour(listColour_, 0);
    return exit;
  }

  // True when the key that left the field ends the list step.
  bool Step(const FieldExit& exit) {
    const int key = exit.key;
    if (exit.shift == kShiftHeld) {
      if (key == kKeyUp) PageBack(count_, s_.list, first_, last_, kListWidth);
      if (key == kKeyDown) PageForward(count_, s_.list, first_, last_, kListWidth);
    } else if (key == kKeyRet || key == kKeyEsc || key == 0) {
      s_.firstVisibleEntry = first_;
      return true;
    } else if (key == kKeyRollUp) {
      PageForward(count_, s_.list, first_, last_, kListWidth);
    } else if (key == kKeyRollDown) {
      PageBack(count_, s_.list, first_, last_, kListWidth);
    } else if (key == kKeyUp) {
      RemoveBar(cursorRow_);
      LineUp(count_, s_.list, first_, last_, kListWidth, cursorRow_);
    } else if (key == kKeyDown) {
      RemoveBar(cursorRow_);
      LineDown(count_, s_.list, first_, last_, kListWidth, cursorRow_);
    } else {
      HardCopyOnCopy(key);
    }
    s_.firstVisibleEntry = first_;
    FlushKeys();
    return false;
  }

  // The path chosen and the position remembered for the next call: RET on
  // the entry as listed keeps its whole path (also beyond the field's
  // width), RET on a changed field takes the field.
  void Finish(int key) {
    if (key == kKeyRet) {
      if (field_.view() == path_.view().substr(0, kBrowserFieldBytes)) {
        SetAttributeArea(cursorRow_, cursorRow_, kListLeft, kListRight, 0, 0, 1, 0, listColour_);
        s_.cursorPosition = cursorRow_ - kFirstListRow + 1;
      } else {
        RemoveBar(cursorRow_);
        s_.cursorPosition = 1;
        path_.Assign(field_.view());
      }
    } else {
      RemoveBar(cursorRow_);
      s_.cursorPosition = key == kKeyEsc ? kKeyEsc : 0;
    }
  }

 private:
  BrowserState& s_;
  const DataDirectory& dataDirectory_;
  std::string_view extension_;
  DataPath& path_;
  int count_;
  int listColour_;
  int first_ = 1;
  int last_ = 1;
  int cursorRow_ = kFirstListRow;
  FixedText<kBrowserFieldBytes> field_;
};

}  // namespace

void ChooseEntry(int count, const DataDirectory& dataDirectory, std::string_view extension,
                 DataPath& path) {
  SetTextWindow(kFirstListRow, kLastListRow, kListLeft, kListRight);
  EntryChooser chooser(count, dataDirectory, extension, path);
  int key = 0;
  for (;;) {
    const FieldExit exit = chooser.EditEntry();
    if (chooser.Step(exit)) {
      key = exit.key;
      break;
    }
  }
  chooser.Finish(key);
}

}  // namespace tonark
