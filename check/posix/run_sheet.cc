#include "check/posix/run_sheet.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include "check/posix/output_files.h"
#include "check/posix/sheet_pdf.h"
#include "run/clock.h"
#include "sheet/wall_sheet.h"
#include "wedge/build_facts.h"

namespace wedge::check {

namespace {

// The SHA-256 of the whole file open on `fd`, read from its start by
// position, which leaves its reader where it was; "" for a pipe or a
// device, whose bytes cannot be read again.
std::string sha256_of(int fd) {
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return "";
  std::string bytes;
  char buffer[1 << 16];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return "";
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  return sha256_hex(bytes);
}

constexpr const char* kNoHash = "not known: read from a pipe or a device";

}  // namespace

RunSheet::RunSheet(const CommandLine& line) : line_(line) {
  const std::tm now = run::read_local_clock();
  run_ =
      sheet::run_facts({std::string("wedge-check ") + kVersion,
                        kSourceCommit,
                        {kPublishedCases, kPublishedWithin, kClosedForms,
                         kClosedWithin, kWallClosedForms, kWallClosedWithin}},
                       now, line.tolerance, line.units);
}

bool RunSheet::spares_inputs(std::string& why) const {
  const LookedUp sheet = look_up(line_.sheet);
  if (!sheet.id) return true;
  for (const std::string& input : line_.inputs) {
    const LookedUp found = look_up(input);
    if (found.id && *found.id == *sheet.id) {
      why = "--sheet " + line_.sheet + " is the same file as INPUT " + input +
            "; nothing written";
      return false;
    }
  }
  return true;
}

void RunSheet::begin_input(const std::string& name, int fd) {
  std::string hash = sha256_of(fd);
  if (hash.empty() && fd >= 0) hash = kNoHash;
  inputs_.push_back({name, hash});
}

void RunSheet::input_bytes(std::string_view bytes) {
  if (!inputs_.empty()) inputs_.back().sha256 = sha256_hex(bytes);
}

void RunSheet::problem(const Drawing& drawing) {
  sheet::SheetPart part = sheet::problem_part(drawing, inputs_.back(), run_);
  part.header = header(nullptr);
  parts_.push_back(std::move(part));
}

void RunSheet::wall(int number, const WallEntry& entry,
                    const solver::WallAnalysis& analysis, const Flags& flags,
                    UnitSystem units, const SheetFields& fields) {
  sheet::SheetPart part =
      sheet::wall_part({inputs_.back().name, number, entry.title, entry.wall,
                        analysis, flags, units},
                       inputs_.back(), run_);
  part.header = header(&fields);
  parts_.push_back(std::move(part));
  if (!inputs_.back().sheet) inputs_.back().sheet = fields;
}

sheet::HeaderFields RunSheet::header(const SheetFields* file) const {
  sheet::HeaderFields h = file ? sheet::filled_header(line_.sheet_fields, *file)
                               : line_.sheet_fields;
  h.date = run_.when.substr(0, 10);
  return h;
}

std::string RunSheet::write() {
  if (parts_.empty()) return "";
  // The cover's header is the command line's, filled with what the wall
  // files' [sheet] tables give alike.
  std::vector<SheetFields> tables;
  for (const sheet::InputFacts& i : inputs_) {
    if (i.sheet) tables.push_back(*i.sheet);
  }
  sheet::HeaderFields cover = sheet::cover_header(line_.sheet_fields, tables);
  cover.date = run_.when.substr(0, 10);
  const std::vector<std::string> pages = sheet::sheet_pages(
      sheet::with_cover(run_, inputs_, std::move(parts_), line_.paper), cover,
      line_.paper);
  parts_.clear();
  const std::string why = write_sheet_pdf(line_.sheet, pages, line_.paper);
  return why.empty() ? why : "--sheet " + line_.sheet + ": " + why;
}

}  // namespace wedge::check
