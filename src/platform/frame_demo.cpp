/*
 * Draws the screen once (graphics, then the attribute table, then fixed texts) and then loops on
 * ReadKey, echoing each key's kind, code and shift on the key row. ESC returns 0, COPY makes a
 * hard copy, and UP and DOWN move the arrow marker through the eight colour rows, wrapping at
 * either end. Every other key goes to EditInput, which keeps the typed bytes in a local string and
 * rewrites the input row. TONARK_SJIS and ToSjis supply Shift-JIS bytes to the text calls.
 */
#include "platform/frame_demo.h"

#include <cstdio>
#include <string>

#include "format/sjis.h"
#include "format/text.h"
#include "platform/graphics.h"
#include "platform/hard_copy_hook.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace tonark {
namespace {

// Colour rows 3..10 hold text colours 0..7, one per row.
constexpr int kFirstColourRow = 3;
constexpr int kInputRow = 15;
constexpr int kKeyRow = 16;
constexpr int kMaxInputBytes = 40;

void DrawAttributeTable() {
  // A grey ground behind the table, so that black text shows and text is
  // seen in front of graphics.
  SetDrawColour(8);
  // Graphics y counts upwards, so 399 - 40 and 399 - 199 put the box over screen dot rows 40..199
  // from the top.
  FillBox(16, 415, 399 - 40, 399 - 199);
  const char* names[8] = {"黒", "青", "赤", "紫", "緑", "水", "黄", "白"};
  for (int c = 0; c < 8; ++c) {
    int row = kFirstColourRow + c;
    char number[4];
    std::snprintf(number, sizeof number, "%d", c);
    PutText(row, 4, ToSjis(std::string(number) + names[c]), c, 0);
    PutText(row, 9, TONARK_SJIS("通常"), c, 0);
    PutText(row, 15, TONARK_SJIS("点滅"), c, kAttrBlink);
    PutText(row, 21, TONARK_SJIS("反転"), c, kAttrReverse);
    PutText(row, 27, TONARK_SJIS("下線"), c, kAttrUnderline);
    PutText(row, 33, TONARK_SJIS("反転下線"), c, kAttrReverse | kAttrUnderline);
    PutText(row, 43, TONARK_SJIS("[隠し]"), c, 0);
    SetAttributeArea(row, row, 44, 47, 0, 0, 0, 1, c);
  }
}

void DrawTexts() {
  PutText(1, 1, PadText(TONARK_SJIS(" TONARK 画面見本"), 80), kCyan, kAttrReverse);
  PutText(12, 2, TONARK_SJIS("漢字とかな ｶﾀｶﾅ: 特性曲線の当てはめ  露光量 J/㎡  "), kWhite, 0);
  // 0x1E and 0x1F are the single-byte up and down arrow glyphs.
  PutCell(12, 57, 0x1E, kYellow);
  PutCell(12, 58, 0x1F, kYellow);
  PutText(13, 2, "ASCII !\"#$%&'()*+,-./0123456789:;<=>?@ABCXYZ[\\]^_`abcxyz{|}~", kGreen, 0);
  PutText(kInputRow, 2, TONARK_SJIS("入力:"), kWhite, 0);
  PutText(kKeyRow, 2, TONARK_SJIS("キー:"), kWhite, 0);
  PutText(20, 1, TONARK_SJIS("[ESC]終了  [↑↓]印の移動  打った文字は入力行に出ます"), kYellow, 0);
  for (int i = 0; i < 16; ++i) {
    char number[4];
    std::snprintf(number, sizeof number, "%2d", i);
    PutText(17, i * 5 + 2, number, kWhite, 0);
  }
}

void DrawGraphics() {
  // There is one 36-dot box per colour index, spaced 40 dots apart; the frame drawn below
  // surrounds them at y 20..59.
  for (int i = 0; i < 16; ++i) {
    SetDrawColour(i);
    FillBox(i * 40 + 2, i * 40 + 37, 22, 57);
  }
  SetDrawColour(7);
  SetLineStyle(kSolidLineStyle);
  DrawBox(0, 639, 20, 59);
  // Each style's line lies 16 dots lower than the one before, in colours cycling through 2..7.
  for (int style = 0; style < kLineStyleCount; ++style) {
    SetDrawColour(2 + style % 6);
    SetLineStyle(style);
    MoveTo(430, 370 - style * 16);
    LineTo(630, 370 - style * 16);
  }
  SetLineStyle(kSolidLineStyle);
  SetDrawColour(5);
  MoveTo(530, 105);
  DrawEllipse(95, 24);
  FillBoxPattern(470, 590, 95, 115, 6, 5, 1, 0, 1, 0);
}

// The old row is blanked first, so the first call with both rows equal still leaves the arrow
// shown.
void ShowMarker(int row, int oldRow) {
  PutText(oldRow, 2, "  ", kWhite, 0);
  PutText(row, 2, TONARK_SJIS("→"), kYellow, 0);
}

void ShowKey(const KeyRead& key) {
  char line[48];
  std::snprintf(line, sizeof line, "kind %d  code %04X  shift %d", key.kind, key.code, key.shift);
  PutText(kKeyRow, 8, PadText(line, 40), kCyan, 0);
}

// Typed bytes: a double-byte character is taken whole, BS removes the last
// character, RET clears the line.
void EditInput(const KeyRead& key, std::string& input) {
  if (key.kind == kKindSpecial && key.code == kKeyBs && !input.empty()) {
    std::size_t last = 0;
    // Stepping from the start by character widths finds where the last character begins; scanning
    // backwards could not tell a trail byte from a lead byte. For example, in "a" followed by 0x82
    // 0xA0, last takes 0 and then 1, the loop stops at 3, and both bytes after the "a" are erased.
    for (std::size_t i = 0; i < input.size(); i += IsLeadByte(input[i]) ? 2 : 1) last = i;
    input.erase(last);
  } else if (key.kind == kKindSpecial && key.code == kKeyRet) {
    input.clear();
  } else if (key.kind != kKindSpecial && input.size() < kMaxInputBytes) {
    input.push_back(static_cast<char>(key.code));
  }
  PutText(kInputRow, 8, PadText(input, kMaxInputBytes + 1), kYellow, 0);
}

}  // namespace

int RunScreenDemo() {
  InitScreen(20);
  ClearGraphics(3);
  ShowCursor(0);
  DrawGraphics();
  DrawAttributeTable();
  DrawTexts();
  int marker = kFirstColourRow;
  ShowMarker(marker, marker);
  std::string input;
  for (;;) {
    KeyRead key = ReadKey();
    ShowKey(key);
    if (key.kind == kKindSpecial && key.code == kKeyEsc) return 0;
    if (key.kind == kKindSpecial && key.code == kKeyCopy) {
      HardCopy();
    } else if (key.kind == kKindSpecial && (key.code == kKeyUp || key.code == kKeyDown)) {
      int next = marker + (key.code == kKeyUp ? -1 : 1);
      // The marker wraps around: UP on row 3 gives 2, which becomes row 10, and DOWN on row 10
      // returns to row 3.
      if (next < kFirstColourRow) next = kFirstColourRow + 7;
      if (next > kFirstColourRow + 7) next = kFirstColourRow;
      ShowMarker(next, marker);
      marker = next;
    } else {
      EditInput(key, input);
    }
  }
}

}  // namespace tonark
