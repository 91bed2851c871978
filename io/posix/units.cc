#include "io/units.h"

#include <filesystem>
#include <system_error>

#include "io/name_record.h"
#include "io/posix/posix_io.h"
#include "io/run_time_errors.h"

namespace wedge::io {

namespace {

// The output side of one unit: its records go to the unit table, and a
// refusal ends the run.
class UnitSink final : public report::RecordSink {
 public:
  explicit UnitSink(int unit) : unit_(unit) {}

  const report::OutputControl& output_control() const override {
    return unit_output_control(unit_);
  }
  void write_record(std::string_view bytes,
                    const report::OutputControl& after) override {
    const UnitOutcome written = write_unit_record(unit_, bytes, after);
    if (written.status != UnitOutcome::Status::Done) {
      end_statement(written, unit_);
    }
  }

 private:
  int unit_;
};

UnitSink g_screen_sink(kScreenUnit);
UnitSink g_report_sink(kReportUnit);

}  // namespace

std::string file_name(std::string_view name_record,
                      std::string_view directory) {
  const std::string_view name = name_in_record(name_record);
  if (name.empty()) return {};
  std::filesystem::path path(name);
  if (path.is_relative()) {
    if (directory.empty()) return std::string(name);
    path = std::filesystem::path(directory) / path;
  }
  return path.lexically_normal().string();
}

std::string file_name(std::string_view name_record) {
  std::error_code ec;
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  return file_name(name_record, ec ? std::string() : cwd.string());
}

void open_unit(int unit, std::string_view name_record, FileStatus status,
               report::CarriageControl carriage, FileUse use) {
  // The flow opens the input file again before every problem. The program
  // never changes its working directory, so that a name record names the
  // same file all run long: the name of the last record is kept, not worked
  // out again.
  static std::string last_record;
  static std::string last_name;
  if (last_name.empty() || name_record != last_record) {
    last_name = file_name(name_record);
    last_record.assign(name_record);
  }
  const UnitOutcome opened =
      connect_unit(unit, last_name, status, carriage, use);
  if (opened.status != UnitOutcome::Status::Done) end_statement(opened, unit);
}

bool file_exists(std::string_view name_record) {
  const std::string name = file_name(name_record);
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  return unit_bears_name(name) || is_non_directory(name);
}

report::RecordSink& output_unit(int unit) {
  const UnitOutcome bound = bind_unit(unit);
  if (bound.status != UnitOutcome::Status::Done) end_statement(bound, unit);
  return unit == kReportUnit ? g_report_sink : g_screen_sink;
}

}  // namespace wedge::io
