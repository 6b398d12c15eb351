// The program fixture with an in-memory printer on its printer port.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ports/hard_copy.h"
#include "platform/backend.h"
#include "platform/machine.h"
#include "platform/ports/printer.h"
#include "platform/text_screen.h"
#include "support/program_fixture.h"

namespace tonark::testing {

class PrinterTest : public ProgramTest {
 protected:
  void SetUp() override {
    auto device = std::make_unique<MemoryPrinter>();
    printer = device.get();
    AttachPrinter(std::move(device));
  }
  // The bytes of the only job.
  std::string OnlyJob() const {
    EXPECT_EQ(printer->jobs.size(), 1u);
    return printer->jobs.empty() ? std::string() : printer->jobs.front().bytes;
  }

  MemoryPrinter* printer = nullptr;
};

inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

}  // namespace tonark::testing
