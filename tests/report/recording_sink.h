// A record sink for tests: keeps the bytes of every write_record call, one
// string per call, so a test sees both the bytes and where records end.

#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "report/record_writer.h"

namespace wedge::report {

class RecordingSink final : public RecordSink {
 public:
  explicit RecordingSink(CarriageControl carriage) {
    control_.carriage = carriage;
  }

  const OutputControl& output_control() const override { return control_; }
  void write_record(std::string_view bytes,
                    const OutputControl& after) override {
    records.emplace_back(bytes);
    control_ = after;
  }

  // Every byte written so far, then what the close adds.
  std::string bytes_at_close() {
    std::string all;
    for (const std::string& record : records) all += record;
    all += line_end_at_close(control_);
    return all;
  }

  std::vector<std::string> records;

 private:
  OutputControl control_;
};

// The records `layout` makes of `values` on the screen, each checked for its
// CR LF and returned without it.
inline std::vector<std::string> screen_records(
    FieldLayout layout, std::span<const FieldValue> values) {
  RecordingSink screen(CarriageControl::List);
  write_fields(screen, layout, values);
  std::vector<std::string> records;
  for (const std::string& bytes : screen.records) {
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    records.push_back(bytes.substr(0, bytes.size() - 2));
  }
  return records;
}

}  // namespace wedge::report
