#include "python/problem_reader.h"

#include "io/posix_io.h"
#include "run/problem_input.h"

namespace wall::python {

ProblemReader::ProblemReader(int fd)
    : source_(fd, io::RecordSource::Sharing::Owned) {}

ProblemReader::~ProblemReader() { io::close_file(source_.fd()); }

bool ProblemReader::take(std::string& record, ReaderStep& step) {
  const io::TakeOutcome taken = source_.take_record(record);
  if (taken.status == io::TakeOutcome::Status::Record) {
    ++line_;
    return true;
  }
  if (taken.status == io::TakeOutcome::Status::Error) {
    step.kind = ReaderStep::Kind::ReadError;
    step.sys_error = taken.sys_error;
  }
  return false;
}

ReaderStep ProblemReader::next() {
  ReaderStep step;
  if (done_) return step;
  done_ = true;
  // Between the first problem and the second stands the output-file name.
  if (problems_ == 1 && !take(name_record_, step)) return step;
  std::string values;
  if (!take(step.title, step) || !take(values, step)) return step;

  step.line = line_;
  step.fault = io::parse_fields(values, run::kFileValues,
                                run::problem_destinations(step.problem));
  if (step.fault.fault != io::FieldFault::None) {
    step.kind = ReaderStep::Kind::BadRecord;
    return step;
  }
  ++problems_;
  done_ = false;
  step.kind = ReaderStep::Kind::Problem;
  return step;
}

}  // namespace wall::python
