#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "format/sjis.h"
#include "platform/ports/printer.h"
#include "platform/ports/printer_stream.h"
#include "platform/text_screen.h"
#include "printer_fixture.h"

namespace tonark {
namespace {

using testing::Bytes;

TEST(PrinterStream, ShiftJisToJis) {
  struct Case {
    unsigned char lead, trail;
    std::uint16_t jis;
  };
  const Case cases[] = {
      {0x81, 0x40, 0x2121},  // ideographic space: first code
      {0x82, 0x9F, 0x2421},  // trail 0x9F starts the even row
      {0x88, 0x9F, 0x3021},
      {0x8A, 0xBF, 0x3441},
      {0x87, 0x70, 0x2D51},  // symbols row 13
      {0x9F, 0xFC, 0x5E7E},  // last code below the gap
      {0xE0, 0x40, 0x5F21},  // first code after it
      {0xEA, 0xA4, 0x7426},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SjisToJis(c.lead, c.trail), c.jis) << std::hex << int{c.lead} << int{c.trail};
  }
}

TEST(PrinterStream, WrapsEachDoubleByteCharacterInKanjiMode) {
  std::string out;
  AppendPrinterStream(out, "A" + ToSjis("漢") + "B");
  EXPECT_EQ(out, "A" + Bytes({0x1C, 0x42, 0x1B, 0x4B, 0x34, 0x41, 0x1B, 0x48, 0x1C, 0x41}) + "B");

  out.clear();  // half-width katakana and a NUL are single bytes; a NUL goes as a blank
  AppendPrinterStream(out, ToSjis("ｱ") + std::string(1, '\0') + "x");
  EXPECT_EQ(out, "\xB1 x");

  out.clear();  // a lead byte with no trail byte inside the text
  AppendPrinterStream(out, std::string("ab\x88", 3));
  EXPECT_EQ(out, "ab ");
}

class PrinterPort : public testing::PrinterTest {};

TEST_F(PrinterPort, ResetSequenceByFamily) {
  const std::pair<int, std::string> cases[] = {
      {0, Bytes({0x1B, 0x63, 0x31, 0x1C, 0x42})},
      {1, Bytes({0x1B, 0x40, 0x1C, 0x53, 0x00, 0x0C})},
      {7, Bytes({0x1B, 0x40, 0x1C, 0x53, 0x00, 0x0C})},
      {0x10000, Bytes({0x1B, 0x63, 0x31, 0x1C, 0x42})},  // only the low 16 bits count
  };
  for (const auto& [model, bytes] : cases) {
    printer->jobs.clear();
    BeginPrintJob(PrintJobKind::kReport);
    InitPrinter(model);
    EXPECT_TRUE(EndPrintJob());
    EXPECT_EQ(OnlyJob(), bytes) << model;
  }
}

TEST_F(PrinterPort, SendLineTrimsAndEndsWithCarriageReturn) {
  PrinterSendLine("A" + ToSjis("漢") + "B   " + std::string(2, '\0'));
  PrinterSendLine(std::string("IN;\0SP1;  ", 10));  // a NUL inside goes as a blank
  PrinterSendLine("      ");                         // nothing left: the CR alone
  EXPECT_EQ(OnlyJob(), "A" + Bytes({0x1C, 0x42, 0x1B, 0x4B, 0x34, 0x41, 0x1B, 0x48, 0x1C, 0x41}) +
                           "B\r" + "IN; SP1;\r" + "\r");
}

TEST_F(PrinterPort, PrintTextSendsTheWholeTextAndItsLineEnd) {
  SetOutputDevice(2);
  PrintText("ab  ", 2);
  PrintText("c ", 1);
  PrintText("d", 0);
  PrintText("e", 5);
  SetOutputDevice(1);
  PrintText("screen", 2);  // not for the printer
  EXPECT_EQ(OnlyJob(), std::string("ab  \r\nc \rd\0e\0", 13));
}

TEST_F(PrinterPort, JobsCollectTheirBytes) {
  PrinterSendLine("stray");  // no job open: a job of its own
  BeginPrintJob(PrintJobKind::kHardCopy);
  SendPrinterBytes("one");
  BeginPrintJob(PrintJobKind::kReport);  // ends the copy
  SendPrinterBytes("two");
  EXPECT_TRUE(EndPrintJob());
  EXPECT_TRUE(EndPrintJob());  // nothing open

  ASSERT_EQ(printer->jobs.size(), 3u);
  EXPECT_EQ(printer->jobs[0].kind, PrintJobKind::kOther);
  EXPECT_EQ(printer->jobs[0].bytes, "stray\r");
  EXPECT_EQ(printer->jobs[1].kind, PrintJobKind::kHardCopy);
  EXPECT_EQ(printer->jobs[1].bytes, "one");
  EXPECT_EQ(printer->jobs[2].bytes, "two");
  for (const auto& job : printer->jobs) EXPECT_TRUE(job.closed);
}

TEST_F(PrinterPort, StatusPortFollowsTheTarget) {
  EXPECT_EQ(ReadPort(kPrinterStatusPort), kPrinterReadyBit);
  printer->ready = false;
  EXPECT_EQ(ReadPort(kPrinterStatusPort), 0);
  EXPECT_EQ(ReadPort(0x10042), 0);  // only the low 16 bits name the port

  // A job on a printer that is not ready loses its bytes and says so.
  BeginPrintJob(PrintJobKind::kReport);
  InitPrinter(0);
  EXPECT_FALSE(EndPrintJob());
  EXPECT_TRUE(printer->jobs.empty());

  // Without any printer nothing is ready and nothing breaks.
  ResetPrinterState();
  EXPECT_EQ(ReadPort(kPrinterStatusPort), 0);
  PrinterSendLine("lost");
  EXPECT_FALSE(EndPrintJob());
}

TEST_F(PrinterPort, OtherPortsAreReadThroughTheSerialSeam) {
  EXPECT_EQ(ReadPort(0x32), 0);
  Printer().otherPorts = [](int port) { return port == 0x32 ? 0x102 : 0; };
  EXPECT_EQ(ReadPort(0x32), 0x02);  // a byte, upper bits 0
  EXPECT_EQ(ReadPort(kPrinterStatusPort), kPrinterReadyBit);
}

}  // namespace
}  // namespace tonark

namespace tonark {
namespace {

// A job to the spool folder says where it went, on the message row, for 3 s
// or until a key; a failed one says why, in red with the buzzer. The row is
// put back afterwards.
TEST_F(PrinterPort, EachJobSaysWhereItWentOrWhyItFailed) {
  const std::string home = (std::filesystem::temp_directory_path() /
                            ("tonark-announce-" + std::to_string(::getpid())))
                               .string();
  std::filesystem::create_directories(home);
  ASSERT_EQ(ConfigurePrinter("", home), "");
  InitScreen(20);
  PutText(20, 1, "hints of the dialogue", kWhite, 0);
  const auto before = Machine().text.plane.cells[19];
  BeginPrintJob(PrintJobKind::kReport);
  PrinterSendLine("one line");
  const bool ok = EndPrintJob();
  ASSERT_TRUE(ok);
  const std::string message = ToUtf8(PrintJobMessage(ok));
  EXPECT_EQ(message.rfind("出力完了: " + home + "/spool/", 0), 0u) << message;
  EXPECT_TRUE(message.ends_with("-report.prn")) << message;
  AnnouncePrintJob(ok);
  EXPECT_EQ(Machine().text.plane.cells[19], before);

  // The same spool folder made unwritable: the job fails and says why.
  std::filesystem::permissions(home + "/spool", std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_exec);
  BeginPrintJob(PrintJobKind::kReport);
  PrinterSendLine("lost");
  const bool failed = !EndPrintJob();
  std::filesystem::permissions(home + "/spool", std::filesystem::perms::owner_all);
  if (geteuid() != 0) {  // root writes anyway
    EXPECT_TRUE(failed);
    EXPECT_EQ(ToUtf8(PrintJobMessage(false)).rfind("出力失敗(出力先に書けません): ", 0), 0u);
    const int beeps = Machine().buzzer.beeps;
    AnnouncePrintJob(false);
    EXPECT_EQ(Machine().buzzer.beeps, beeps + 1);
    EXPECT_EQ(Machine().buzzer.lastBeep_ms, 1500);
  }
  std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace tonark
