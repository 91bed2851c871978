// A record sink that keeps an output's bytes in memory: the records of one
// output, framed by its carriage control as a unit frames them, appended to
// a text that the caller takes in parts (the page) or reads whole (the
// sheet's appendix).

#pragma once

#include <string>
#include <string_view>

#include "report/record_writer.h"

namespace wedge::report {

class TextSink final : public RecordSink {
 public:
  explicit TextSink(CarriageControl carriage) { control_.carriage = carriage; }

  const OutputControl& output_control() const override { return control_; }
  void write_record(std::string_view bytes,
                    const OutputControl& after) override {
    text_.append(bytes);
    control_ = after;
  }

  // Ends the output as a unit's close ends it: an open line gets its end.
  void close() {
    text_.append(line_end_at_close(control_));
    control_.line_open = false;
  }

  // Returns the bytes written since the last take and forgets them.
  std::string take() {
    std::string taken;
    taken.swap(text_);
    return taken;
  }

  const std::string& text() const { return text_; }

 private:
  OutputControl control_;
  std::string text_;
};

}  // namespace wedge::report
