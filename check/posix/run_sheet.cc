#include "check/posix/run_sheet.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include "check/posix/output_files.h"
#include "check/posix/sheet_pdf.h"
#include "check/posix/stop_signals.h"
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
  keep({inputs_.size() - 1,
        drawing.number,
        ProblemRecord{std::string(drawing.title), drawing.problem,
                      drawing.opinion},
        {}});
}

void RunSheet::wall(int number, const WallEntry& entry,
                    const solver::WallAnalysis& analysis, const Flags& flags,
                    UnitSystem units, const SheetFields& fields) {
  if (!inputs_.back().sheet) inputs_.back().sheet = fields;
  keep({inputs_.size() - 1,
        number,
        WallRecord{entry, analysis, flags, units},
        {}});
}

void RunSheet::keep(PartRecord record) {
  const sheet::SheetPart part = part_of(record);
  record.length = {part.element, sheet::page_count(part, line_.paper)};
  parts_.push_back(std::move(record));
}

sheet::SheetPart RunSheet::part_of(const PartRecord& record) const {
  const sheet::InputFacts& input = inputs_[record.input];
  if (const auto* p = std::get_if<ProblemRecord>(&record.what)) {
    sheet::SheetPart part =
        sheet::problem_part({input.name, record.number, p->title, p->problem,
                             p->opinion, labels_of(line_.units)},
                            input, run_);
    part.header = header(nullptr);
    return part;
  }
  const WallRecord& w = std::get<WallRecord>(record.what);
  sheet::SheetPart part =
      sheet::wall_part({input.name, record.number, w.entry.title, w.entry.wall,
                        w.analysis, w.flags, w.units},
                       input, run_);
  part.header = header(&*input.sheet);
  return part;
}

sheet::HeaderFields RunSheet::header(const SheetFields* file) const {
  sheet::HeaderFields h = file ? sheet::filled_header(line_.sheet_fields, *file)
                               : line_.sheet_fields;
  h.date = run_.when.substr(0, 10);
  return h;
}

std::string RunSheet::write() {
  if (parts_.empty()) return "";
  const std::string name = "--sheet " + line_.sheet + ": ";
  const std::string stopped = name + "the run was stopped; nothing written";
  if (stop_requested()) return stopped;
  // The cover's header is the command line's, filled with what the wall
  // files' [sheet] tables give alike.
  std::vector<SheetFields> tables;
  for (const sheet::InputFacts& i : inputs_) {
    if (i.sheet) tables.push_back(*i.sheet);
  }
  sheet::HeaderFields cover = sheet::cover_header(line_.sheet_fields, tables);
  cover.date = run_.when.substr(0, 10);
  std::vector<sheet::PartLength> lengths;
  int total = 0;
  for (const PartRecord& r : parts_) {
    lengths.push_back(r.length);
    total += r.length.pages;
  }
  const sheet::SheetPart cover_part =
      sheet::cover_for(run_, inputs_, lengths, line_.paper);
  lengths.clear();
  total += sheet::page_count(cover_part, line_.paper);
  // One part at a time is made, laid out and drawn.
  SheetPdf pdf(line_.sheet, line_.paper);
  int first = 1;
  const auto add = [&](const sheet::SheetPart& part) {
    const std::vector<std::string> pages =
        sheet::part_pages(part, cover, line_.paper, first, total);
    for (const std::string& page : pages) {
      if (!pdf.add_page(page)) return false;
    }
    first += static_cast<int>(pages.size());
    return true;
  };
  if (add(cover_part)) {
    for (const PartRecord& r : parts_) {
      if (!add(part_of(r))) break;
    }
  }
  const std::string why = pdf.finish();
  if (pdf.stopped()) return stopped;
  return why.empty() ? why : name + why;
}

}  // namespace wedge::check
