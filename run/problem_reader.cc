#include "run/problem_reader.h"

#include "run/input_layouts.h"

namespace wedge::run {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Drops a UTF-8 character cut short at the end of `text`.
void drop_cut_character(std::string& text) {
  std::size_t start = text.size();
  while (start > 0 &&
         (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
    --start;
  }
  if (start == 0) return;
  const auto lead = static_cast<unsigned char>(text[start - 1]);
  const std::size_t needed = lead >= 0xF0   ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 1;
  if (text.size() - (start - 1) < needed) text.resize(start - 1);
}

}  // namespace

std::size_t value_record_width() {
  std::size_t width = 0;
  for (const report::FieldItem& item : kFileValues) {
    width += static_cast<std::size_t>(item.repeat * item.width);
  }
  return width;
}

std::size_t ProblemReader::keep() const {
  static const std::size_t value_width = value_record_width();
  switch (next_) {
    case Next::Title:
      return kTitleBytes;
    case Next::Values:
      return value_width;
    case Next::Name:
      break;
  }
  return static_cast<std::size_t>(kNameLength);
}

std::optional<FileProblem> ProblemReader::add(std::string_view kept,
                                              std::uint64_t length,
                                              std::uint64_t line) {
  switch (next_) {
    case Next::Name:
      name_ = kept;
      next_ = Next::Title;
      return std::nullopt;
    case Next::Title:
      title_ = kept;
      if (length > title_.size()) drop_cut_character(title_);
      // A byte-order mark that an editor wrote at the head of the file is
      // no part of the first title.
      if (problems_ == 0 && title_.starts_with(kByteOrderMark)) {
        title_.erase(0, kByteOrderMark.size());
      }
      next_ = Next::Values;
      return std::nullopt;
    case Next::Values:
      break;
  }
  FileProblem got;
  got.number = ++problems_;
  got.line = line;
  got.title = std::move(title_);
  got.fault =
      io::parse_fields(kept, kFileValues, problem_destinations(got.problem));
  if (got.fault.fault == io::FieldFault::None) {
    got.kind = FileProblem::Kind::Problem;
    got.blank = static_cast<std::uint32_t>(got.fault.blank);
  } else {
    got.kind = FileProblem::Kind::BadRecord;
  }
  // Between the first value record and the second title comes the
  // output-file name.
  next_ = problems_ == 1 ? Next::Name : Next::Title;
  return got;
}

}  // namespace wedge::run
