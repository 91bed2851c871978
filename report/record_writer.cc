#include "report/record_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace wedge::report {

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

// Frames the `length` columns at `record` in place, with two bytes of room
// before and after them: the bytes before them go into the head (and column
// 1, which carriage control may consume), the bytes after them into the
// tail.
std::string_view frame_columns(char* record, std::size_t length,
                               const OutputControl& control) {
  const Frame frame = frame_record(control, std::string_view(record, length));
  char* const data = record + frame.skip;
  char* const first = data - frame.before.size();
  char* const end = record + length;
  put_frame_bytes(first, frame.before);
  put_frame_bytes(end, frame.after);
  return std::string_view(
      first, static_cast<std::size_t>(end - first) + frame.after.size());
}

// The records of one write. Each record's columns live between a head and a
// tail of two bytes, so that carriage control can frame the record where it
// stands, once for each output it goes to. The records of a write follow
// each other in one buffer; up to kInlineBytes of them need no allocation.
class RecordBuilder {
 public:
  RecordBuilder() = default;
  RecordBuilder(const RecordBuilder&) = delete;
  RecordBuilder& operator=(const RecordBuilder&) = delete;

  // The length of the record being built.
  std::size_t length() const { return length_; }

  void skip(std::size_t n) { column_ += n; }

  // Returns the `width` columns from the current column for the caller to
  // fill, moves past them and lengthens the record to their end.
  std::span<char> take(std::size_t width) {
    const std::size_t end = column_ + width;
    reserve(begin_ + kHead + end + kTail);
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

  // Ends the record being built and keeps it; the next one starts after it.
  // Returns the number of the record kept, from 0.
  std::size_t keep() {
    reserve(begin_ + kHead + length_ + kTail);
    if (kept_ < kInlineRecords) {
      records_[kept_] = {begin_, length_};
    } else {
      more_records_.push_back({begin_, length_});
    }
    begin_ += kHead + length_ + kTail;
    column_ = 0;
    length_ = 0;
    return kept_++;
  }

  std::size_t kept() const { return kept_; }

  // Returns the bytes of the record being built as `control` frames them,
  // and starts a new, empty record in its place: the way of a write to one
  // output. The bytes stay valid until the next call that changes this
  // builder.
  std::string_view finish(const OutputControl& control) {
    const std::string_view bytes = frame_at(columns(), length_, control);
    column_ = 0;
    length_ = 0;
    return bytes;
  }

  // Returns the bytes of kept record `i` as `control` frames them. They stay
  // valid until the next call that changes this builder. Framing may write
  // over column 1 (the "0" of a record whose line is open); unframe puts it
  // back, so that the record can be framed again for another output.
  std::string_view frame(std::size_t i, const OutputControl& control) {
    const Extent& extent =
        i < kInlineRecords ? records_[i] : more_records_[i - kInlineRecords];
    char* const record = base_ + extent.begin + kHead;
    restore_ = extent.length != 0 ? record : nullptr;
    saved_first_ = extent.length != 0 ? record[0] : ' ';
    return frame_at(record, extent.length, control);
  }

  // Puts back the column 1 that the last frame may have written over.
  void unframe() {
    if (restore_ != nullptr) restore_[0] = saved_first_;
    restore_ = nullptr;
  }

  // Forgets every record.
  void clear() {
    begin_ = 0;
    kept_ = 0;
    more_records_.clear();
    column_ = 0;
    length_ = 0;
  }

 private:
  static constexpr std::size_t kHead = 2;
  static constexpr std::size_t kTail = 2;
  static constexpr std::size_t kInlineBytes = 768;
  static constexpr std::size_t kInlineRecords = 16;

  // Left uninitialized: a write keeps its first records here without
  // clearing the whole array first.
  struct Extent {
    std::size_t begin;  // of the record's head in the buffer
    std::size_t length;
  };

  char* columns() { return base_ + begin_ + kHead; }

  static std::string_view frame_at(char* record, std::size_t length,
                                   const OutputControl& control) {
    return frame_columns(record, length, control);
  }

  void reserve(std::size_t bytes_needed) {
    if (bytes_needed <= capacity_) {
      return;
    }
    const std::size_t capacity = std::max(bytes_needed, 2 * capacity_);
    std::string grown(capacity, ' ');
    std::copy_n(base_, begin_ + kHead + length_, grown.data());
    spill_ = std::move(grown);
    base_ = spill_.data();
    capacity_ = capacity;
  }

  std::array<char, kInlineBytes> inline_;
  std::string spill_;
  char* base_ = inline_.data();
  std::size_t capacity_ = kInlineBytes;
  std::size_t begin_ = 0;   // the head of the record being built
  std::size_t column_ = 0;  // 0-based: column 1 is 0
  std::size_t length_ = 0;
  std::array<Extent, kInlineRecords> records_;
  std::vector<Extent> more_records_;
  std::size_t kept_ = 0;
  char* restore_ = nullptr;
  char saved_first_ = ' ';
};

// The state of an output after any record: a line-printer line stays open.
OutputControl after_record(const OutputControl& control) {
  return {control.carriage, control.carriage == CarriageControl::LinePrinter};
}

// Writes kept record `i` to `sink`, framed by its carriage control.
void write_kept(RecordSink& sink, RecordBuilder& records, std::size_t i) {
  const OutputControl& control = sink.output_control();
  sink.write_record(records.frame(i, control), after_record(control));
  records.unframe();
}

// Writes the record being built to `sink` at once, and forgets it.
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

namespace {

// Walks `layout` over `values`, building each record in `record` and
// handing it to `end_record(record)` when it ends.
template <typename EndRecord>
void walk_layout(RecordBuilder& record, FieldLayout layout,
                 std::span<const FieldValue> values, EndRecord end_record) {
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
          end_record(record);
          break;
        case FieldItem::Kind::Fixed:
        case FieldItem::Kind::Integer:
        case FieldItem::Kind::Character:
          for (int r = 0; r < item.repeat; ++r) {
            if (next == values.size()) {
              end_record(record);
              return;
            }
            edit_value(item, values[next++],
                       record.take(static_cast<std::size_t>(item.width)));
          }
          break;
      }
    }
    end_record(record);
    // A layout without value fields would take none of the values left.
    if (next == values.size() ||
        std::none_of(layout.begin(), layout.end(), [](const FieldItem& item) {
          return takes_value(item.kind);
        })) {
      return;
    }
  }
}

}  // namespace

void write_fields(RecordSink& sink, FieldLayout layout,
                  std::span<const FieldValue> values) {
  RecordBuilder records;
  walk_layout(records, layout, values,
              [&sink](RecordBuilder& r) { end_record(sink, r); });
}

void write_fields(RecordSink& first, RecordSink& second, FieldLayout layout,
                  std::span<const FieldValue> values) {
  RecordBuilder records;
  walk_layout(records, layout, values, [](RecordBuilder& r) { r.keep(); });
  for (RecordSink* sink : {&first, &second}) {
    for (std::size_t i = 0; i < records.kept(); ++i) {
      write_kept(*sink, records, i);
    }
  }
}

OneRecordLayout::OneRecordLayout(FieldLayout layout) : layout_(layout) {
  std::size_t columns = 0;
  std::size_t fields = 0;
  for (const FieldItem& item : layout) {
    if (item.kind == FieldItem::Kind::Literal) {
      columns += item.text.size();
    } else if (takes_value(item.kind)) {
      fields += static_cast<std::size_t>(item.repeat);
      columns += static_cast<std::size_t>(item.repeat) *
                 static_cast<std::size_t>(item.width);
    } else {
      return;  // a skip or a record end: every write walks the layout
    }
  }
  if (columns > kMaxColumns || fields > kMaxFields) return;
  one_record_ = true;
  for (const FieldItem& item : layout) {
    if (item.kind == FieldItem::Kind::Literal) {
      std::copy_n(item.text.data(), item.text.size(), &image_[length_]);
      length_ += item.text.size();
      continue;
    }
    for (int r = 0; r < item.repeat; ++r) {
      slots_[fields_++] = {&item, length_};
      length_ += static_cast<std::size_t>(item.width);
    }
  }
}

void OneRecordLayout::write(RecordSink& first, RecordSink& second,
                            std::span<const FieldValue> values) const {
  if (!one_record_ || values.size() != fields_) {
    write_fields(first, second, layout_, values);
    return;
  }
  // The record's columns between a head and a tail of two bytes each, for
  // carriage control to frame it in place.
  std::array<char, kMaxColumns + 4> record;
  char* const columns = record.data() + 2;
  std::copy_n(image_.data(), kMaxColumns, columns);
  for (std::size_t i = 0; i < fields_; ++i) {
    const Slot& slot = slots_[i];
    edit_value(
        *slot.item, values[i],
        {columns + slot.column, static_cast<std::size_t>(slot.item->width)});
  }
  const char saved_first = columns[0];
  for (RecordSink* sink : {&first, &second}) {
    const OutputControl& control = sink->output_control();
    sink->write_record(frame_columns(columns, length_, control),
                       after_record(control));
    columns[0] = saved_first;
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

}  // namespace wedge::report
