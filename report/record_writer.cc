#include "report/record_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>

namespace wall::report {

namespace {

// Columns of a list-directed line, its leading blank included.
constexpr std::size_t kListLineLength = 80;

void fill_asterisks(std::span<char> field) {
  std::fill(field.begin(), field.end(), '*');
}

// `text` from the left of `field`, padded with blanks or cut off.
void put_left(std::span<char> field, std::string_view text) {
  const std::size_t n = std::min(text.size(), field.size());
  std::copy_n(text.data(), n, field.data());
  std::fill(field.begin() + n, field.end(), ' ');
}

// `text` against the right of `field`, blanks in front.
// REQUIRES: text.size() <= field.size().
void put_right(std::span<char> field, std::string_view text) {
  const std::size_t blanks = field.size() - text.size();
  std::fill_n(field.data(), blanks, ' ');
  std::copy_n(text.data(), text.size(), field.data() + blanks);
}

// The bytes carriage control puts around the data of one record, and how
// many leading columns of the record it consumes.
struct Frame {
  std::string_view before;
  std::size_t skip = 0;
  std::string_view after;
};

// Every record leaves a line-printer line open: its LF comes first in the
// next record, unless that record overprints it ("+") or starts a page
// ("1"), or else at the close.
Frame frame_record(OutputControl& control, std::string_view record) {
  if (control.carriage == CarriageControl::List) {
    return {"", 0, "\r\n"};
  }
  const bool open = control.line_open;
  control.line_open = true;
  const std::size_t skip = std::min<std::size_t>(1, record.size());
  switch (record.empty() ? ' ' : record.front()) {
    case '0':  // one empty line before the record
      return {open ? "\n\n" : "\n", skip, "\r"};
    case '1':  // new page
      return {"\f", skip, "\r"};
    case '+':  // overprint the previous line
      return {"", skip, "\r"};
    case '$':  // no carriage return: the cursor stays after the data
      return {open ? "\n" : "", skip, ""};
    case '\0':  // the data alone, with nothing around it
      return {"", skip, ""};
    default:
      return {open ? "\n" : "", skip, "\r"};
  }
}

// Carriage control adds at most two bytes on either side of a record; stored
// one by one, they need no call to a copying routine.
void put_frame_bytes(char* out, std::string_view bytes) {
  if (!bytes.empty()) {
    out[0] = bytes[0];
  }
  if (bytes.size() > 1) {
    out[1] = bytes[1];
  }
}

// The record being built. Its columns live between a head and a tail of two
// bytes each, so that carriage control can frame the record where it stands.
// Records of up to kInlineColumns columns need no allocation.
class RecordBuilder {
 public:
  RecordBuilder() = default;
  RecordBuilder(const RecordBuilder&) = delete;
  RecordBuilder& operator=(const RecordBuilder&) = delete;

  std::size_t length() const { return length_; }

  void skip(std::size_t n) { column_ += n; }

  // Returns the `width` columns from the current column for the caller to
  // fill, moves past them and lengthens the record to their end.
  std::span<char> take(std::size_t width) {
    const std::size_t end = column_ + width;
    reserve(end);
    // Columns passed over by nX become blanks only once something is
    // written after them.
    if (column_ > length_) {
      std::fill(columns() + length_, columns() + column_, ' ');
    }
    const std::span<char> field(columns() + column_, width);
    column_ = end;
    length_ = end;
    return field;
  }

  void put(std::string_view text) {
    const std::span<char> field = take(text.size());
    std::copy_n(text.data(), text.size(), field.data());
  }

  // Returns the bytes of the record as `control` frames them, and starts a
  // new, empty record. The bytes stay valid until the next call that
  // changes this builder.
  std::string_view finish(OutputControl& control) {
    const Frame frame =
        frame_record(control, std::string_view(columns(), length_));
    char* const data = columns() + frame.skip;
    char* const first = data - frame.before.size();
    char* const end = columns() + length_;
    put_frame_bytes(first, frame.before);
    put_frame_bytes(end, frame.after);
    column_ = 0;
    length_ = 0;
    return std::string_view(
        first, static_cast<std::size_t>(end - first) + frame.after.size());
  }

 private:
  static constexpr std::size_t kHead = 2;
  static constexpr std::size_t kTail = 2;
  static constexpr std::size_t kInlineColumns = 252;

  char* columns() { return base_ + kHead; }

  void reserve(std::size_t columns_needed) {
    if (columns_needed <= capacity_) {
      return;
    }
    std::size_t capacity = std::max(columns_needed, 2 * capacity_);
    std::string grown(kHead + capacity + kTail, ' ');
    std::copy_n(base_, kHead + length_, grown.data());
    spill_ = std::move(grown);
    base_ = spill_.data();
    capacity_ = capacity;
  }

  std::array<char, kHead + kInlineColumns + kTail> inline_;
  std::string spill_;
  char* base_ = inline_.data();
  std::size_t capacity_ = kInlineColumns;
  std::size_t column_ = 0;  // 0-based: column 1 is 0
  std::size_t length_ = 0;
};

void end_record(RecordSink& sink, RecordBuilder& record) {
  sink.write_record(record.finish(sink.output_control()));
}

bool takes_value(FieldItem::Kind kind) {
  return kind == FieldItem::Kind::Fixed || kind == FieldItem::Kind::Integer ||
         kind == FieldItem::Kind::Character;
}

void edit_value(const FieldItem& item, const FieldValue& value,
                std::span<char> field) {
  if (item.kind == FieldItem::Kind::Fixed &&
      value.kind == FieldValue::Kind::Real) {
    edit_fixed_into(field, value.real, item.decimals);
  } else if (item.kind == FieldItem::Kind::Integer &&
             value.kind == FieldValue::Kind::Integer) {
    edit_integer_into(field, value.integer);
  } else if (item.kind == FieldItem::Kind::Character &&
             value.kind == FieldValue::Kind::Text) {
    edit_character_into(field, value.text);
  } else {
    fill_asterisks(field);
  }
}

}  // namespace

void edit_fixed_into(std::span<char> field, double x, int decimals) {
  const std::size_t width = field.size();
  if (std::isnan(x)) {
    if (width < 3) {
      fill_asterisks(field);
    } else {
      put_left(field, " NaN");
    }
    return;
  }
  if (std::isinf(x)) {
    put_left(field, x < 0 ? " -Infinity" : " Infinity");
    return;
  }

  // Every text has the point and its `decimals` digits.
  const std::size_t d = static_cast<std::size_t>(decimals);
  if (d >= width) {
    fill_asterisks(field);
    return;
  }
  // At most this many digits of the integer part fit, with no sign.
  const int integer_room = static_cast<int>(width - d - 1);
  const double magnitude = std::fabs(x);
  // magnitude >= 2^e for its binary exponent e. When 2^e is at least
  // 10^integer_room, the integer part is too long whatever the rounding.
  // 0.30102 is just below log10(2), so the test never rejects a value that
  // fits; it spares a huge value the hundreds of digits of its expansion.
  // Subnormals and zero, taken with the smallest exponent, always pass.
  const int biased_exponent =
      static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52);
  const long binary_exponent = std::max(biased_exponent, 1) - 1023;
  if (binary_exponent * 30102L >= integer_room * 100000L) {
    fill_asterisks(field);
    return;
  }

  // The values that pass have at most integer_room + 2 integer digits, so
  // their digit strings take at most width + 2 characters. The conversion
  // rounds the exact binary value to nearest, ties to even.
  std::array<char, 128> small;
  std::string large;
  std::span<char> digits = small;
  if (width + 2 > small.size()) {
    large.resize(width + 2);
    digits = large;
  }
  const std::to_chars_result converted =
      std::to_chars(digits.data(), digits.data() + digits.size(), magnitude,
                    std::chars_format::fixed, decimals);
  const std::string_view text(
      digits.data(), static_cast<std::size_t>(converted.ptr - digits.data()));
  // Too wide even once a leading "0" is dropped.
  if (converted.ec != std::errc() || text.size() > width + 1) {
    fill_asterisks(field);
    return;
  }
  // `text` is the integer digits, then for d > 0 the point and d digits.
  const std::size_t integer_length = d == 0 ? text.size() : text.size() - d - 1;
  const std::string_view fraction = text.substr(text.size() - d);
  const bool zero_integer = integer_length == 1 && text.front() == '0';
  const bool zero =
      zero_integer && fraction.find_first_not_of('0') == std::string_view::npos;
  const bool minus = std::signbit(x) && !zero;

  std::size_t length = (minus ? 1 : 0) + 1 + d;
  const bool show_integer = !zero_integer || length < width;
  if (show_integer) {
    length += integer_length;
  }
  if (length > width) {
    fill_asterisks(field);
    return;
  }
  // The digits, point and fraction as the conversion wrote them, less a
  // dropped "0"; with no decimals the point comes after them.
  const std::string_view body = show_integer ? text : text.substr(1);
  char* out = field.data();
  out = std::fill_n(out, width - length, ' ');
  if (minus) {
    *out++ = '-';
  }
  out = std::copy_n(body.data(), body.size(), out);
  if (d == 0) {
    *out = '.';
  }
}

void edit_integer_into(std::span<char> field, std::int32_t n) {
  char digits[16];
  const std::to_chars_result converted =
      std::to_chars(digits, digits + sizeof digits, n);
  const std::string_view text(digits,
                              static_cast<std::size_t>(converted.ptr - digits));
  if (text.size() > field.size()) {
    fill_asterisks(field);
  } else {
    put_right(field, text);
  }
}

void edit_character_into(std::span<char> field, std::string_view text) {
  if (field.size() > text.size()) {
    put_right(field, text);
  } else {
    std::copy_n(text.data(), field.size(), field.data());
  }
}

std::string edit_fixed(double x, int width, int decimals) {
  std::string field(static_cast<std::size_t>(width), ' ');
  edit_fixed_into(field, x, decimals);
  return field;
}

std::string edit_integer(std::int32_t n, int width) {
  std::string field(static_cast<std::size_t>(width), ' ');
  edit_integer_into(field, n);
  return field;
}

std::string edit_character(std::string_view text, int width) {
  std::string field(static_cast<std::size_t>(width), ' ');
  edit_character_into(field, text);
  return field;
}

void translate_record(OutputControl& control, std::string_view record,
                      std::string& out) {
  const Frame frame = frame_record(control, record);
  out.append(frame.before);
  out.append(record.substr(frame.skip));
  out.append(frame.after);
}

std::string_view line_end_at_close(OutputControl& control) {
  if (control.carriage != CarriageControl::LinePrinter || !control.line_open) {
    return {};
  }
  control.line_open = false;
  return "\n";
}

void write_fields(RecordSink& sink, FieldLayout layout,
                  std::span<const FieldValue> values) {
  RecordBuilder record;
  std::size_t next = 0;
  for (;;) {
    for (const FieldItem& item : layout) {
      switch (item.kind) {
        case FieldItem::Kind::Literal:
          record.put(item.text);
          break;
        case FieldItem::Kind::Skip:
          record.skip(static_cast<std::size_t>(item.width));
          break;
        case FieldItem::Kind::RecordEnd:
          end_record(sink, record);
          break;
        case FieldItem::Kind::Fixed:
        case FieldItem::Kind::Integer:
        case FieldItem::Kind::Character:
          for (int r = 0; r < item.repeat; ++r) {
            if (next == values.size()) {
              end_record(sink, record);
              return;
            }
            edit_value(item, values[next++],
                       record.take(static_cast<std::size_t>(item.width)));
          }
          break;
      }
    }
    end_record(sink, record);
    // A layout without value fields would take none of the values left.
    if (next == values.size() ||
        std::none_of(layout.begin(), layout.end(), [](const FieldItem& item) {
          return takes_value(item.kind);
        })) {
      return;
    }
  }
}

void write_list_directed(RecordSink& sink,
                         std::span<const std::string_view> texts) {
  RecordBuilder record;
  record.put(" ");
  for (std::string_view text : texts) {
    for (;;) {
      const std::size_t room = kListLineLength - record.length();
      if (text.size() <= room) {
        record.put(text);
        break;
      }
      if (record.length() > 1) {  // more than the leading blank
        end_record(sink, record);
        record.put(" ");
        continue;
      }
      record.put(text.substr(0, room));
      text.remove_prefix(room);
      end_record(sink, record);
      record.put(" ");
    }
  }
  end_record(sink, record);
}

}  // namespace wall::report
