/*
 * Splits bytes into records and hands them to the problem reader until one gives a problem or a
 * bad record. The splitter, kept_ and line_ carry over between calls, so a record may span pieces.
 */
#include "web/check_reading.h"

namespace wedge::web {

std::optional<run::FileProblem> CheckReading::next(std::string_view& bytes) {
  while (!bytes.empty()) {
    const io::RecordPiece piece =
        records_.split(bytes, problems_.keep(), kept_);
    bytes.remove_prefix(piece.used);
    if (piece.status == io::RecordPiece::Status::Record) {
      std::optional<run::FileProblem> got =
          problems_.add(kept_, piece.length, ++line_);
      // A title or the name record gives nothing, and the loop goes on.
      if (got) return got;
    } else if (piece.status == io::RecordPiece::Status::NulByte) {
      run::FileProblem nul;
      nul.kind = run::FileProblem::Kind::NotText;
      // The record holding the NUL is unfinished and not yet counted in line_.
      nul.line = line_ + 1;
      nul.column = piece.column;
      return nul;
    }
  }
  return std::nullopt;
}

std::optional<run::FileProblem> CheckReading::end() {
  const io::RecordPiece last = records_.end(kept_);
  if (last.status != io::RecordPiece::Status::Record) return std::nullopt;
  return problems_.add(kept_, last.length, ++line_);
}

}  // namespace wedge::web
