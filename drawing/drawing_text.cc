#include "drawing/drawing_text.h"

#include <vector>

namespace wedge::check {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One character decoded from UTF-8: its code point and its bytes, or a
// single byte that begins no well-formed character.
struct Decoded {
  char32_t code = kReplacement;
  std::size_t length = 1;
  bool valid = false;
};

Decoded decode(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) {
    return static_cast<unsigned char>(s[k]);
  };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  char32_t code = 0;
  // The range of the second byte shuts out overlong forms, surrogates and
  // code points above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  if (i + length > s.size()) return {};
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char b = byte(i + k);
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return {};
    code = (code << 6) | (b & 0x3F);
  }
  return {code, length, true};
}

bool allowed_in_xml(char32_t c) {
  if (c < 0x20) return false;  // tab and line ends are turned into blanks
  if (c >= 0x7F && c <= 0x9F) return false;
  return c != 0xFFFE && c != 0xFFFF;
}

bool is_wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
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
    const Decoded d = decode(clean, i);
    out.push_back({clean.substr(i, d.length), is_wide(d.code) ? 2u : 1u});
    i += d.length;
  }
  return out;
}

}  // namespace

std::string clean_text(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const Decoded d = decode(bytes, i);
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
  std::size_t n = 0;
  for (const Character& c : characters_of(clean)) n += c.columns;
  return n;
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

}  // namespace wedge::check
