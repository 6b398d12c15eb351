#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "platform/machine_fixture.h"

namespace tonark {
namespace {

using testing::MachineTest;
using KeyboardTest = MachineTest;

struct Key {
  int kind;
  int shift;
  int code;
  friend bool operator==(const Key&, const Key&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Key& k) {
    return os << "{kind " << k.kind << ", shift " << k.shift << ", code 0x" << std::hex << k.code
              << std::dec << "}";
  }
};

Key Read() {
  KeyRead k = ReadKey();
  return {k.kind, k.shift, k.code};
}

TEST_F(KeyboardTest, ReadKeyKindsAndShift) {
  Play("A{RET}{S-HELP}{C-DOWN}ｱ");
  EXPECT_EQ(Read(), (Key{kKindChar, 0, 'A'}));
  EXPECT_EQ(Read(), (Key{kKindSpecial, 0, kKeyRet}));
  EXPECT_EQ(Read(), (Key{kKindSpecial, 1, kKeyHelp}));
  EXPECT_EQ(Read(), (Key{kKindSpecial, 2, kKeyDown}));
  EXPECT_EQ(Read(), (Key{kKindChar, 0, 0xB1}));  // half-width katakana is one byte
  EXPECT_THROW(ReadKey(), InputEnded);
}

TEST_F(KeyboardTest, DoubleByteCharacterComesAsLeadThenTrail) {
  Play("{RET}漢");
  EXPECT_EQ(Read().code, kKeyRet);
  std::string kanji = Sjis("漢");
  EXPECT_EQ(Read(), (Key{kKindLead, 0, static_cast<unsigned char>(kanji[0])}));
  // The trail byte is waiting, and comes at once: the RET released before
  // is not waited for again.
  EXPECT_EQ(KeyWaiting(), 1);
  EXPECT_EQ(Read(), (Key{kKindTrail, 0, static_cast<unsigned char>(kanji[1])}));
  EXPECT_EQ(KeyWaiting(), 0);
}

TEST_F(KeyboardTest, TrailAfterAFlushIsABlank) {
  Play("漢");
  EXPECT_EQ(Read().kind, kKindLead);
  FlushKeys();
  EXPECT_EQ(Read(), (Key{kKindTrail, 0, ' '}));
}

TEST_F(KeyboardTest, HeldReturnGivesOneKeyButHeldArrowRepeats) {
  Play("{HOLD RET 30}{HOLD DOWN 3}{ESC}");
  EXPECT_EQ(Read().code, kKeyRet);
  EXPECT_EQ(Read().code, kKeyDown);  // RET's repeats were dropped by the release wait
  EXPECT_EQ(Read().code, kKeyDown);
  EXPECT_EQ(Read().code, kKeyDown);
  EXPECT_EQ(Read().code, kKeyEsc);
}

TEST_F(KeyboardTest, PollKeysReportsHeldKeysAtEveryCall) {
  Play("{HOLD RIGHT 3}{HOLD S-LEFT 2}{HOLD C-UP 1}{RET}{DOWN}");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PollKeys().code, kPollRight);
  KeyPoll shifted = PollKeys();
  EXPECT_EQ(shifted.code, kPollLeft);
  EXPECT_EQ(shifted.shift, 1);
  EXPECT_EQ(PollKeys().shift, 1);
  KeyPoll ctrl = PollKeys();
  EXPECT_EQ(ctrl.code, kPollUp);
  EXPECT_EQ(ctrl.shift, 2);
  EXPECT_EQ(PollKeys().code, kKeyRet);
  EXPECT_EQ(PollKeys().code, kPollDown);
  EXPECT_THROW(PollKeys(), InputEnded);
}

// A key pressed and released between two polls (a quick tap, or a key the
// window delivers as press and release in one batch) is seen once by the
// next poll, and by ReadKey for the keys it sees only while held.
TEST_F(KeyboardTest, AKeyTappedBetweenTwoPollsIsSeenOnce) {
  Play("{TAP ESC}{TAP RIGHT}{DOWN}{TAP RET}");
  EXPECT_EQ(PollKeys().code, kKeyEsc);
  EXPECT_EQ(PollKeys().code, kPollRight);
  EXPECT_EQ(PollKeys().code, kPollDown);  // RIGHT is not seen again
  EXPECT_EQ(PollKeys().code, kKeyRet);
  EXPECT_THROW(PollKeys(), InputEnded);

  Feed({{KeyEvent::Press(kKeyStop), KeyEvent::Release(kKeyStop)},
        {KeyEvent::Press(kKeyLeft), KeyEvent::Release(kKeyLeft)},
        {}});
  EXPECT_EQ(Read().code, kKeyStop);  // STOP is never typed ahead: seen by its press
  EXPECT_EQ(Read().code, kKeyLeft);
  EXPECT_EQ(PollKeys().code, 0);  // LEFT was read: a poll does not see it again
}

TEST_F(KeyboardTest, PollKeysOrderAndModifiers) {
  auto held = [](std::initializer_list<int> codes, int shift) {
    std::vector<KeyEvent> events;
    for (int code : codes) events.push_back(KeyEvent::Press(code, shift));
    return events;
  };
  Feed({held({kKeyUp, kKeyRight}, kModShift | kModCtrl), held({kKeyHelp, kKeyClr}, 0),
        held({kKeyCopy}, 0), held({kKeyRet}, 0), held({kKeyEsc}, 0)});
  KeyPoll both = PollKeys();
  EXPECT_EQ(both.code, kPollUp | kPollRight);
  EXPECT_EQ(both.shift, 0);  // both modifiers held count as none here
  EXPECT_EQ(PollKeys().code, kKeyClr);   // CLR before HELP
  EXPECT_EQ(PollKeys().code, kKeyCopy);  // COPY before CLR
  EXPECT_EQ(PollKeys().code, kKeyRet);   // RET before COPY
}

TEST_F(KeyboardTest, ReadKeyShiftPrefersShiftOverCtrl) {
  Feed({{KeyEvent::Press(kKeyTab, kModShift | kModCtrl)}});
  EXPECT_EQ(Read(), (Key{kKindSpecial, 1, kKeyTab}));
}

TEST_F(KeyboardTest, SpecialKeysDiscardTypeAheadCharactersDoNot) {
  Feed({{KeyEvent::Text("ab"), KeyEvent::Press(kKeyTab), KeyEvent::Text("cd")},
        {KeyEvent::Text("e")}});
  EXPECT_EQ(Read().code, 'a');
  EXPECT_EQ(Read().code, 'b');
  EXPECT_EQ(Read().code, kKeyTab);  // "cd" typed after it is gone
  EXPECT_EQ(Read().code, 'e');
}

TEST_F(KeyboardTest, StopAndCopyAreSeenWhileHeld) {
  Play("{COPY}{STOP}");
  EXPECT_EQ(Read(), (Key{kKindSpecial, 0, kKeyCopy}));
  EXPECT_EQ(Read(), (Key{kKindSpecial, 0, kKeyStop}));
}

TEST_F(KeyboardTest, KeyWaitingAndFlushKeys) {
  Feed({{KeyEvent::Text("xy")}});
  EXPECT_EQ(Read().code, 'x');
  EXPECT_EQ(KeyWaiting(), 1);
  FlushKeys();
  EXPECT_EQ(KeyWaiting(), 0);
}

TEST_F(KeyboardTest, LoneLeadByteFromTheBackEndIsDropped) {
  Feed({{KeyEvent::Text("a\x88")}});
  EXPECT_EQ(Read().code, 'a');
  EXPECT_EQ(Machine().keyboard.typeAhead.size(), 0u);
}

KeyEvent Button(int bits) {
  KeyEvent e;
  e.kind = KeyEvent::Kind::kMouseButton;
  e.code = bits;
  return e;
}

TEST_F(KeyboardTest, MouseButtonsAndMovementStandInForKeys) {
  auto button = Button;
  KeyEvent down;
  down.kind = KeyEvent::Kind::kMouseMove;
  down.dy = 18;  // 12 dots at the ratio of 12 mickeys per 8 dots that ReadKey sets
  Feed({{down}, {button(2)}, {button(0)}}, true);
  EXPECT_EQ(Read().code, kKeyDown);
  EXPECT_EQ(Machine().mouse.ratio, 8);  // back to the ratio outside ReadKey
  EXPECT_EQ(Read().code, kKeyEsc);      // right button, after its release
  EXPECT_FALSE(Machine().mouse.right);
}

TEST_F(KeyboardTest, SlowMouseMovementAddsUp) {
  // One mickey at a time is less than a dot at 12 mickeys per 8 dots; the
  // pointer must still get 12 dots away after 18 of them.
  auto moves = [](int dy) {
    KeyEvent move;
    move.kind = KeyEvent::Kind::kMouseMove;
    move.dy = dy;
    return std::vector<KeyEvent>(18, move);
  };
  Feed({moves(1), moves(-1)}, true);
  EXPECT_EQ(Read().code, kKeyDown);
  EXPECT_EQ(Read().code, kKeyUp);
}

TEST_F(KeyboardTest, PollKeysTakesTheLeftButtonAsReturn) {
  Feed({{Button(1)}, {Button(0)}}, true);
  InitScreen(20);
  Machine().mouse.present = true;
  EXPECT_EQ(PollKeys().code, kKeyRet);
  EXPECT_FALSE(Machine().mouse.left);
}

// The window's close button reaches the program where it waits for a key:
// its hook decides (and may go on reading keys); without a hook the
// program ends at once.
TEST_F(KeyboardTest, CloseButtonGoesToTheProgramsHook) {
  Play("a{CLOSE}b");
  EXPECT_EQ(Read(), (Key{kKindChar, 0, 'a'}));
  EXPECT_THROW(ReadKey(), InputEnded);

  int closes = 0;
  Machine().hooks.closeRequest = [&closes] { ++closes; };
  Play("a{CLOSE}b");
  EXPECT_EQ(Read(), (Key{kKindChar, 0, 'a'}));
  EXPECT_EQ(Read(), (Key{kKindChar, 0, 'b'}));
  EXPECT_EQ(closes, 1);
  Machine().hooks.closeRequest = nullptr;
}

TEST_F(KeyboardTest, WithoutABackEndWaitingForAKeyEndsTheInput) {
  SetBackend(nullptr);
  EXPECT_THROW(ReadKey(), InputEnded);
  EXPECT_EQ(KeyWaiting(), 0);
}

}  // namespace
}  // namespace tonark
