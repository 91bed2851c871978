// The numbers a run's messages and exit statuses are made of: the units the
// program reads and writes through, and the run-time errors that end a run.
// Every other file names them from here.

#pragma once

namespace wedge::io {

// The units of the program. Messages print them as signed decimals.
inline constexpr int kAnswerUnit = -4;   // standard input: the overwrite answer
inline constexpr int kScreenUnit = -1;   // standard output
inline constexpr int kKeyboardUnit = 5;  // standard input: names and values
inline constexpr int kReportUnit = 6;    // the screen, then the report file
inline constexpr int kInputFileUnit = 7;  // the input file

// The run-time errors, by the number that is also the exit status.
enum class ErrorNumber : int {
  None = 0,
  PermissionDenied = 9,  // an open refused for access rights
  CannotOverwrite = 10,  // status new on an existing name
  EndOfFile = 24,        // end of input where a record is needed
  CloseError = 28,       // the close of a unit refused
  FileNotFound = 29,     // status old on a missing file, or the empty name
  OpenFailure = 30,      // any other refused open
  WriteError = 38,       // a write refused by the system
  ReadError = 39,        // a read refused by the system
  NoSuchDevice = 42,     // an open on a device that is not there
  NameError = 43,        // a name the system cannot take
  ReadOnlyWrite = 47,    // a write to a unit that opened only for reading
  ConversionError = 64,  // a numeric field that is not a number
  ConsoleEvent = 200,    // interrupt, quit or hang-up
};

}  // namespace wedge::io
