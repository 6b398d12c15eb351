# cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -P embed_file.cmake
# Writes EmbeddedHelpFile() returning the bytes of INPUT (none if INPUT is "").
set(bytes "")
set(size 0)
if(INPUT)
  file(READ ${INPUT} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(REGEX REPLACE "(([^,]*,){16})" "\\1\n    " bytes "${bytes}")
endif()
file(WRITE ${OUTPUT}.new
"// Generated from assets/TONARK.HLP by embed_file.cmake. Do not edit.
#include \"platform/dos/embedded_help.h\"

namespace tonark {
namespace {
const char kHelpBytes[${size} + 1] = {
    ${bytes}'\\0'};
}  // namespace

std::string_view EmbeddedHelpFile() { return std::string_view(kHelpBytes, ${size}); }

}  // namespace tonark
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
