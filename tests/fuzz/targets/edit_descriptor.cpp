// The edit-descriptor and number readers: descriptors, format lists, fields
// read as integers and reals, typed number texts. The first byte chooses the
// reader and its decimals; the rest is the text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "format/edit_descriptor.h"
#include "format/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tonark;
  if (size == 0) return 0;
  const int choice = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (choice % 6) {
    case 0:
      if (auto d = ParseDescriptor(text)) {
        (void)WriteReal(1.25, *d);
        (void)WriteReal(-9.875e300, *d);
      }
      break;
    case 1:
      if (auto list = ParseFormatList(text)) {
        std::vector<FormatValue> values;
        for (const EditDescriptor& d : *list) {
          if (d.type == FieldType::Integer) values.emplace_back(-42LL);
          if (d.type == FieldType::Fixed || d.type == FieldType::Exponent) values.emplace_back(-2.5e-7);
          if (d.type == FieldType::Text) values.emplace_back(std::string_view("TONARK"));
        }
        if (!WriteRecord(text, values)) std::abort();  // a valid list writes its own values
      }
      break;
    case 2:
      (void)ReadInteger(text);
      break;
    case 3:
      if (auto value = ReadReal(text, (choice / 6) % 8, (choice / 48) % 3 - 1)) {
        // Inf and NaN come only from a field that spells them (INF, NAN):
        // a number too large for a double fails instead.
        if (!std::isfinite(*value) && text.find_first_of("Nn") == std::string_view::npos) {
          std::abort();
        }
      }
      break;
    case 4:
      (void)TextToNumber(text);
      break;
    case 5: {
      std::string field(text.substr(0, 22));
      static const char* const kDescriptors[] = {"(F6.3)", "(F5.3)", "(I4)", "(1PE10.3)",
                                                 "(I2)", "(F5.2)"};
      (void)ValidateNumberText(std::span<char>(field),
                               static_cast<FieldCharacters>((choice / 6) % 5),
                               kDescriptors[(choice / 30) % 6]);
      break;
    }
  }
  return 0;
}
