// The notation of field layouts, shared by the record reader and the record
// writer: an ordered list of items, each a literal text, a value field
// (Fw.d, Iw, Aw, with a repeat count r written in front), a column skip nX
// or a record end /. A layout reads as its notation:
//   {Lit("0"), A(9, 1), X(14), Lit("KALDORE ..."), kSlash, F(7, 10, 4)}
// Input layouts use only F and A fields.

#pragma once

#include <span>
#include <string_view>

namespace wedge::report {

// One item of a field layout.
struct FieldItem {
  enum class Kind { Literal, Fixed, Integer, Character, Skip, RecordEnd };
  Kind kind = Kind::Literal;
  std::string_view text;  // Literal
  int repeat = 1;         // value fields: how many values get this field
  int width = 0;          // value fields: w; Skip: n
  int decimals = 0;       // Fixed: d (implied decimals, when reading)
};

using FieldLayout = std::span<const FieldItem>;

constexpr FieldItem Lit(std::string_view text) {
  return {FieldItem::Kind::Literal, text, 1, 0, 0};
}
constexpr FieldItem F(int repeat, int width, int decimals) {
  return {FieldItem::Kind::Fixed, {}, repeat, width, decimals};
}
constexpr FieldItem F(int width, int decimals) { return F(1, width, decimals); }
constexpr FieldItem I(int width) {
  return {FieldItem::Kind::Integer, {}, 1, width, 0};
}
constexpr FieldItem A(int repeat, int width) {
  return {FieldItem::Kind::Character, {}, repeat, width, 0};
}
constexpr FieldItem A(int width) { return A(1, width); }
constexpr FieldItem X(int n) { return {FieldItem::Kind::Skip, {}, 1, n, 0}; }
constexpr FieldItem kSlash = {FieldItem::Kind::RecordEnd, {}, 1, 0, 0};

// Whether an item of this kind takes a value.
constexpr bool takes_value(FieldItem::Kind kind) {
  return kind == FieldItem::Kind::Fixed || kind == FieldItem::Kind::Integer ||
         kind == FieldItem::Kind::Character;
}

}  // namespace wedge::report
