// Reads back the SVG the plot layer writes, with libxml2: whether it is
// well-formed XML with an <svg> root, the page's size, and every stroke in
// drawing order (paths as their subpaths of points, circles) with its pen
// colour, dash pattern and clip window. Only the forms the plot layer
// writes are understood (M and L with absolute coordinates).
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tonark::testing {

struct SvgPoint {
  double x = 0, y = 0;
};

struct SvgStroke {
  bool circle = false;
  std::string stroke;     // "#rrggbb"
  std::string dasharray;  // "" for a solid line
  std::string clip;       // the clip-path id of the group it is in
  std::vector<std::vector<SvgPoint>> subpaths;  // a path's runs
  SvgPoint centre;                              // a circle's
  double radius = 0;
};

struct SvgClip {
  double x = 0, y = 0, width = 0, height = 0;
};

struct SvgReading {
  bool ok = false;
  std::string error;
  std::string width, height, viewBox;  // as written
  std::vector<SvgStroke> strokes;
  std::map<std::string, SvgClip> clips;
};

namespace svg_detail {

inline std::string Attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return "";
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

inline double Number(xmlNode* node, const char* name) {
  return std::strtod(Attribute(node, name).c_str(), nullptr);
}

inline bool Named(xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         std::string_view(reinterpret_cast<const char*>(node->name)) == name;
}

inline std::vector<std::vector<SvgPoint>> Subpaths(const std::string& d) {
  std::vector<std::vector<SvgPoint>> runs;
  std::string spaced;
  for (char c : d) {
    if (c == 'M' || c == 'L') {
      spaced += ' ';
      spaced += c;
      spaced += ' ';
    } else {
      spaced += c;
    }
  }
  std::istringstream in(spaced);
  std::string word;
  while (in >> word) {
    if (word == "M") {
      runs.emplace_back();
      continue;
    }
    if (word == "L") continue;
    SvgPoint p;
    p.x = std::strtod(word.c_str(), nullptr);
    in >> word;
    p.y = std::strtod(word.c_str(), nullptr);
    if (!runs.empty()) runs.back().push_back(p);
  }
  return runs;
}

inline void Walk(xmlNode* node, const std::string& clip, SvgReading& reading) {
  for (xmlNode* n = node; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    std::string inner = clip;
    if (Named(n, "clipPath")) {
      for (xmlNode* r = n->children; r != nullptr; r = r->next) {
        if (Named(r, "rect")) {
          reading.clips[Attribute(n, "id")] =
              SvgClip{Number(r, "x"), Number(r, "y"), Number(r, "width"), Number(r, "height")};
        }
      }
      continue;
    }
    if (Named(n, "g")) {
      const std::string c = Attribute(n, "clip-path");
      // url(#id)
      if (c.size() > 6) inner = c.substr(5, c.size() - 6);
    } else if (Named(n, "path") || Named(n, "circle")) {
      SvgStroke s;
      s.circle = Named(n, "circle");
      s.stroke = Attribute(n, "stroke");
      s.dasharray = Attribute(n, "stroke-dasharray");
      s.clip = clip;
      if (s.circle) {
        s.centre = SvgPoint{Number(n, "cx"), Number(n, "cy")};
        s.radius = Number(n, "r");
      } else {
        s.subpaths = Subpaths(Attribute(n, "d"));
      }
      reading.strokes.push_back(std::move(s));
    }
    Walk(n->children, inner, reading);
  }
}

}  // namespace svg_detail

inline SvgReading ReadSvg(std::string_view text) {
  SvgReading reading;
  xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "plot.svg", nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) {
    const xmlError* e = xmlGetLastError();
    reading.error = e != nullptr && e->message != nullptr ? e->message : "not well-formed XML";
    return reading;
  }
  xmlNode* root = xmlDocGetRootElement(doc);
  if (root == nullptr || !svg_detail::Named(root, "svg") || root->ns == nullptr ||
      std::string_view(reinterpret_cast<const char*>(root->ns->href)) !=
          "http://www.w3.org/2000/svg") {
    reading.error = "the root is not an SVG element";
  } else {
    reading.ok = true;
    reading.width = svg_detail::Attribute(root, "width");
    reading.height = svg_detail::Attribute(root, "height");
    reading.viewBox = svg_detail::Attribute(root, "viewBox");
    svg_detail::Walk(root->children, "", reading);
  }
  xmlFreeDoc(doc);
  return reading;
}

}  // namespace tonark::testing
