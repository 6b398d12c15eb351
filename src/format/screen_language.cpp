/*
 * Keeps the screen language in an atomic, and reads the built-in compiled .mo catalog once, on
 * first use, into a map from Japanese msgid to English msgstr. The map and the entry list hold
 * views into the bytes BuiltEnglishCatalog returns. ScreenText and ScreenTextPair look a text up
 * through EnglishOf and convert the English to Shift-JIS, or the Japanese when the catalog has
 * none. ScreenTextPair converts both texts once and chooses between them on each Get.
 */
#include "format/screen_language.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "format/sjis.h"

namespace tonark {
namespace {

std::atomic<ScreenLanguage> language{ScreenLanguage::kJapanese};

// A GNU .mo file: a magic number, the revision, the count of strings, the
// offsets of the original and of the translated string tables; each table
// row is a length and an offset. Both byte orders are read.
class Catalog {
 public:
  explicit Catalog(std::string_view mo) {
    // A buffer shorter than the five header words leaves the catalog empty, and every lookup then
    // gives "".
    if (mo.size() < 20) return;
    // The magic word is read little-endian; reading back 0xde120495 means the file is big-endian,
    // and every later word is read with swapped set.
    std::uint32_t magic = Word(mo, 0, false);
    bool swapped;
    if (magic == 0x950412deU) {
      swapped = false;
    } else if (magic == 0xde120495U) {
      swapped = true;
    } else {
      return;
    }
    const std::uint32_t count = Word(mo, 8, swapped);
    const std::uint32_t originals = Word(mo, 12, swapped);
    const std::uint32_t translations = Word(mo, 16, swapped);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::string_view from = Text(mo, originals + 8 * i, swapped);
      std::string_view to = Text(mo, translations + 8 * i, swapped);
      if (from.empty() || to.empty()) continue;  // the header, or a damaged row
      entries_.push_back({from, to});
      // With a duplicate msgid, the list keeps both rows but the map keeps the first translation.
      index_.emplace(from, to);
    }
  }

  std::string_view Find(std::string_view japanese) const {
    auto it = index_.find(japanese);
    return it == index_.end() ? std::string_view() : it->second;
  }
  const std::vector<CatalogEntry>& Entries() const { return entries_; }

 private:
  static std::uint32_t Word(std::string_view mo, std::size_t at, bool swapped) {
    // A word past the end reads as 0, which gives a zero length or offset rather than a read
    // outside the buffer.
    if (at + 4 > mo.size()) return 0;
    unsigned char b[4];
    std::memcpy(b, mo.data() + at, 4);
    // When swapped, the bytes 12 34 56 78 read as 0x12345678.
    return swapped ? (std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 |
                      std::uint32_t{b[2]} << 8 | b[3])
                   : (std::uint32_t{b[3]} << 24 | std::uint32_t{b[2]} << 16 |
                      std::uint32_t{b[1]} << 8 | b[0]);
  }
  static std::string_view Text(std::string_view mo, std::size_t row, bool swapped) {
    const std::uint32_t length = Word(mo, row, swapped);
    const std::uint32_t offset = Word(mo, row + 4, swapped);
    // The offset is checked first so that mo.size() - offset cannot wrap below zero.
    if (offset > mo.size() || length > mo.size() - offset) return {};
    return mo.substr(offset, length);
  }

  std::vector<CatalogEntry> entries_;
  std::unordered_map<std::string_view, std::string_view> index_;
};

const Catalog& TheCatalog() {
  static const Catalog catalog(BuiltEnglishCatalog());
  return catalog;
}

}  // namespace

ScreenLanguage CurrentScreenLanguage() { return language.load(); }
void SetScreenLanguage(ScreenLanguage chosen) { language.store(chosen); }

std::string_view EnglishOf(std::string_view japaneseUtf8) {
  return TheCatalog().Find(japaneseUtf8);
}

std::string ScreenText(std::string_view japaneseUtf8) {
  if (CurrentScreenLanguage() == ScreenLanguage::kEnglish) {
    std::string_view english = EnglishOf(japaneseUtf8);
    if (!english.empty()) return ToSjis(english);
  }
  return ToSjis(japaneseUtf8);
}

std::size_t CatalogSize() { return TheCatalog().Entries().size(); }
CatalogEntry CatalogEntryAt(std::size_t index) { return TheCatalog().Entries().at(index); }

ScreenTextPair::ScreenTextPair(std::string_view japaneseUtf8)
    : japanese_(ToSjis(japaneseUtf8)) {
  std::string_view english = EnglishOf(japaneseUtf8);
  // Where there is no English text, the English slot gets the Japanese bytes.
  english_ = english.empty() ? japanese_ : ToSjis(english);
}

const std::string& ScreenTextPair::Get() const {
  return CurrentScreenLanguage() == ScreenLanguage::kEnglish ? english_ : japanese_;
}

}  // namespace tonark
