// What the parallel printer port leads to. The byte-level behaviour (reset
// sequences, kanji mode, bit images) is built above this interface, so that
// a host device, a command, a spool folder or an in-memory printer in tests
// all receive the same bytes.
//
// Bytes are handed over in jobs: a report, a hard copy or a plotter output is
// one job, so that a spool folder gets one file and a command one run per job.
// Call order: Open, any number of Write, Close. Write and Close are only
// called after an Open that returned true.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tonark {

enum class PrintJobKind { kReport, kHardCopy, kPlot, kOther };

// Why a job did not reach its target.
enum class PrintFailure {
  kNone,
  kCannotOpen,     // the target cannot be written (not there, no permission, not ready)
  kWriteFailed,    // the target refused bytes on the way (a full disk, a device error)
  kTimedOut,       // the target took nothing for the time-out; a command was ended
  kCommandFailed,  // the print command ended with an error
};

// "report", "hardcopy", "plot", "print": the kind in a spool file's name.
std::string_view PrintJobKindName(PrintJobKind kind);

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // Whether a job could be written now. Must not wait and must not print.
  virtual bool Ready() = 0;
  // Starts a job; false when the target cannot be written.
  virtual bool Open(PrintJobKind kind) = 0;
  // False when the bytes could not all be handed over.
  virtual bool Write(std::string_view bytes) = 0;
  // Ends the job; false when it did not complete (a command that failed).
  virtual bool Close() = 0;
  // Where the last job went, for the user: a spool file, a device, a
  // command; "" when there is nothing to say.
  virtual std::string Place() const { return ""; }
  // Why the last Open, Write or Close failed.
  virtual PrintFailure Failure() const { return PrintFailure::kNone; }
  // After a job closed well: a readable form of it to keep beside the job
  // (a report as text, a hard copy as a picture) under the job's name with
  // `extension`. Only a spool folder keeps one; false when it could not be
  // written (the job itself stands).
  virtual bool WriteTwin(std::string_view extension, std::string_view bytes) {
    (void)extension;
    (void)bytes;
    return true;
  }
};

// A printer in memory: every job with its bytes, for tests.
class MemoryPrinter : public PrinterDevice {
 public:
  struct Job {
    PrintJobKind kind = PrintJobKind::kOther;
    std::string bytes;
    bool closed = false;
    std::string twinExtension;  // the readable twin handed over after Close
    std::string twin;
  };

  bool ready = true;
  std::vector<Job> jobs;

  bool Ready() override { return ready; }
  bool Open(PrintJobKind kind) override {
    if (!ready) return false;
    Job job;
    job.kind = kind;
    jobs.push_back(std::move(job));
    return true;
  }
  bool Write(std::string_view bytes) override {
    jobs.back().bytes += bytes;
    return true;
  }
  bool Close() override {
    jobs.back().closed = true;
    return true;
  }
  bool WriteTwin(std::string_view extension, std::string_view bytes) override {
    jobs.back().twinExtension = extension;
    jobs.back().twin = bytes;
    return true;
  }
};

}  // namespace tonark
