/*
 * Draws publication pages through two back ends. A cairo canvas draws onto a PDF stream or an
 * RGB24 image surface, and an SVG canvas builds the XML text in a string. RenderPublication picks
 * the back end by form and scales the cairo context so the drawing callback works in millimetres.
 * It runs the callback, then finishes the PDF or encodes the image as PNG with libpng. Text goes
 * through pango layouts made at kTextScale times their size, and TextWidth agrees with the drawn
 * width because the shared measuring context and every canvas context turn metric hinting off.
 * Both canvases record one warning per process when Japanese text meets a missing IPAGothic font,
 * and TakePublicationWarnings hands the collected warnings out.
 */
#include "plotdev/publication_canvas.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace tonark {
namespace {

// Points per millimetre: 72 points to the inch over 25.4 mm to the inch; PDF surfaces are sized in
// points.
constexpr double kPointsPerMm = 72.0 / 25.4;
// Text is laid out at this many times its size and scaled back, so that
// the font's metrics are not rounded at the small sizes of millimetres.
constexpr double kTextScale = 100.0;
// The family name that JapaneseFontInstalled asks fontconfig for.
constexpr const char* kJapaneseFamily = "IPAGothic";

// A pango family list. The fixed font puts IPAGothic first; the sans fonts, and any other value,
// get DejaVu Sans with IPAGothic listed after it.
const char* FamilyOf(TextFont font) {
  switch (font) {
    case TextFont::kFixed:
      return "IPAGothic,DejaVu Sans Mono";
    case TextFont::kSans:
    case TextFont::kSansBold:
      break;
  }
  return "DejaVu Sans,IPAGothic";
}

// The same choices as CSS font-family lists, ending in a generic family for viewers that lack the
// named fonts.
const char* SvgFamilyOf(TextFont font) {
  return font == TextFont::kFixed ? "IPAGothic, monospace" : "DejaVu Sans, IPAGothic, sans-serif";
}

// The text as valid UTF-8: a byte that is not (a file name in another
// encoding, say) becomes U+FFFD.
std::string ValidText(std::string_view text) {
  // Valid text is copied as it is, which skips the allocation that g_utf8_make_valid makes.
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    return std::string(text);
  }
  // g_utf8_make_valid returns a newly allocated NUL-terminated string, which must be given back
  // with g_free.
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

// A layout of the text in the style, sized kTextScale times.
PangoLayout* MakeLayout(PangoContext* context, std::string_view text, const TextStyle& style) {
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* description = pango_font_description_from_string(FamilyOf(style.font));
  // The absolute size is in pango units, PANGO_SCALE to one layout unit; a 3.5 mm style becomes a
  // 350-unit font, and the canvas later scales it by 1/kTextScale.
  pango_font_description_set_absolute_size(description, style.size * kTextScale * PANGO_SCALE);
  if (style.font == TextFont::kSansBold) {
    pango_font_description_set_weight(description, PANGO_WEIGHT_BOLD);
  }
  pango_layout_set_font_description(layout, description);
  // The layout takes a copy of the description, so the original is freed here.
  pango_font_description_free(description);
  const std::string valid = ValidText(text);
  pango_layout_set_text(layout, valid.data(), static_cast<int>(valid.size()));
  return layout;
}

// Metrics and outlines are left unhinted so that advances are not rounded to device pixels; the
// measuring context and each canvas context get the same options, so a measured width matches the
// drawn one.
void UnhintedMetrics(PangoContext* context) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
}

// Created by the first call of MeasuringContext and kept for the rest of the program.
PangoContext* measuringContext = nullptr;

// The font map, set up on first use. Its caches (fontconfig's, pango's,
// cairo's) live until the program ends: giving them back at exit (FcFini)
// can abort while pango's font thread still holds them, so the leak check
// of the sanitizer builds is told about them instead (below).
PangoFontMap* FontMap() {
  // A function-local static, so the default font map is fetched once, on the first call.
  static PangoFontMap* map = pango_cairo_font_map_get_default();
  return map;
}

// One context for measuring, shared by every canvas.
PangoContext* MeasuringContext() {
  // Made from the same font map and with the same unhinted options as each canvas's context, so
  // measurements match drawing.
  if (measuringContext == nullptr) {
    measuringContext = pango_font_map_create_context(FontMap());
    UnhintedMetrics(measuringContext);
  }
  return measuringContext;
}

// The logical extents include the advance of the text. Dividing by PANGO_SCALE gives layout units,
// and dividing by kTextScale gives mm: 1250 layout units become 12.5 mm.
double LayoutWidth(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return static_cast<double>(logical.width) / PANGO_SCALE / kTextScale;
}

// How far left of the anchor point the text starts: half its width for kMiddle, its whole width
// for kEnd, and nothing for kStart.
double AnchorShift(TextAnchor anchor, double width) {
  switch (anchor) {
    case TextAnchor::kMiddle:
      return width / 2;
    case TextAnchor::kEnd:
      return width;
    case TextAnchor::kStart:
      break;
  }
  return 0;
}

// A coarse test: any byte from 0xE3 up leads a code point of U+3000 or above, which covers kana
// and kanji. Continuation bytes (0x80 to 0xBF) and two-byte leads stay below it.
bool HoldsJapanese(std::string_view text) {
  // UTF-8 lead bytes of U+3000 and above: E3 to EF (and F0 up).
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0xE3; });
}

// A function-local static list: NoteJapaneseText fills it and TakePublicationWarnings empties it.
std::vector<std::string>& Warnings() {
  static std::vector<std::string> warnings;
  return warnings;
}

// Adds the warning at most once per process. Because of the order of the tests, the fontconfig
// query behind JapaneseFontInstalled runs only for text that holds Japanese, and only until the
// warning has been given.
void NoteJapaneseText(std::string_view text) {
  static bool warned = false;
  if (warned || !HoldsJapanese(text) || JapaneseFontInstalled()) return;
  warned = true;
  Warnings().push_back(MissingJapaneseFontWarning());
}

// PDF and PNG.
class CairoCanvas : public PublicationCanvas {
 public:
  // Calls FontMap first so the default font map is set up before the context is made from cr_.
  // Round caps and joins match the attributes of the SVG canvas's outer group.
  explicit CairoCanvas(cairo_t* cr) : cr_(cr) {
    FontMap();
    context_ = pango_cairo_create_context(cr_);
    UnhintedMetrics(context_);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  }
  // Only the pango context is owned here; cr_ stays with the caller, and RenderPublication
  // destroys it after the canvas.
  ~CairoCanvas() override { g_object_unref(context_); }

  void Polyline(std::span<const PagePoint> points, const Stroke& stroke) override {
    // Fewer than two points draw nothing, as in the SVG canvas.
    if (points.size() < 2) return;
    cairo_new_path(cr_);
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (std::size_t k = 1; k < points.size(); ++k) cairo_line_to(cr_, points[k].x, points[k].y);
    Apply(stroke);
    cairo_stroke(cr_);
  }
  void FillRectangle(double x, double y, double width, double height, Rgb fill,
                     const std::optional<Stroke>& outline) override {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, x, y, width, height);
    cairo_set_source_rgb(cr_, fill.r, fill.g, fill.b);
    if (outline) {
      // fill_preserve keeps the rectangle path so that the same path is stroked next; Apply then
      // replaces the fill colour with the stroke's.
      cairo_fill_preserve(cr_);
      Apply(*outline);
      cairo_stroke(cr_);
    } else {
      cairo_fill(cr_);
    }
  }
  void Circle(PagePoint centre, double radius, const Stroke& outline,
              const std::optional<Rgb>& fill) override {
    cairo_new_path(cr_);
    cairo_arc(cr_, centre.x, centre.y, radius, 0, 2 * std::numbers::pi);
    // The fill comes before the stroke, so the outline lies on top of it.
    if (fill) {
      cairo_set_source_rgb(cr_, fill->r, fill->g, fill->b);
      cairo_fill_preserve(cr_);
    }
    // Circles are always drawn solid: the dashes are dropped from a copy, and the caller's stroke
    // is left as it was.
    Stroke solid = outline;
    solid.dashes.clear();
    Apply(solid);
    cairo_stroke(cr_);
  }
  void Text(std::string_view text, PagePoint at, const TextStyle& style, TextAnchor anchor,
            double angleDegrees) override {
    if (text.empty()) return;
    NoteJapaneseText(text);
    PangoLayout* layout = MakeLayout(context_, text, style);
    const double width = LayoutWidth(layout);
    // The baseline's distance from the top of the layout, converted to mm like the width; the move
    // to -baseline below puts the baseline on at.y.
    const double baseline =
        static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE / kTextScale;
    cairo_save(cr_);
    cairo_translate(cr_, at.x, at.y);
    // Negated because cairo's positive angle turns clockwise on a y-down page, so the text turns
    // anticlockwise as seen.
    cairo_rotate(cr_, -angleDegrees * std::numbers::pi / 180);
    // The move comes before the scale so the offsets are in mm; pango_cairo_show_layout draws the
    // layout's top-left corner at the current point.
    cairo_move_to(cr_, -AnchorShift(anchor, width), -baseline);
    // Undoes the kTextScale enlargement made in MakeLayout.
    cairo_scale(cr_, 1 / kTextScale, 1 / kTextScale);
    cairo_set_source_rgb(cr_, style.colour.r, style.colour.g, style.colour.b);
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
    g_object_unref(layout);
  }
  // The save here pairs with the restore in Unclip, so every Clip needs its own Unclip, nested in
  // order.
  void Clip(double x, double y, double width, double height) override {
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, x, y, width, height);
    cairo_clip(cr_);
  }
  void Unclip() override { cairo_restore(cr_); }
  void NextPage() override { cairo_show_page(cr_); }

 private:
  void Apply(const Stroke& stroke) {
    cairo_set_source_rgb(cr_, stroke.colour.r, stroke.colour.g, stroke.colour.b);
    cairo_set_line_width(cr_, stroke.width);
    // A dash count of zero turns dashing off. Lengths are in user units, which are mm under
    // RenderPublication's scale.
    cairo_set_dash(cr_, stroke.dashes.data(), static_cast<int>(stroke.dashes.size()), 0);
  }

  cairo_t* cr_;
  PangoContext* context_;
};

// Three decimals with trailing zeros and a bare point removed, e.g. 12.500 becomes "12.5" and
// 3.000 becomes "3". -0.0004 prints as "-0.000", trims to "-0" and is written "0".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

// Each channel is clamped to 0..1, scaled to 255 and rounded half away from zero; 0.5 gives 127.5,
// then 128, written "80". The buffer holds '#', six hex digits and the NUL.
std::string Colour(Rgb c) {
  char text[8];
  auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

// Escapes the XML specials for both text content and double-quoted attributes. Bytes from 0x80 up
// pass through, so UTF-8 stays intact.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control characters have no place in XML 1.0.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
  return out;
}

// Starts with a blank so it can be appended straight after another attribute.
std::string StrokeAttributes(const Stroke& stroke) {
  std::string a = " stroke=\"" + Colour(stroke.colour) + "\" stroke-width=\"" +
                  Number(stroke.width) + "\"";
  if (!stroke.dashes.empty()) {
    a += " stroke-dasharray=\"";
    for (std::size_t k = 0; k < stroke.dashes.size(); ++k) {
      if (k > 0) a += ' ';
      a += Number(stroke.dashes[k]);
    }
    a += "\"";
  }
  return a;
}

class SvgCanvas : public PublicationCanvas {
 public:
  // A viewBox equal to the page size in mm makes one user unit one millimetre. The white rect is
  // the ground, and the outer group's fill="none" leaves unfilled elements as outlines only.
  SvgCanvas(double width, double height) {
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(width) +
            "mm\" height=\"" + Number(height) + "mm\" viewBox=\"0 0 " + Number(width) + " " +
            Number(height) + "\">\n";
    out_ += "<rect x=\"0\" y=\"0\" width=\"" + Number(width) + "\" height=\"" + Number(height) +
            "\" fill=\"#ffffff\"/>\n";
    out_ += "<g fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
  }
  // Closes any clip groups still open so the XML nests properly. The text is moved out, so this is
  // meant to be called once, after the drawing.
  std::string Finish() {
    while (openGroups_ > 0) Unclip();
    out_ += "</g>\n</svg>\n";
    return std::move(out_);
  }

  void Polyline(std::span<const PagePoint> points, const Stroke& stroke) override {
    if (points.size() < 2) return;
    out_ += "<polyline points=\"";
    for (std::size_t k = 0; k < points.size(); ++k) {
      if (k > 0) out_ += ' ';
      out_ += Number(points[k].x);
      out_ += ',';
      out_ += Number(points[k].y);
    }
    out_ += '"';
    out_ += StrokeAttributes(stroke);
    out_ += "/>\n";
  }
  void FillRectangle(double x, double y, double width, double height, Rgb fill,
                     const std::optional<Stroke>& outline) override {
    out_ += "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(width) +
            "\" height=\"" + Number(height) + "\" fill=\"" + Colour(fill) + "\"" +
            (outline ? StrokeAttributes(*outline) : std::string()) + "/>\n";
  }
  void Circle(PagePoint centre, double radius, const Stroke& outline,
              const std::optional<Rgb>& fill) override {
    Stroke solid = outline;
    solid.dashes.clear();
    out_ += "<circle cx=\"" + Number(centre.x) + "\" cy=\"" + Number(centre.y) + "\" r=\"" +
            Number(radius) + "\"" + (fill ? " fill=\"" + Colour(*fill) + "\"" : std::string()) +
            StrokeAttributes(solid) + "/>\n";
  }
  void Text(std::string_view text, PagePoint at, const TextStyle& style, TextAnchor anchor,
            double angleDegrees) override {
    if (text.empty()) return;
    NoteJapaneseText(text);
    // Indexed by TextAnchor's value: kStart 0, kMiddle 1, kEnd 2, the order of the enum.
    static const char* const kAnchors[] = {"start", "middle", "end"};
    out_ += "<text x=\"" + Number(at.x) + "\" y=\"" + Number(at.y) + "\" font-family=\"" +
            SvgFamilyOf(style.font) + "\" font-size=\"" + Number(style.size) + "\"";
    if (style.font == TextFont::kSansBold) out_ += " font-weight=\"bold\"";
    // Keeps runs of blanks in fixed-pitch text, which SVG would otherwise collapse into one.
    if (style.font == TextFont::kFixed) out_ += " xml:space=\"preserve\"";
    out_ += " text-anchor=\"" + std::string(kAnchors[static_cast<int>(anchor)]) + "\" fill=\"" +
            Colour(style.colour) + "\" stroke=\"none\"";
    if (angleDegrees != 0) {
      // SVG's rotate turns clockwise on a y-down page, so the negated angle about the anchor turns
      // the text anticlockwise, as the cairo canvas does.
      out_ += " transform=\"rotate(" + Number(-angleDegrees) + " " + Number(at.x) + " " +
              Number(at.y) + ")\"";
    }
    out_ += '>';
    // The text is first made valid UTF-8, then escaped.
    out_ += Escaped(ValidText(text));
    out_ += "</text>\n";
  }
  void Clip(double x, double y, double width, double height) override {
    // A fresh id for each clip (clip1, clip2, ...), so ids stay unique within the document.
    const std::string id = "clip" + std::to_string(++clips_);
    out_ += "<clipPath id=\"" + id + "\"><rect x=\"" + Number(x) + "\" y=\"" + Number(y) +
            "\" width=\"" + Number(width) + "\" height=\"" + Number(height) +
            "\"/></clipPath>\n<g clip-path=\"url(#" + id + ")\">\n";
    // Counts the groups that Unclip and Finish still have to close.
    ++openGroups_;
  }
  void Unclip() override {
    // An Unclip without an open Clip writes nothing.
    if (openGroups_ == 0) return;
    out_ += "</g>\n";
    --openGroups_;
  }

 private:
  std::string out_;
  int clips_ = 0;
  int openGroups_ = 0;
};

// Cairo's write callback: appends to the std::string passed as the closure and always reports
// success.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// libpng's write callback: the target string is the io pointer set by png_set_write_fn.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

// The image surface as a PNG: RGB, zlib's level 3 with the "up" filter,
// which keeps a page of lines small at a fraction of the default's time.
std::string EncodeSurface(cairo_surface_t* surface) {
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  // The info struct is made only when the write struct was, so the single null test covers both
  // failures.
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return "";
  }
  // Declared before setjmp, so a longjmp back here leaves through the ordinary return path, which
  // destroys it.
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  // libpng reports an error by a longjmp back to this point, and the result is then an empty
  // string.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "";
  }
  png_set_write_fn(png, &bytes, AppendPngBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 3);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // Each RGB24 pixel is a native-endian 32-bit word with red in bits 16 to 23, green in 8 to 15,
    // blue in 0 to 7, and the top byte unused. Rows lie stride bytes apart, which can be more than
    // width times 4.
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[x];
      row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(p >> 16);
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  // Writes the end of the stream; bytes now holds the whole file.
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

}  // namespace

// Takes the extension after the last point and lowers it: "a.PDF" gives kPdf, while "picture" and
// "x.pdf.bak" give kUnknown.
PublicationForm PublicationFormOfFileName(std::string_view name) {
  const std::size_t point = name.rfind('.');
  if (point == std::string_view::npos) return PublicationForm::kUnknown;
  std::string extension(name.substr(point + 1));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "pdf") return PublicationForm::kPdf;
  if (extension == "png") return PublicationForm::kPng;
  if (extension == "svg") return PublicationForm::kSvg;
  return PublicationForm::kUnknown;
}

// Measured on the shared measuring context, with the same unhinted options and scale as drawing.
double TextWidth(std::string_view text, const TextStyle& style) {
  if (text.empty()) return 0;
  PangoLayout* layout = MakeLayout(MeasuringContext(), text, style);
  const double width = LayoutWidth(layout);
  g_object_unref(layout);
  return width;
}

// Splits at single blanks and skips the empty words that repeated blanks leave, so a run of blanks
// becomes one. A word joins the line while the measured line stays within width; otherwise it
// starts the next line. A word is never split. Empty text gives one empty line.
std::vector<std::string> WrapText(std::string_view text, const TextStyle& style, double width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    // When end is the text's size, start passes the end and the loop stops.
    start = end + 1;
    if (word.empty()) continue;
    const std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
    // The first word of a line always goes in, however wide it is.
    if (!line.empty() && TextWidth(longer, style) > width) {
      lines.push_back(line);
      line = std::string(word);
    } else {
      line = longer;
    }
  }
  // Adds the last line; text without words still yields one empty string.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

std::string RenderPublication(PublicationForm form, double widthMm, double heightMm, int dpi,
                              const std::function<void(PublicationCanvas&)>& draw) {
  std::string bytes;
  // The SVG needs no cairo, and its units are already mm.
  if (form == PublicationForm::kSvg) {
    SvgCanvas canvas(widthMm, heightMm);
    draw(canvas);
    return canvas.Finish();
  }
  cairo_surface_t* surface = nullptr;
  // For a PDF, one mm is kPointsPerMm points.
  double scale = kPointsPerMm;
  if (form == PublicationForm::kPdf) {
    surface = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, widthMm * kPointsPerMm,
                                                  heightMm * kPointsPerMm);
  } else if (form == PublicationForm::kPng) {
    // A PNG has dpi dots per 25.4 mm, and a dpi below 1 counts as 1. At 300 dpi that is 11.811
    // px/mm, so a 210 mm width becomes lround(2480.3), which is 2480 px.
    scale = std::max(dpi, 1) / 25.4;
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                         static_cast<int>(std::lround(widthMm * scale)),
                                         static_cast<int>(std::lround(heightMm * scale)));
  } else {
    // An unknown form gives an empty string.
    return bytes;
  }
  cairo_t* cr = cairo_create(surface);
  if (form == PublicationForm::kPng) {
    // The image is painted white before drawing, for the white ground; the PDF gets no ground.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  // From here on, the drawing's coordinates are millimetres on either surface.
  cairo_scale(cr, scale, scale);
  {
    // The scope destroys the canvas, and with it the canvas's pango context, before cr is
    // destroyed.
    CairoCanvas canvas(cr);
    draw(canvas);
  }
  cairo_destroy(cr);
  if (form == PublicationForm::kPng) {
    // Flushing completes the pixel data before EncodeSurface reads it directly.
    cairo_surface_flush(surface);
    bytes = EncodeSurface(surface);
  } else {
    // Finishing writes the PDF's remaining bytes into bytes through AppendBytes.
    cairo_surface_finish(surface);
  }
  cairo_surface_destroy(surface);
  return bytes;
}

namespace {

// The read cursor over the PNG bytes for cairo's read callback.
struct PngReading {
  const std::string* bytes;
  std::size_t at = 0;
};

cairo_status_t ReadPngBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* reading = static_cast<PngReading*>(closure);
  // at never passes size, so the subtraction cannot wrap. A request past the end is a read error,
  // and the load fails.
  if (reading->bytes->size() - reading->at < length) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(reading->bytes->data() + reading->at, length, data);
  reading->at += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string PictureAsPdf(const std::string& png) {
  PngReading reading{&png};
  cairo_surface_t* picture = cairo_image_surface_create_from_png_stream(ReadPngBytes, &reading);
  std::string bytes;
  // Bytes that are not a PNG leave an error status and an empty result; the picture surface is
  // destroyed either way.
  if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
    const double width = cairo_image_surface_get_width(picture);
    const double height = cairo_image_surface_get_height(picture);
    constexpr double kPageWidth = 297, kPageHeight = 210, kPictureMargin = 15;
    // Millimetres per pixel, fitting the picture within 267 by 180 mm with its aspect kept. For
    // 640 by 400 pixels, 267/640 = 0.417 is below 180/400 = 0.45, so the picture is 267 by 166.9
    // mm, placed (210 - 166.9)/2 = 21.6 mm from the top.
    const double scale = std::min((kPageWidth - 2 * kPictureMargin) / width,
                                  (kPageHeight - 2 * kPictureMargin) / height);
    cairo_surface_t* page = cairo_pdf_surface_create_for_stream(
        AppendBytes, &bytes, kPageWidth * kPointsPerMm, kPageHeight * kPointsPerMm);
    cairo_t* cr = cairo_create(page);
    // The transforms are applied in order: points per mm, then the centring offset in mm, then mm
    // per pixel, so the picture drawn at 0,0 lands centred.
    cairo_scale(cr, kPointsPerMm, kPointsPerMm);
    cairo_translate(cr, (kPageWidth - width * scale) / 2, (kPageHeight - height * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, picture, 0, 0);
    // The screen's dots stay sharp squares.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_finish(page);
    cairo_surface_destroy(page);
  }
  cairo_surface_destroy(picture);
  return bytes;
}

bool JapaneseFontInstalled() {
  // Asked of fontconfig by any of the family's names (pango lists a family
  // under the name of the locale's language).
  static const bool installed = [] {
    // Sets up the font map, and with it fontconfig, before FcFontList queries the default
    // configuration.
    FontMap();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kJapaneseFamily));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    // Found when any installed font lists that family.
    const bool found = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
  }();
  return installed;
}

// The text that NoteJapaneseText adds to the warnings.
std::string MissingJapaneseFontWarning() {
  return "the Japanese font IPAGothic is not installed (Debian package fonts-ipafont-gothic); "
         "kanji and kana are drawn in whatever font fontconfig offers, or as boxes";
}

// A moved-from vector is valid but unspecified, so it is cleared to leave an empty list for the
// next pictures.
std::vector<std::string> TakePublicationWarnings() {
  std::vector<std::string> warnings = std::move(Warnings());
  Warnings().clear();
  return warnings;
}

}  // namespace tonark

// The sanitizer builds' leak check: the font libraries keep their caches
// for the life of the process on purpose, and so does the desktop's message
// bus that the window's library opens.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer reads these newline-separated patterns; it ignores a leak when its stack holds a
  // frame from a matching library.
  return "leak:libfontconfig.so\nleak:libpango\nleak:libcairo.so\nleak:libglib\n"
         "leak:libgobject\nleak:libharfbuzz.so\nleak:libpixman\nleak:libfreetype.so\n"
         "leak:libdbus-1.so\n";
}
// ... and says nothing about them.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
