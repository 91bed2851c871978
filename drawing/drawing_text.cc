#include "drawing/drawing_text.h"

#include <vector>

#include "io/whole_characters.h"

namespace wedge::check {

namespace {

constexpr char32_t kReplacement = io::kReplacementCharacter;

bool allowed_in_xml(char32_t c) {
  if (c < 0x20) return false;  // tab and line ends are turned into blanks
  if (c >= 0x7F && c <= 0x9F) return false;
  return c != 0xFFFE && c != 0xFFFF;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The characters of clean text with the columns each takes.
struct Character {
  std::string_view bytes;
  std::size_t columns;
};

std::vector<Character> characters_of(std::string_view clean) {
  std::vector<Character> out;
  for (std::size_t i = 0; i < clean.size();) {
    const io::Utf8Character d = io::decode_character(clean, i);
    out.push_back({clean.substr(i, d.length), io::columns_of(d.code)});
    i += d.length;
  }
  return out;
}

}  // namespace

std::string clean_text(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const io::Utf8Character d = io::decode_character(bytes, i);
    if (d.valid && (d.code == '\t' || d.code == '\n' || d.code == '\r')) {
      out += ' ';
    } else if (d.valid && allowed_in_xml(d.code)) {
      out.append(bytes.substr(i, d.length));
    } else {
      append_utf8(out, kReplacement);
    }
    i += d.length;
  }
  return out;
}

std::size_t columns(std::string_view clean) {
  return io::width_in_columns(clean);
}

std::string shorten(std::string_view clean, std::size_t count) {
  if (columns(clean) <= count) return std::string(clean);
  std::string out;
  std::size_t used = 0;
  for (const Character& c : characters_of(clean)) {
    if (used + c.columns > count - 3) break;
    out += c.bytes;
    used += c.columns;
  }
  return out + "...";
}

std::string shorten_front(std::string_view clean, std::size_t count) {
  if (columns(clean) <= count) return std::string(clean);
  const std::vector<Character> all = characters_of(clean);
  std::size_t used = 0;
  std::size_t first = all.size();
  while (first > 0 && used + all[first - 1].columns <= count - 3) {
    --first;
    used += all[first].columns;
  }
  std::string out = "...";
  for (std::size_t k = first; k < all.size(); ++k) out += all[k].bytes;
  return out;
}

std::string xml_escaped(std::string_view clean, Quotes quotes) {
  std::string out;
  for (const char c : clean) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"' && quotes == Quotes::Escaped) {
      out += "&quot;";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace wedge::check
