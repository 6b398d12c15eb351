// The results report as a PDF: the lines of the printed report, in the
// same order, set in IPAGothic (its half-width characters half as wide as
// kanji, so that the columns stand as on the printer) on portrait pages; a
// report longer than a page goes on, and each report starts a page of its
// own. The foot of each page names the report and the page.
#pragma once

#include <string>
#include <vector>

namespace tonark {

struct ReportDocument {
  std::string name;  // the data file, for the foot of the pages
  std::string text;  // UTF-8 lines, each ended by '\n'
};

// The PDF of the reports on portrait paper of width x height mm (A4: 210 x
// 297).
std::string ReportPdf(const std::vector<ReportDocument>& reports, double widthMm = 210,
                      double heightMm = 297);

}  // namespace tonark
