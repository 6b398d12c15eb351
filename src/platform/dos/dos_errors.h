// The error codes of the old disk operating system that the file view
// returns. Callers branch on them (5 from a rename to the same name means
// "the file exists"), so they keep the old numbers.
#pragma once

namespace tonark {

enum DosError : int {
  kDosOk = 0,
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosTooManyOpenFiles = 4,
  kDosAccessDenied = 5,
  kDosInvalidHandle = 6,
  kDosNotEnoughMemory = 8,  // a file too large to read into memory at once
  kDosInvalidDrive = 15,
  kDosNotSameDevice = 17,
  kDosNoMoreFiles = 18,
  kDosGeneralFailure = 31,
  kDosDiskFull = 39,
};

// The DOS code for a failed host call's errno. `missingIsPath` picks 3
// instead of 2 for a name whose folder is missing.
int DosErrorFromErrno(int hostErrno, bool missingIsPath = false);

}  // namespace tonark
