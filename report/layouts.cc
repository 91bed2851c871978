#include "report/layouts.h"

#include <utility>

namespace wedge::report {

namespace {

constexpr FieldItem kInputFilePromptItems[] = {
    kSlash,
    Lit("      SIMPLY <RETURN> IN ORDER TO INPUT VALUES HERE AT"),
    Lit("  THE SCREEN."),
    kSlash,
    Lit("  IF YOU'RE GOING WITH THE INPUT FILE THOUGH,"),
    Lit("  ENTER THE INPUT FILE NAME:"),
};

constexpr FieldItem kValuePromptItems[] = {
    Lit(" ENTER VALUES FOR YC, XG, YG,   GAMMA,   PHI, BETA,  WSC"), kSlash,
    Lit("                     FT.        K/FT3      DEG.      KSF"), kSlash,
    Lit(" YCYC&YC--XG---YG&YGYG--G--PHI&PHI--BETA-WSCWSC"),
};

constexpr FieldItem kOutputFilePromptItems[] = {
    Lit(" ENTER OUTPUT FILE NAME:"),
};

// The "0" in column 1 gives the report an empty line before the header. The
// two record ends at the end leave two empty records after the date line.
constexpr FieldItem kPageHeaderItems[] = {
    Lit("0"),
    A(9, 1),
    X(14),
    Lit("KALDORE DEPARTMENT OF TRANSPORTATION"),
    X(10),
    Lit("PROB. NO. "),
    A(4),
    kSlash,
    Lit(" "),
    A(8, 1),
    X(2),
    Lit("KALDORE PLANNING BRANCH - UNIT OF VIADUCTS &"),
    Lit(" RETAINING SYSTEMS"),
    kSlash,
    Lit(" "),
    X(23),
    Lit("COEFFICIENT OF ACTIVE SOIL PRESSURE"),
    kSlash,
    X(30),
    Lit("REVISED:  JUNE 10, 2008"),
    kSlash,
    kSlash,
};

// Column 1 of the values record belongs to YC's field.
constexpr FieldItem kInputEchoItems[] = {
    kSlash,
    Lit("       CHECK OF INPUT VALUES"),
    I(10),
    kSlash,
    Lit("     YC        XG        YG        GAMMA     PHI       BETA"),
    Lit("       WSC"),
    kSlash,
    F(7, 10, 4),
    kSlash,
    kSlash,
    kSlash,
    kSlash,
    Lit("       BEGIN AGAIN"),
};

constexpr FieldItem kProgressLineItems[] = {
    Lit(" THETA="), F(9, 4),        Lit(" WABD="), F(9, 4),     Lit(" WACGB="),
    F(9, 4),        Lit(" RATIO="), F(9, 4),       Lit(" XB="), F(9, 4),
};

constexpr FieldItem kFinalResultsItems[] = {
    Lit(" THETA....."),
    F(9, 4),
    kSlash,
    Lit(" WABD......"),
    F(9, 4),
    kSlash,
    Lit(" WACGB....."),
    F(9, 4),
    kSlash,
    Lit(" PAH......."),
    F(9, 4),
    kSlash,
    Lit(" MOT......."),
    F(9, 4),
    kSlash,
    Lit(" XB........"),
    F(9, 4),
    Lit("        RATIO="),
    F(5, 3),
};

constexpr FieldItem kNoConvergenceItems[] = {
    Lit(" NO CONVERGENCE AFTER"),
    I(4),
    Lit(" TRIALS"),
};

constexpr FieldItem kClosingLineItems[] = {
    Lit("       UNLESS NO FURTHER INPUT "),
};

// The date's characters come first, then the problem-number field, then the
// time's characters.
FieldValue page_header_value(std::size_t i, std::string_view date,
                             std::string_view problem_number,
                             std::string_view time) {
  if (i < 9) {
    return date.substr(i, 1);
  }
  if (i == 9) {
    return problem_number;
  }
  return time.substr(i - 10, 1);
}

template <std::size_t... i>
std::array<FieldValue, 18> page_header_values(std::string_view date,
                                              std::string_view problem_number,
                                              std::string_view time,
                                              std::index_sequence<i...>) {
  return {page_header_value(i, date, problem_number, time)...};
}

}  // namespace

constinit const FieldLayout kInputFilePrompt = kInputFilePromptItems;
constinit const FieldLayout kValuePrompt = kValuePromptItems;
constinit const FieldLayout kOutputFilePrompt = kOutputFilePromptItems;
constinit const FieldLayout kPageHeader = kPageHeaderItems;
constinit const FieldLayout kInputEcho = kInputEchoItems;
constinit const FieldLayout kProgressLine = kProgressLineItems;
constinit const FieldLayout kFinalResults = kFinalResultsItems;
constinit const FieldLayout kNoConvergence = kNoConvergenceItems;
constinit const FieldLayout kClosingLine = kClosingLineItems;

std::array<FieldValue, 18> page_header_values(std::string_view date,
                                              std::string_view problem_number,
                                              std::string_view time) {
  return page_header_values(date, problem_number, time,
                            std::make_index_sequence<18>());
}

}  // namespace wedge::report
