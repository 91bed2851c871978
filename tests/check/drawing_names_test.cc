#include "check/posix/drawing_names.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace wedge::check {
namespace {

using Names = std::vector<std::string>;

TEST(DrawingStems, UniqueWithinARun) {
  struct Case {
    Names inputs, stems;
  };
  const Case cases[] = {
      // --values draws as "values", never as "--values".
      {{"values"}, {"values"}},
      {{"values.dat", "values"}, {"values", "values~2"}},
      {{"d1/wall.dat", "d2/wall.dat", "d2/wall.txt"},
       {"wall", "wall~2", "wall~3"}},
      // A later stem never takes another input's own stem.
      {{"a.dat", "a.txt", "a~2.dat"}, {"a", "a~3", "a~2"}},
      {{"a.dat", "a.dat"}, {"a", "a~2"}},
      {{"dir/"}, {"input"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inputs.front());
    EXPECT_EQ(drawing_stems(c.inputs), c.stems);
  }
}

TEST(DrawingNames, DistinctStemsAndNumbersGiveDistinctNames) {
  const Names stems = drawing_stems({"a", "a-1", "a-1-1", "a-11", "a.1"});
  std::set<std::string> names;
  for (const std::string& stem : stems) {
    for (int n = 1; n <= 120; ++n) {
      const std::string name = drawing_name(stem, n);
      EXPECT_TRUE(names.insert(name).second) << name;
      EXPECT_TRUE(is_drawing_name(name, stems)) << name;
    }
  }
  EXPECT_EQ(drawing_name("wall~2", 3), "wall~2-3.svg");
}

TEST(DrawingNames, RecognisesOnlyThisRunsNames) {
  const Names stems = {"wall", "wall~2"};
  for (const char* name : {"wall-1.svg", "wall~2-10.svg"}) {
    EXPECT_TRUE(is_drawing_name(name, stems)) << name;
  }
  for (const char* name : {"wall-01.svg", "wall-.svg", "wall-1.svgz",
                           "wall-1-1.svg", "other-1.svg", "wall.svg", ".svg"}) {
    EXPECT_FALSE(is_drawing_name(name, stems)) << name;
  }
}

}  // namespace
}  // namespace wedge::check
