// Every record layout the program writes, held as data in the notation of
// the record writer, and the texts of its two list-directed records. The
// writer, not hand-built strings, makes every record from these.

#pragma once

#include <array>
#include <string_view>

#include "report/record_writer.h"

namespace wedge::report {

// Screen: an empty record and two lines asking for the input-file name.
extern const FieldLayout kInputFilePrompt;
// Screen: the value prompt, ending with the column guide.
extern const FieldLayout kValuePrompt;
// Screen: " ENTER OUTPUT FILE NAME:".
extern const FieldLayout kOutputFilePrompt;
// Report: date stamp (9 one-character values), problem-number field (one
// 4-character text), time stamp (8 one-character values).
extern const FieldLayout kPageHeader;
// Report, then screen: problem counter (int32), then YC, XG, YG, GAMMA, PHI,
// BETA, WSC.
extern const FieldLayout kInputEcho;
// Screen, then report: THETA, WABD, WACGB, RATIO, XB of an unconverged trial.
extern const FieldLayout kProgressLine;
// Screen, then report: THETA, WABD, WACGB, PAH, MOT, XB, RATIO.
extern const FieldLayout kFinalResults;
// Screen, then report, in place of the final results when the search gives
// up: the trial bound (int32).
extern const FieldLayout kNoConvergence;
// Screen: "       UNLESS NO FURTHER INPUT ".
extern const FieldLayout kClosingLine;

// Returns the 18 values of kPageHeader: the nine characters of `date` one
// by one, `problem_number` whole, the eight characters of `time` one by one.
// The values view the three texts, which must outlive the write.
// REQUIRES: date.size() == 9, time.size() == 8.
std::array<FieldValue, 18> page_header_values(std::string_view date,
                                              std::string_view problem_number,
                                              std::string_view time);

// The two texts of the overwrite question, written as one list-directed
// record.
constexpr std::string_view kOverwriteQuestion[] = {
    "OUTPUT FILE ALREADY EXISTS. ",
    " DO YOU WISH TO DELETE IT [DEFAULT IS N]? (Y/N) "};
// The list-directed record written when the user declines to overwrite.
constexpr std::string_view kExitingProgram[] = {"EXITING PROGRAM"};

}  // namespace wedge::report
