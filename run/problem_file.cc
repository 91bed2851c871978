#include "run/problem_file.h"

#include <utility>

namespace wedge::run {

ProblemFile::ProblemFile(int fd, bool (*wait_to_read)(int fd))
    : records_(fd, wait_to_read) {}

bool ProblemFile::take(std::size_t keep) {
  const io::RecordTake taken = records_.take(keep, record_);
  using Status = io::RecordTake::Status;
  switch (taken.status) {
    case Status::Record:
      length_ = taken.length;
      return true;
    case Status::End:
      ended_.kind = FileProblem::Kind::End;
      break;
    case Status::Error:
      ended_.kind = FileProblem::Kind::ReadError;
      ended_.sys_error = taken.sys_error;
      break;
    case Status::NulByte:
      ended_.kind = FileProblem::Kind::NotText;
      ended_.line = records_.line();
      ended_.column = taken.column;
      break;
    case Status::Stopped:
      ended_.kind = FileProblem::Kind::Stopped;
      break;
  }
  return false;
}

FileProblem ProblemFile::next() {
  for (;;) {
    if (!take(reader_.keep())) return ended_;
    if (std::optional<FileProblem> got =
            reader_.add(record_, length_, records_.line())) {
      return *std::move(got);
    }
  }
}

}  // namespace wedge::run
