// The solver's lines on the program's two outputs: the progress line of each
// unconverged trial, the final results block, and the line that tells that
// the search gave up. Each is edited once by its layout in report/layouts.h
// and goes to the screen first, then to the report. Also the whole of one
// problem's solution and the report's page header, which the program and
// the page both write through these.

#pragma once

#include <cstdint>

#include "report/record_writer.h"
#include "run/stamps.h"
#include "solver/wedge_solver.h"

namespace wedge::run {

// Writes the progress line of an unconverged `trial` to `screen`, then the
// same line to `report`.
void write_progress(const solver::TRIAL& trial, report::RecordSink& screen,
                    report::RecordSink& report);

// Writes the final results block of the converged `trial` with its PAH and
// MOT to `screen`, then the same block to `report`.
void write_results(const solver::TRIAL& trial, double PAH, double MOT,
                   report::RecordSink& screen, report::RecordSink& report);

// Writes the line that tells that the search gave up after
// solver::kMaxTrials trials, to `screen` and then to `report`.
void write_no_convergence(report::RecordSink& screen,
                          report::RecordSink& report);

// Writes the page header of the report, stamped with `date` and `time`, to
// `report`.
void write_page_header(report::RecordSink& report, const DateStamp& date,
                       const TimeStamp& time);

// Solves `problem`, number `counter` of the run, and writes all of it: the
// input echo to `report`; the search's progress lines and its final results
// (or the line that it gave up) to `screen` and then `report`; the echo
// again to `screen`.
void write_solution(const solver::PROBLEM& problem, std::int32_t counter,
                    report::RecordSink& screen, report::RecordSink& report);

}  // namespace wedge::run
