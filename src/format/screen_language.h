// The language of the screens, the printed report and the hard copy. The
// Japanese texts are the program's own; the English ones come from the
// message catalog po/en.po, compiled by msgfmt at build time and carried in
// the program. A Japanese text without an English one stays Japanese.
#pragma once

#include <string>
#include <string_view>

namespace tonark {

enum class ScreenLanguage { kJapanese, kEnglish };

// Japanese unless the program start chose English (--language, the locale).
ScreenLanguage CurrentScreenLanguage();
void SetScreenLanguage(ScreenLanguage language);

// The English text of a Japanese program text (UTF-8 in, UTF-8 out), or ""
// when the catalog has none.
std::string_view EnglishOf(std::string_view japaneseUtf8);

// A program text for the screen in the current language, in Shift-JIS.
std::string ScreenText(std::string_view japaneseUtf8);

// Every entry of the compiled catalog, msgid to msgstr (for the tests).
struct CatalogEntry {
  std::string_view japanese;
  std::string_view english;
};
std::size_t CatalogSize();
CatalogEntry CatalogEntryAt(std::size_t index);

// The compiled catalog (po/en.po through msgfmt), built into the program.
std::string_view BuiltEnglishCatalog();

}  // namespace tonark
