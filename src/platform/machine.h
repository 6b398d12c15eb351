// The virtual machine the program runs on: the text plane, the two graphics
// pages and the palette, the keyboard and mouse, the buzzer and the hooks to
// devices that come later. Every screen and keyboard operation reads and
// changes this one state; a back end (platform/backend.h) shows it and feeds
// it input. Nothing here needs a display.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

namespace tonark {

class Backend;

inline constexpr int kTextColumns = 80;
inline constexpr int kMaxTextRows = 25;
inline constexpr int kScreenWidthDots = 640;
inline constexpr int kScreenHeightDots = 400;
inline constexpr int kPaletteSize = 16;
inline constexpr int kCrosshairDots = 17;

// Text colours 0..7.
enum TextColourCode : int {
  kBlack = 0, kBlue = 1, kRed = 2, kMagenta = 3,
  kGreen = 4, kCyan = 5, kYellow = 6, kWhite = 7,
};

// Bits of the attribute code taken by PutText and SetTextColour.
inline constexpr int kAttrBlink = 1;
inline constexpr int kAttrReverse = 2;
inline constexpr int kAttrUnderline = 4;

struct TextAttribute {
  std::uint8_t colour = kWhite;  // 0..7
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool hidden = false;

  // From a colour and an attribute code (bits kAttrBlink, kAttrReverse,
  // kAttrUnderline); visible.
  static TextAttribute FromCode(int colour, int attrCode);
  // The attribute code (blink, reverse, underline bits) of this attribute.
  int Code() const;
  // The machine's attribute word: colour in bits 5..7, underline bit 3,
  // reverse bit 2, blink bit 1, bit 0 set when visible. Saved text areas
  // carry attributes in this form.
  std::uint16_t Word() const;
  static TextAttribute FromWord(std::uint16_t word);

  friend bool operator==(const TextAttribute&, const TextAttribute&) = default;
};

// Which part of a character a cell holds. A double-byte character occupies
// a kLeftHalf cell (its lead byte) and the kRightHalf cell after it (its
// trail byte), always on one row. The screen operations keep pairs whole:
// overwriting one half of a pair turns the other half into a blank.
enum class CellHalf : std::uint8_t { kSingle = 0, kLeftHalf = 1, kRightHalf = 2 };

struct TextCell {
  std::uint8_t code = ' ';
  CellHalf half = CellHalf::kSingle;
  TextAttribute attribute;

  friend bool operator==(const TextCell&, const TextCell&) = default;
};

// 25 rows are always stored; `rows` (20 or 25) says how many are shown.
struct TextPlane {
  std::array<std::array<TextCell, kTextColumns>, kMaxTextRows> cells{};
  int rows = kMaxTextRows;

  // 1-based row and column, as every operation counts them.
  const TextCell& At(int row, int column) const { return cells[row - 1][column - 1]; }
  TextCell& At(int row, int column) { return cells[row - 1][column - 1]; }
};

// Text state. Positions are kept 0-based here; the operations take and
// return 1-based values.
struct TextState {
  TextPlane plane;
  int cursorRow = 0;
  int cursorColumn = 0;
  bool cursorVisible = true;
  int windowTop = 0;      // text window, inclusive
  int windowBottom = kMaxTextRows - 1;
  int windowLeft = 0;
  int windowRight = kTextColumns - 1;
  TextAttribute current;  // used by PrintText
  int outputDevice = 1;   // 1 screen, 2 printer
  bool setUp = false;     // InitScreen has run
};

// One graphics page: colour numbers 0..15, one byte per dot. The operations
// count y upwards from the bottom (y = 0 is the lowest dot row); storage runs
// from the top row down, as a frame is drawn, so screen row r is y = 399 - r.
struct GraphicsPage {
  std::vector<std::uint8_t> dots =
      std::vector<std::uint8_t>(kScreenWidthDots * kScreenHeightDots, 0);

  static bool Inside(int x, int y) {
    return x >= 0 && x < kScreenWidthDots && y >= 0 && y < kScreenHeightDots;
  }
  // y upwards from the bottom; (x, y) must be Inside.
  std::uint8_t At(int x, int y) const { return dots[Index(x, y)]; }
  void Set(int x, int y, std::uint8_t colour) { dots[Index(x, y)] = colour; }
  // Screen row counted from the top, as a frame or a hard copy reads it.
  const std::uint8_t* Row(int screenRow) const { return dots.data() + screenRow * kScreenWidthDots; }

  static std::size_t Index(int x, int y) {
    return static_cast<std::size_t>((kScreenHeightDots - 1 - y) * kScreenWidthDots + x);
  }
};

struct PaletteEntry {
  std::uint8_t red = 0;  // 0..15 each
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// A rectangle in the graphics' own coordinates: x1 <= x2, y1 >= y2 (the
// larger y first), as GetViewPort returns it.
struct ViewPort {
  int x1 = 0;
  int x2 = kScreenWidthDots - 1;
  int y1 = kScreenHeightDots - 1;
  int y2 = 0;
  friend bool operator==(const ViewPort&, const ViewPort&) = default;
};

struct GraphicsPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const GraphicsPoint&, const GraphicsPoint&) = default;
};

struct GraphicsState {
  std::array<GraphicsPage, 2> pages;  // pages[0] is page 1
  int activePage = 1;                 // drawing page, 1 or 2
  int displayPage = 1;                // 0 = no graphics shown, 1 or 2
  std::array<PaletteEntry, kPaletteSize> palette{};
  ViewPort viewPort;  // as last set by SetViewPort, reported by GetViewPort
  ViewPort clip;      // in force: viewPort, or the whole screen after ClearGraphics(3)
  int drawColour = 7;
  int lineStyle = 10;
  std::uint16_t pattern = 0xFFFF;  // the style's pattern, rotated by the phase
  GraphicsPoint current{0, kScreenHeightDots - 1};
  // Crosshair image, kCrosshairDots square, rows from the top.
  std::array<std::uint8_t, kCrosshairDots * kCrosshairDots> crosshair{};

  GraphicsPage& DrawingPage() { return pages[activePage == 2 ? 1 : 0]; }
  const GraphicsPage* DisplayedPage() const {
    return displayPage == 1 ? &pages[0] : displayPage == 2 ? &pages[1] : nullptr;
  }
};

// Held modifier keys, as bits.
inline constexpr int kModShift = 1;
inline constexpr int kModCtrl = 2;

// A key in the type-ahead: a special key code (256 x scan code, >= 0x100)
// or a typed byte (< 0x100).
struct QueuedKey {
  int code = 0;
  int modifiers = 0;
};

inline constexpr std::size_t kTypeAheadLimit = 256;

struct KeyboardState {
  std::deque<QueuedKey> typeAhead;
  std::bitset<128> held;  // special keys held now, by scan code
  // Special keys pressed since PollKeys last looked: a key pressed and
  // released between two polls is still seen by the next one, once.
  std::bitset<128> pressedSincePoll;
  int modifiers = 0;      // kModShift | kModCtrl held now
  int lastCode = 0;       // last code returned by ReadKey or PollKeys
  bool trailPending = false;
  int closeRequests = 0;  // presses of the window's close button not yet handled
  bool HeldKey(int code) const { return held.test(static_cast<std::size_t>((code >> 8) & 0x7F)); }
  bool HeldOrPressedKey(int code) const {
    const auto scan = static_cast<std::size_t>((code >> 8) & 0x7F);
    return held.test(scan) || pressedSincePoll.test(scan);
  }
};

struct MouseState {
  bool present = false;
  int x = 320;   // pointer position, dots; y counted downwards as the mouse counts
  int y = 200;
  int ratio = 8;  // mickeys per 8 dots: 12 while ReadKey waits, 8 otherwise
  // Movement not yet worth a whole dot, in mickeys x 8, so that a slow
  // mouse, which reports a mickey at a time, still moves the pointer.
  int restX = 0;
  int restY = 0;
  bool left = false;
  bool right = false;
};

struct BuzzerState {
  bool on = false;
  int beeps = 0;          // Beep calls so far, clicks included
  int lastBeep_ms = 0;    // duration asked for by the last Beep
  std::int64_t total_ms = 0;
};

// Devices that later parts of the program attach. Unset hooks do nothing.
struct MachineHooks {
  // PrintText while the output device is the printer: the text and its line
  // end code (2 CR LF, 1 CR, other 0x00).
  std::function<void(std::string_view text, int lineEnd)> printerText;
  // HardCopy: print the screen.
  std::function<void()> hardCopy;
  // The window's close button, seen where the program waits for a key. The
  // program asks about unsaved work there and throws InputEnded to end;
  // without a hook a close ends the program at once.
  std::function<void()> closeRequest;
};

struct MachineState {
  TextState text;
  GraphicsState graphics;
  KeyboardState keyboard;
  MouseState mouse;
  BuzzerState buzzer;
  MachineHooks hooks;
  Backend* backend = nullptr;  // not owned; none = no display and no input
  // Bumped by every change of what the screen shows, so a back end knows
  // when a frame must be presented again.
  std::uint64_t frameGeneration = 0;
  std::uint64_t presentedGeneration = ~std::uint64_t{0};
  std::int64_t presentedAt_ms = 0;  // back-end clock at the last Present

  MachineState();
  // The power-on state (before InitScreen). Keeps the back end and hooks.
  void Reset();
};

// The one machine of the program.
MachineState& Machine();
// Back to the power-on state, for tests; the back end and hooks stay.
void ResetMachine();

}  // namespace tonark
