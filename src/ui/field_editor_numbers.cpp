// The numeric editors over EditField: show a value through its descriptor,
// edit the text, convert and check it, store the accepted value.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "ui/field_editor.h"
#include "format/number_text.h"
#include "format/sjis.h"
#include "format/text.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"

namespace tonark {
namespace {

constexpr int kRefusedKeyBeep_ms = 300;
constexpr int kOutOfLimitsBeep_ms = 1000;
// The text a numeric field is edited in.
constexpr std::size_t kNumberTextLength = 20;
// The text ShowNumber formats into.
constexpr std::size_t kShownNumberLength = 15;

constexpr double kSingleSmallest = 1E-37;
constexpr double kSingleLargest = 1E+38;
// The integer editor's range. Its upper end is kept one below the
// 2147483648 a 32-bit value cannot hold, so that storing never overflows.
constexpr double kIntegerLowest = -2147483648.0;
constexpr double kIntegerHighest = 2147483647.0;

// How one kind of value is shown, checked and stored.
template <typename T>
struct NumberTraits;

template <>
struct NumberTraits<double> {
  static bool WithinLimits(double) { return true; }
  static double Store(double v) { return v; }
};

template <>
struct NumberTraits<float> {
  static bool WithinLimits(double v) {
    const double magnitude = std::fabs(v);
    return v == 0.0 || (magnitude >= kSingleSmallest && magnitude <= kSingleLargest);
  }
  static float Store(double v) { return static_cast<float>(v); }
};

template <>
struct NumberTraits<std::int32_t> {
  static bool WithinLimits(double v) { return v >= kIntegerLowest && v <= kIntegerHighest; }
  static std::int32_t Store(double v) { return static_cast<std::int32_t>(std::trunc(v)); }
};

using NumberText = std::array<char, kNumberTextLength>;

void FormatInto(NumberText& text, double value, std::string_view descriptor) {
  const std::string formatted = FormatNumberText(value, descriptor, kNumberTextLength);
  std::copy(formatted.begin(), formatted.end(), text.begin());
}

template <typename T>
int EditNumberField(int row, int column, T& value, std::string_view descriptor, bool* typed,
                    TypedOnLeave onLeave) {
  if (typed != nullptr) *typed = false;
  const FieldLayout layout = ParseEditDescriptor(descriptor);
  const int width = std::min(layout.width, static_cast<int>(kNumberTextLength));
  NumberText text;
  FormatInto(text, static_cast<double>(value), descriptor);
  // True while the field shows the value itself, not a refused text.
  bool showsValue = true;
  const auto showValue = [&] {
    FormatInto(text, static_cast<double>(value), descriptor);
    PutText(row, column, std::string_view(text.data(), static_cast<std::size_t>(width)), kWhite,
            0);
    showsValue = true;
  };
  // RET, and with kCommit or kCommitMoves a leaving key, on a typed or
  // refused text: checks and stores it. False when it is refused.
  const auto store = [&]() -> bool {
    const NumberCheck check = ValidateNumberText(text, layout.characters, descriptor);
    if (check.error != 0 && check.value == kFailureMarker) {
      // No number: the typed text stays, to be corrected.
      showsValue = false;
      ShowPassingMessage(TONARK_SJIS("数値として読めません."), kRefusedKeyBeep_ms);
      return false;
    }
    if (check.error != 0 || !NumberTraits<T>::WithinLimits(check.value)) {
      // A number the field cannot hold: refused, and the field shows the
      // value it had, not the asterisks of the too-wide text (which no
      // later RET could read).
      showValue();
      ShowPassingMessage(TONARK_SJIS("この欄に入らない値です."),
                         check.error != 0 ? kRefusedKeyBeep_ms : kOutOfLimitsBeep_ms);
      return false;
    }
    value = NumberTraits<T>::Store(check.value);
    if (typed != nullptr) *typed = true;
    showValue();
    return true;
  };
  for (;;) {
    const FieldExit exit = EditField(row, column, text, width, FieldKind{layout.characters});
    // RET on the untouched value keeps it exactly: the shown text may be
    // rounded to the descriptor (or asterisks), and passing through a
    // field must not change what it holds.
    if (exit.unchanged && showsValue) {
      showValue();
      return kKeyRet;
    }
    const int key = exit.key;
    if (key == kKeyRet) {
      if (store()) return kKeyRet;
      continue;
    }
    const bool leaving = key == kKeyEsc || key == kKeyUp || key == kKeyDown || key == kKeyTab;
    const bool commits = onLeave == TypedOnLeave::kCommit ||
                         (onLeave == TypedOnLeave::kCommitMoves && leaving && key != kKeyEsc);
    if (commits) {
      // Any key takes what was typed; a leaving key also a refused text.
      // An emptied field holds no value, as with RET: the old one stays.
      const bool typedText =
          TrimmedLength(std::string_view(text.data(), static_cast<std::size_t>(width))) > 0 &&
          (exit.changed != 0 || (leaving && !showsValue));
      // ESC on a refused text that was left as it stood: the old value
      // comes back and the field is left.
      const bool giveUp = key == kKeyEsc && !showsValue && exit.changed == 0;
      if (typedText && !giveUp && !store()) continue;
    }
    // Anything else discards what was typed.
    showValue();
    if (key == kKeyEsc || key == kKeyUp || key == kKeyDown) return key;
    if (key == kKeyTab) return kKeyDown;
  }
}

}  // namespace

int EditRealField(int row, int column, double& value, std::string_view descriptor, bool* typed,
                  TypedOnLeave onLeave) {
  return EditNumberField(row, column, value, descriptor, typed, onLeave);
}

int EditSingleField(int row, int column, float& value, std::string_view descriptor, bool* typed,
                    TypedOnLeave onLeave) {
  return EditNumberField(row, column, value, descriptor, typed, onLeave);
}

int EditIntegerField(int row, int column, std::int32_t& value, std::string_view descriptor,
                     bool* typed, TypedOnLeave onLeave) {
  return EditNumberField(row, column, value, descriptor, typed, onLeave);
}

void ShowNumber(int row, int column, std::string_view descriptor, double value, int colour,
                int attr) {
  const std::string text = FormatNumberText(value, descriptor, kShownNumberLength);
  PutText(row, column, std::string_view(text).substr(0, static_cast<std::size_t>(TrimmedLength(text))),
          colour, attr);
}

}  // namespace tonark
