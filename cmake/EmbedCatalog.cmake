# cmake -DIN=file.mo -DOUT=file.cpp -P EmbedCatalog.cmake: writes the bytes
# of the compiled catalog as tonark::BuiltEnglishCatalog().
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE ${OUT} "// Generated from po/en.po; do not edit.\n#include <string_view>\n"
  "namespace tonark {\nnamespace {\nconst char kCatalog[] = {${bytes} 0};\n}\n"
  "std::string_view BuiltEnglishCatalog() { return std::string_view(kCatalog, ${byte_count}); }\n"
  "}  // namespace tonark\n")
