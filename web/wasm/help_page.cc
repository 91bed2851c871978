// Writes the help page: its text from a template, and its list of the flags
// from the programs' one table of their texts, so that the page's help says
// what wedge-check --help and the page's answers say.
//
// Usage: help_page TEMPLATE OUTPUT. The template's line that holds only the
// marker below is replaced by the list.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "check/flag_guide.h"
#include "drawing/drawing_text.h"

namespace {

constexpr std::string_view kMarker = "<!-- the flags -->";

std::string escaped(std::string_view text) {
  return wedge::check::xml_escaped(text, wedge::check::Quotes::Escaped);
}

std::string paragraph(std::string_view css_class, std::string_view lead,
                      std::string_view text) {
  return "    <p class=\"" + std::string(css_class) + "\">" +
         std::string(lead) + escaped(text) + "</p>\n";
}

std::string flag_list() {
  using wedge::check::FlagGuide;
  std::string html = "<dl class=\"flag-list\">\n";
  for (const FlagGuide& guide : wedge::check::flag_guides()) {
    const std::string name = escaped(guide.name);
    html += "  <dt id=\"flag-" + name + "\"><code>" + name + "</code> " +
            "<span class=\"when\">" + escaped(guide.when) + "</span></dt>\n";
    html += "  <dd data-flag=\"" + name + "\">\n";
    // Where the form has words of its own, the file's are said to be
    // the file's.
    html += paragraph(
        "meaning",
        guide.form_meaning.empty() ? "" : "In a file: ", guide.meaning);
    html += paragraph(
        "action",
        guide.form_action.empty() ? "What to do: " : "What to do in a file: ",
        guide.action);
    if (!guide.form_meaning.empty()) {
      html += paragraph("form-meaning", "On the form: ", guide.form_meaning);
    }
    if (!guide.form_action.empty()) {
      html += paragraph("form-action",
                        "What to do on the form: ", guide.form_action);
    }
    html += "  </dd>\n";
  }
  return html + "</dl>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: help_page TEMPLATE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "help_page: cannot read " << argv[1] << "\n";
    return 2;
  }
  std::ostringstream page;
  std::string line;
  int markers = 0;
  while (std::getline(in, line)) {
    if (line == kMarker) {
      page << flag_list();
      ++markers;
    } else {
      page << line << '\n';
    }
  }
  if (markers != 1) {
    std::cerr << "help_page: " << argv[1] << " holds " << markers
              << " flag markers, not 1\n";
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << page.str();
  out.close();
  if (!out) {
    std::cerr << "help_page: cannot write " << argv[2] << "\n";
    return 2;
  }
  return 0;
}
