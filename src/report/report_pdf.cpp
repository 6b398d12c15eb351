/*
 * Sets report texts as PDF pages. LinesOf splits each text into lines without trailing blanks or
 * CR. ReportPdf measures every line at text size 1 in the fixed font and chooses one text size for
 * all pages from the widest line, then derives how many lines fit on a page. RenderPublication
 * then draws each document from a fresh page, with a footer naming the report and the page out of
 * its page count.
 */
#include "report/report_pdf.h"

#include <algorithm>

#include "plotdev/publication_canvas.h"

namespace tonark {
namespace {

// All lengths are in millimetres, and the same margin applies on all four sides.
constexpr double kMargin = 22.0;
constexpr double kLargestSize = 4.4;  // mm: 60 columns take 132 mm
// The baseline step is the text size times this factor.
constexpr double kLineSpacing = 1.5;
// The footer size is fixed and does not depend on the body size.
constexpr double kFootSize = 2.8;

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // An empty text gives no lines. A final '\n' adds no empty line after it, but blank lines in the
  // middle are kept as empty strings.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string ReportPdf(const std::vector<ReportDocument>& reports, double widthMm,
                      double heightMm) {
  // One size for every page: the widest line fits between the margins.
  const TextStyle unit{1.0, TextFont::kFixed, {}};
  double widest = 0;
  std::vector<std::vector<std::string>> documents;
  for (const ReportDocument& report : reports) {
    documents.push_back(LinesOf(report.text));
    for (const std::string& line : documents.back()) widest = std::max(widest, TextWidth(line, unit));
  }
  const double room = widthMm - 2 * kMargin;
  // The widths were measured at size 1, so room / widest is the size at which the widest line
  // fills the room. On A4 the room is 210 − 44 = 166 mm; a widest line of 30 units gives 5.53,
  // which is capped at 4.4. With no visible text the largest size is used.
  const double size = widest > 0 ? std::min(kLargestSize, room / widest) : kLargestSize;
  const TextStyle style{size, TextFont::kFixed, {}};
  const TextStyle foot{kFootSize, TextFont::kSans, {0.35, 0.35, 0.35}};
  const double step = size * kLineSpacing;
  // On A4 at size 4.4 the step is 6.6 mm, and (297 − 44) / 6.6 gives 38 lines per page. A page too
  // short for one line still takes one.
  const int perPage = std::max(1, static_cast<int>((heightMm - 2 * kMargin) / step));

  return RenderPublication(PublicationForm::kPdf, widthMm, heightMm, 0, [&](PublicationCanvas& canvas) {
    bool first = true;
    for (std::size_t d = 0; d < documents.size(); ++d) {
      const std::vector<std::string>& lines = documents[d];
      // The page count rounds up. An empty document still gets one page, showing only its footer.
      const int pages = std::max(1, static_cast<int>((lines.size() + perPage - 1) / perPage));
      for (int page = 0; page < pages; ++page) {
        // NextPage comes before every page but the very first, so each document begins on a page
        // of its own.
        if (!first) canvas.NextPage();
        first = false;
        for (int k = 0; k < perPage; ++k) {
          const std::size_t index = static_cast<std::size_t>(page * perPage + k);
          if (index >= lines.size()) break;
          // The first baseline is one text size below the top margin, so the first line's top sits
          // near the margin.
          canvas.Text(lines[index], {kMargin, kMargin + size + k * step}, style, TextAnchor::kStart);
        }
        // The footer is centred half a margin above the bottom edge.
        canvas.Text(reports[d].name + "   " + std::to_string(page + 1) + " / " +
                        std::to_string(pages),
                    {widthMm / 2, heightMm - kMargin / 2}, foot, TextAnchor::kMiddle);
      }
    }
  });
}

}  // namespace tonark
