#include "check/problem_file.h"

#include "run/problem_input.h"

namespace wall::check {

ProblemFile::ProblemFile(int fd)
    : source_(fd, io::RecordSource::Sharing::Owned) {}

bool ProblemFile::take(std::string& record) {
  if (done_) return false;
  const io::TakeOutcome taken = source_.take_record(record);
  if (taken.status == io::TakeOutcome::Status::Record) {
    ++line_;
    return true;
  }
  done_ = true;
  if (taken.status == io::TakeOutcome::Status::Error) {
    ended_.kind = FileProblem::Kind::ReadError;
    ended_.sys_error = taken.sys_error;
  }
  return false;
}

FileProblem ProblemFile::next() {
  // Before every value record one record is skipped; between the first and
  // the second the output-file name is passed over too.
  const int skipped = problems_ == 1 ? 2 : 1;
  for (int i = 0; i < skipped; ++i) {
    if (!take(record_)) return ended_;
  }
  if (!take(record_)) return ended_;

  FileProblem got;
  got.number = ++problems_;
  got.line = line_;
  got.fault = io::parse_fields(record_, run::kFileValues,
                               run::problem_destinations(got.problem));
  got.kind = got.fault.fault == io::FieldFault::None
                 ? FileProblem::Kind::Problem
                 : FileProblem::Kind::BadRecord;
  return got;
}

}  // namespace wall::check
