// What a unit does with the file it opens: the one fact about a file that
// the unit table hands to the layer that opens it.

#pragma once

namespace wedge::io {

enum class FileUse {
  ReadWrite,  // the report, or any file a unit may write
  Input,      // the input file, which is only ever read
};

}  // namespace wedge::io
