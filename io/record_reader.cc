#include "io/record_reader.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>

#include "io/run_time_errors.h"
#include "io/units.h"

namespace wall::io {

namespace {

using Kind = InputField::Kind;

constexpr InputField kNameFields[] = {{Kind::Character, 24, 1, 0}};

constexpr InputField kKeyboardFields[] = {
    {Kind::Fixed, 3, 7, 0},  // YC, XG, YG
    {Kind::Fixed, 1, 5, 3},  // GAMMA
    {Kind::Fixed, 2, 7, 4},  // PHI, BETA
    {Kind::Fixed, 1, 6, 3},  // WSC
};

constexpr InputField kFileFields[] = {
    {Kind::Fixed, 3, 7, 3},  // YC, XG, YG
    {Kind::Fixed, 1, 5, 3},  // GAMMA
    {Kind::Fixed, 2, 7, 4},  // PHI, BETA
    {Kind::Fixed, 1, 6, 3},  // WSC
};

constexpr InputField kAnswerFields[] = {{Kind::Character, 1, 1, 0}};

constexpr int kConversionError = 64;

// Significant digits handed to std::from_chars. A double, or the midpoint
// between two neighbouring doubles, has at most 767 significant decimal
// digits, so digits beyond these decide the rounding only by whether any of
// them is nonzero; that is kept as one trailing 1.
constexpr std::size_t kKeptDigits = 800;

// Integers of up to 15 decimal digits, and the powers of ten up to 10^22,
// are exact doubles.
constexpr std::int64_t kExactDigits = 15;
constexpr double kExactPowers[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Exponents written in a field saturate here. Every field is far shorter
// than this, so a saturated exponent still lies far outside the range of a
// double once the digit counts are added, and the int64 sums cannot wrap.
constexpr std::int64_t kExponentCap = std::int64_t{1} << 50;

// Powers of ten of the leading digit outside these bounds need no
// conversion: from 10^309 on every value overflows, and below 10^-324 every
// value is under half the smallest subnormal and rounds to zero.
constexpr std::int64_t kLargestMagnitude = 308;
constexpr std::int64_t kSmallestMagnitude = -324;

bool is_leading_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_exponent_letter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q';
}

FieldRead error() { return {0.0, kConversionError}; }

FieldRead signed_value(double magnitude, bool negative) {
  return {negative ? -magnitude : magnitude, 0};
}

// The rest of a field that starts with I or N after its sign: INF, INFINITY
// or NAN in any case, blanks anywhere, nothing else.
FieldRead convert_word(const char* p, const char* end, bool negative) {
  char word[9];
  std::size_t length = 0;
  for (; p != end; ++p) {
    if (*p == ' ') continue;
    if (length == sizeof word) return error();
    char c = *p;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    word[length++] = c;
  }
  const std::string_view text(word, length);
  if (text == "INF" || text == "INFINITY") {
    return signed_value(std::numeric_limits<double>::infinity(), negative);
  }
  if (text == "NAN") return {std::numeric_limits<double>::quiet_NaN(), 0};
  return error();
}

// Reads the digits of an exponent up to the end of the field, blanks
// skipped, into `exponent` (saturated). Returns false at any other byte.
bool read_exponent_digits(const char* p, const char* end,
                          std::int64_t& exponent) {
  for (; p != end; ++p) {
    if (is_digit(*p)) {
      if (exponent < kExponentCap) exponent = exponent * 10 + (*p - '0');
    } else if (*p != ' ') {
      return false;
    }
  }
  return true;
}

}  // namespace

constinit const InputLayout kNameRecord{kNameFields};
constinit const InputLayout kKeyboardValues{kKeyboardFields};
constinit const InputLayout kFileValues{kFileFields};
constinit const InputLayout kAnswerRecord{kAnswerFields};

FieldRead convert_fixed(std::string_view field, int decimals) {
  const char* p = field.data();
  const char* const end = p + field.size();
  while (p != end && is_leading_space(*p)) ++p;

  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  while (p != end && *p == ' ') ++p;
  if (p != end && (*p == 'I' || *p == 'i' || *p == 'N' || *p == 'n')) {
    return convert_word(p, end, negative);
  }

  // The mantissa: significant digits (leading zeros dropped) kept up to
  // kKeptDigits, and counts that place the decimal point. All counts are
  // bounded by the field's length. `text` later gets a trailing 1, an "e"
  // and the power of ten, for from_chars.
  char text[kKeptDigits + 2 + std::numeric_limits<std::int64_t>::digits10 + 3];
  std::size_t kept = 0;
  std::int64_t significant = 0;  // significant digits, kept or not
  std::uint64_t leading = 0;     // the first kExactDigits of them
  std::int64_t after_point = 0;  // digits after the point, zeros included
  bool any_digit = false;
  bool point = false;
  bool dropped_nonzero = false;
  for (; p != end; ++p) {
    const char c = *p;
    if (is_digit(c)) {
      any_digit = true;
      if (point) ++after_point;
      if (significant == 0 && c == '0') continue;
      if (significant++ < kExactDigits) leading = leading * 10 + (c - '0');
      if (kept < kKeptDigits) {
        text[kept++] = c;
      } else if (c != '0') {
        dropped_nonzero = true;
      }
    } else if (c == '.') {
      if (point) return error();
      point = true;
    } else if (c != ' ') {
      break;
    }
  }

  // The mantissa stops at a byte that is not a digit, point or blank: the
  // exponent, a letter and an optional sign or a sign alone, then digits.
  std::int64_t exponent = 0;
  bool exponent_negative = false;
  if (p != end) {
    if (is_exponent_letter(*p)) {
      ++p;
      while (p != end && *p == ' ') ++p;
    }
    if (p != end && (*p == '+' || *p == '-')) {
      exponent_negative = *p == '-';
      ++p;
    } else if (p != end && !is_digit(*p)) {
      return error();
    }
    if (!read_exponent_digits(p, end, exponent)) return error();
  }
  if (!any_digit) return {0.0, 0};
  if (significant == 0) return signed_value(0.0, negative);

  const std::int64_t written = exponent_negative ? -exponent : exponent;
  const std::int64_t scale = point ? after_point : decimals;
  if (significant <= kExactDigits) {
    // The digits and the power of ten are both exact doubles, so the one
    // operation rounds the decimal value correctly.
    const std::int64_t power = written - scale;
    const auto digits = static_cast<double>(leading);
    if (power >= 0 && power < std::ssize(kExactPowers)) {
      return signed_value(digits * kExactPowers[power], negative);
    }
    if (power < 0 && -power < std::ssize(kExactPowers)) {
      return signed_value(digits / kExactPowers[-power], negative);
    }
  }

  if (dropped_nonzero) text[kept++] = '1';
  while (text[kept - 1] == '0') --kept;

  // value = text × 10^power: every significant digit not in `text` lifts the
  // power by one, every digit after the point (or implied) lowers it.
  const std::int64_t power =
      written + (significant - static_cast<std::int64_t>(kept)) - scale;
  const std::int64_t magnitude = power + static_cast<std::int64_t>(kept) - 1;
  if (magnitude > kLargestMagnitude) return error();
  if (magnitude < kSmallestMagnitude) return signed_value(0.0, negative);

  char* const text_end = text + sizeof text;
  char* q = text + kept;
  *q++ = 'e';
  q = std::to_chars(q, text_end, power).ptr;
  double value = 0.0;
  const std::from_chars_result result = std::from_chars(text, q, value);
  if (result.ec == std::errc::result_out_of_range) {
    // GCC's from_chars reports a value that rounds to zero as out of range
    // too, and leaves `value` alone.
    if (magnitude > 0) return error();
    return signed_value(0.0, negative);
  }
  if (result.ec != std::errc()) return error();
  return signed_value(value, negative);
}

int read_record_fields(std::string_view record, InputLayout layout,
                       std::span<const Destination> destinations) {
  std::size_t column = 0;
  std::size_t next = 0;
  for (const InputField& field : layout) {
    const auto width = static_cast<std::size_t>(field.width);
    for (int i = 0; i < field.repeat; ++i) {
      const Destination& to = destinations[next++];
      // Columns past the end of the record are blanks: the cut text stops
      // there, which converts as blanks would.
      std::string_view text;
      if (column < record.size()) text = record.substr(column, width);
      if (field.kind == Kind::Character) {
        *to.character = text.size() == width ? text.back() : ' ';
        column += width;
        continue;
      }
      const std::size_t comma = text.find(',');
      if (comma == std::string_view::npos) {
        column += width;
      } else {
        text = text.substr(0, comma);
        column += comma + 1;
      }
      const FieldRead read = convert_fixed(text, field.decimals);
      if (read.error != 0) return read.error;
      *to.real = read.value;
    }
  }
  return 0;
}

RecordSource::RecordSource(int fd, Sharing sharing)
    : fd_(fd), sharing_(sharing) {}

namespace {

constexpr std::size_t kBlockSize = 4096;

bool is_canonical_terminal(int fd) {
  termios mode;
  return isatty(fd) && tcgetattr(fd, &mode) == 0 &&
         (mode.c_lflag & ICANON) != 0;
}

}  // namespace

TakeOutcome RecordSource::take_record(std::string& record) {
  using Status = TakeOutcome::Status;
  if (feed_ == Feed::Unknown) {
    struct stat st;
    const bool known = fstat(fd_, &st) == 0;
    if (sharing_ == Sharing::Owned) {
      feed_ = Feed::Block;
    } else if (known && S_ISREG(st.st_mode)) {
      feed_ = Feed::Seek;
    } else if (is_canonical_terminal(fd_)) {
      feed_ = Feed::Line;
    } else {
      feed_ = Feed::Byte;
    }
    // The writer closing a shared pipe is how its input ends; the report of
    // that end carries the system's broken-pipe text.
    if (sharing_ == Sharing::Shared && known && S_ISFIFO(st.st_mode)) {
      end_error_ = EPIPE;
    }
  }

  record.clear();
  for (;;) {
    if (start_ < buffer_.size()) {
      const char* const begin = buffer_.data() + start_;
      const std::size_t available = buffer_.size() - start_;
      const void* const lf = memchr(begin, '\n', available);
      if (lf != nullptr) {
        const auto length =
            static_cast<std::size_t>(static_cast<const char*>(lf) - begin);
        record.append(begin, length);
        start_ += length + 1;
        if (!record.empty() && record.back() == '\r') record.pop_back();
        return {Status::Record, 0};
      }
      record.append(begin, available);
    }
    start_ = 0;
    buffer_.resize(feed_ == Feed::Byte ? 1 : kBlockSize);
    ssize_t got;
    do {
      got = read(fd_, buffer_.data(), buffer_.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      const int failure = errno;
      buffer_.clear();
      return {Status::Error, failure};
    }
    buffer_.resize(static_cast<std::size_t>(got));
    if (got == 0) {
      if (record.empty()) return {Status::EndOfFile, end_error_};
      return {Status::Record, 0};  // a last line without LF
    }
    if (feed_ == Feed::Seek) {
      // Give back what follows the LF, so that the other unit reading this
      // file starts at the next line.
      const void* const lf = memchr(buffer_.data(), '\n', buffer_.size());
      if (lf != nullptr) {
        const auto keep = static_cast<std::size_t>(
            static_cast<const char*>(lf) - buffer_.data() + 1);
        const auto back = static_cast<off_t>(buffer_.size() - keep);
        if (back != 0 && lseek(fd_, -back, SEEK_CUR) < 0) {
          const int failure = errno;
          buffer_.clear();
          return {Status::Error, failure};
        }
        buffer_.resize(keep);
      }
    }
  }
}

ReadResult read_fields(int unit, InputLayout layout,
                       std::span<const Destination> destinations,
                       bool eof_branch) {
  std::string record;
  const TakeOutcome outcome = take_unit_record(unit, record);
  switch (outcome.status) {
    case TakeOutcome::Status::Record:
      break;
    case TakeOutcome::Status::EndOfFile:
      if (eof_branch) return ReadResult::EndOfFile;
      run_time_error(24, unit, outcome.sys_error);
    case TakeOutcome::Status::Error:
      run_time_error(39, unit, outcome.sys_error);
  }
  if (const int error = read_record_fields(record, layout, destinations)) {
    run_time_error(error, unit);
  }
  return ReadResult::Done;
}

}  // namespace wall::io
