/*
 * Maps a failed host call's errno to the old DOS error code; any errno not named here becomes
 * general failure, 31.
 */
#include "platform/dos/dos_errors.h"

#include <cerrno>

namespace tonark {

int DosErrorFromErrno(int hostErrno, bool missingIsPath) {
  switch (hostErrno) {
    case 0:
      return kDosOk;
    case ENOENT:
      return missingIsPath ? kDosPathNotFound : kDosFileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return kDosPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    // EEXIST maps to 5 as well, so a rename onto an existing name reports access denied.
    case EEXIST:
    case EBUSY:
      return kDosAccessDenied;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    case ENOMEM:
    case EFBIG:
      return kDosNotEnoughMemory;
    case EXDEV:
      return kDosNotSameDevice;
    case ENOSPC:
    case EDQUOT:
      return kDosDiskFull;
    default:
      return kDosGeneralFailure;
  }
}

}  // namespace tonark
