#include "run/problem_reader.h"

#include "io/whole_characters.h"
#include "run/input_layouts.h"

namespace wedge::run {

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
      title_ = length > kept.size() ? io::without_cut_character(kept) : kept;
      // A byte-order mark that an editor wrote at the head of the file is
      // no part of the first title.
      if (problems_ == 0 && title_.starts_with(io::kByteOrderMark)) {
        title_.erase(0, io::kByteOrderMark.size());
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
