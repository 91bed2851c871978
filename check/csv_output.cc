#include "check/csv_output.h"

#include <cmath>
#include <cstring>

#include "check/wall_output.h"
#include "report/decimal_text.h"
#include "run/input_layouts.h"
#include "solver/general_wall.h"

namespace wedge::check {

std::string csv_header() {
  std::string header = "file,problem";
  for (const std::string_view name : run::kValueNames) {
    header += ',';
    header += name;
  }
  return header +
         ",THETA,PAH,MOT,XB,RATIO,MAX_THETA,MAX_PAH,MAX_XB,PAH_SHARE,ARM,"
         "MAX_MOT,flags,no_check,blank_fields,title" +
         std::string(fixed_column_wall_names()) + "\r\n";
}

std::string csv_field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    return std::string(text);
  }
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string csv_text_field(std::string_view text) {
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) !=
                           std::string_view::npos) {
    std::string as_text(1, '\'');
    as_text += text;
    return csv_field(as_text);
  }
  return csv_field(text);
}

std::string number_text(double x) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  return report::shortest_text(x);
}

namespace {

std::uint64_t bits_of(double x) {
  // No std::bit_cast: the page's C++ library lacks it.
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

}  // namespace

void RowNumbers::append_figure(std::string& row, double x) {
  row += ',';
  if (std::isnan(x)) return;
  const std::size_t at = row.size();
  row += number_text(x);
  if (count_ < kKept) known_[count_++] = {bits_of(x), at, row.size() - at};
}

void RowNumbers::append_again(std::string& row, double x) {
  if (!std::isnan(x)) {
    const std::uint64_t bits = bits_of(x);
    for (std::size_t i = 0; i < count_; ++i) {
      if (known_[i].bits != bits) continue;
      const Known& k = known_[i];
      row += ',';
      // Made room for first, the row does not move under its own text.
      row.reserve(row.size() + k.length);
      row.append(row.data() + k.at, k.length);
      return;
    }
  }
  append_figure(row, x);
}

std::string csv_row(std::string_view file, int number, std::string_view title,
                    const solver::PROBLEM& p, const SecondOpinion& o) {
  // Room for a row of long numbers, made once.
  std::string row;
  row.reserve(640);
  row += csv_field(file);
  row += ',';
  row += std::to_string(number);
  for (const double x : run::problem_values(p)) {
    row += ',';
    row += number_text(x);
  }
  const double NaN = solver::kNaN;
  const solver::TRIAL* const t = o.converged ? &*o.converged : nullptr;
  const double figures[] = {
      t ? t->THETA : NaN, o.resultant.PAH, o.resultant.MOT, t ? t->XB : NaN,
      t ? t->RATIO : NaN, o.largest.THETA, o.largest.PAH,   o.largest.XB,
      o.PAH_SHARE,        o.ARM,           o.MAX_MOT,
  };
  RowNumbers numbers;
  for (const double x : figures) numbers.append_figure(row, x);
  row += ',';
  row += flag_names(o.flags);
  row += ',';
  row += csv_field(no_check_reason(o));
  row += ',';
  row += blank_names(o, ";");
  row += ',';
  row += csv_text_field(title);
  // The problem as a wall: the same largest thrust and ARM, searched once.
  append_fixed_column_wall_cells(
      row, solver::analyse_problem(p, o.largest, o.ARM), numbers);
  row += "\r\n";
  return row;
}

}  // namespace wedge::check
