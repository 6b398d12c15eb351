// The publication pictures: a page measured in millimetres (y downwards)
// that a drawing fills with lines, circles and text, written as a PDF
// (vector, text as text), a PNG (antialiased, at a resolution in dots per
// inch) or an SVG (vector, text as <text> elements). Text is set with pango
// in real fonts found through fontconfig: DejaVu Sans for Latin text and
// IPAGothic for kanji and kana (IPAGothic alone, fixed-pitch, for report
// pages).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tonark {

enum class PublicationForm { kPdf, kPng, kSvg, kUnknown };

// By the output file's extension, case ignored: .pdf, .png, .svg.
PublicationForm PublicationFormOfFileName(std::string_view name);

struct Rgb {
  double r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct PagePoint {
  double x = 0, y = 0;
};

// A line's colour, width (mm) and dash pattern (mm, on and off; empty for
// a solid line).
struct Stroke {
  Rgb colour;
  double width = 0.25;
  std::vector<double> dashes;
};

enum class TextAnchor { kStart, kMiddle, kEnd };

enum class TextFont {
  kSans,       // DejaVu Sans, kanji and kana in IPAGothic
  kSansBold,
  kFixed,      // IPAGothic: half-width characters half as wide as kanji
};

// What a text needs: its size (the font's em in mm) and font.
struct TextStyle {
  double size = 3.5;
  TextFont font = TextFont::kSans;
  Rgb colour;
};

class PublicationCanvas {
 public:
  virtual ~PublicationCanvas() = default;
  virtual void Polyline(std::span<const PagePoint> points, const Stroke& stroke) = 0;
  // A closed, filled rectangle with an optional outline.
  virtual void FillRectangle(double x, double y, double width, double height, Rgb fill,
                             const std::optional<Stroke>& outline) = 0;
  // A circle of `radius`, outlined and, with `fill`, filled.
  virtual void Circle(PagePoint centre, double radius, const Stroke& outline,
                      const std::optional<Rgb>& fill) = 0;
  // Text (UTF-8) with its baseline at `at`, turned anticlockwise by
  // `angleDegrees` about it.
  virtual void Text(std::string_view text, PagePoint at, const TextStyle& style,
                    TextAnchor anchor, double angleDegrees = 0) = 0;
  // Lines and circles drawn until Unclip stay inside the rectangle.
  virtual void Clip(double x, double y, double width, double height) = 0;
  virtual void Unclip() = 0;
  // Ends the page; the next drawing goes on a new one (PDF only; the other
  // forms have one page).
  virtual void NextPage() {}
};

// The width of a text as Text sets it (mm).
double TextWidth(std::string_view text, const TextStyle& style);

// A text broken into lines no wider than `width` at blanks (a word longer
// than the line stands alone).
std::vector<std::string> WrapText(std::string_view text, const TextStyle& style, double width);

// A page in a form: `draw` fills the canvas; the bytes of the file. The PNG
// is `dpi` dots per inch on a white ground.
std::string RenderPublication(PublicationForm form, double widthMm, double heightMm, int dpi,
                              const std::function<void(PublicationCanvas&)>& draw);

// A PNG picture (the screen) as a PDF page of A4 landscape, as large as
// it fits inside margins of 15 mm, centred; "" when the bytes are no PNG.
std::string PictureAsPdf(const std::string& png);

// Whether the Japanese font (IPAGothic) is installed; the first time it is
// not, `warn` is called with a message for the user.
bool JapaneseFontInstalled();
std::string MissingJapaneseFontWarning();
// The warnings of the pictures made since the last call (the missing
// Japanese font, once), for the caller to show.
std::vector<std::string> TakePublicationWarnings();

}  // namespace tonark
