// Counts the heap allocations of the whole test program, to show that a
// write of an ordinary record makes none.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

#include <gtest/gtest.h>

#include "report/record_writer.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  std::abort();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace wedge::report {
namespace {

// Discards every record; allocates nothing itself.
class NullSink final : public RecordSink {
 public:
  const OutputControl& output_control() const override { return control_; }
  void write_record(std::string_view bytes,
                    const OutputControl& after) override {
    total_ += bytes.size();
    control_ = after;
  }
  std::size_t total() const { return total_; }

 private:
  OutputControl control_{CarriageControl::LinePrinter, false};
  std::size_t total_ = 0;
};

TEST(WriteFields, OrdinaryRecordsAllocateNothing) {
  const FieldItem layout[] = {Lit(" THETA="), F(9, 4), Lit(" N="), I(10),
                              A(4),           kSlash,  Lit(" "),   F(7, 10, 4)};
  const FieldValue values[] = {10.0,
                               std::int32_t{-5},
                               std::string_view("TEXT"),
                               1.0 / 3.0,
                               -2.5,
                               1e300,
                               0.0,
                               5e-324,
                               123.45678,
                               std::numeric_limits<double>::quiet_NaN()};
  NullSink sink;
  const long before = allocations.load();
  write_fields(sink, layout, values);
  const std::string_view texts[] = {"OUTPUT FILE ALREADY EXISTS. ",
                                    " DO YOU WISH TO DELETE IT"};
  write_list_directed(sink, texts);
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_EQ(sink.total(), 33u + 72u + 55u);  // the three records' bytes
}

}  // namespace
}  // namespace wedge::report
