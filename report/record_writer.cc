#include "report/record_writer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace wall::report {

namespace {

// Columns of a list-directed line, its leading blank included.
constexpr std::size_t kListLineLength = 80;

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
Frame frame_record(const OutputControl& control, std::string_view record) {
  if (control.carriage == CarriageControl::List) {
    return {"", 0, "\r\n"};
  }
  const bool open = control.line_open;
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

// Copies `text` to `out`. Literals are mostly short, and up to 16 bytes two
// stores, which may overlap, cost less than a call to memmove.
void copy_text(char* out, std::string_view text) {
  const char* const in = text.data();
  const std::size_t n = text.size();
  if (n > 16) {
    std::memcpy(out, in, n);
  } else if (n >= 8) {
    std::memcpy(out, in, 8);
    std::memcpy(out + n - 8, in + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(out, in, 4);
    std::memcpy(out + n - 4, in + n - 4, 4);
  } else if (n > 0) {
    out[0] = in[0];
    out[n / 2] = in[n / 2];
    out[n - 1] = in[n - 1];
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

  void put(std::string_view text) { copy_text(take(text.size()).data(), text); }

  // Returns the bytes of the record as `control` frames them, and starts a
  // new, empty record. The bytes stay valid until the next call that
  // changes this builder.
  std::string_view finish(const OutputControl& control) {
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

// The state of an output after any record: a line-printer line stays open.
OutputControl after_record(const OutputControl& control) {
  return {control.carriage, control.carriage == CarriageControl::LinePrinter};
}

void end_record(RecordSink& sink, RecordBuilder& record) {
  const OutputControl& control = sink.output_control();
  sink.write_record(record.finish(control), after_record(control));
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
    std::fill(field.begin(), field.end(), '*');
  }
}

}  // namespace

OutputControl translate_record(const OutputControl& control,
                               std::string_view record, std::string& out) {
  const Frame frame = frame_record(control, record);
  out.append(frame.before);
  out.append(record.substr(frame.skip));
  out.append(frame.after);
  return after_record(control);
}

std::string_view line_end_at_close(const OutputControl& control) {
  if (control.carriage != CarriageControl::LinePrinter || !control.line_open) {
    return {};
  }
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
