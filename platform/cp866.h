// CP866, the code page of every program text: the code-to-Unicode table, UTF-8
// decoding, and the compile-time literal "..."_cp that turns a UTF-8 source
// literal into CP866 bytes. A character CP866 lacks makes the literal a
// compile error, so the texts stand in the source exactly as users read them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace grani::cp866 {

// Code c shows the character kToUnicode[c]. Code 0 has no glyph; 1..31 and 127
// are the PC's picture characters.
inline constexpr std::array<char32_t, 256> kToUnicode = [] {
  std::array<char32_t, 256> t{};
  constexpr char32_t low[32] = {
      0,       U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
      U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};
  constexpr char32_t high[128] = {
      // 0x80..0xAF: А..Я, а..п
      U'А', U'Б', U'В', U'Г', U'Д', U'Е', U'Ж', U'З', U'И', U'Й', U'К', U'Л', U'М', U'Н', U'О', U'П',
      U'Р', U'С', U'Т', U'У', U'Ф', U'Х', U'Ц', U'Ч', U'Ш', U'Щ', U'Ъ', U'Ы', U'Ь', U'Э', U'Ю', U'Я',
      U'а', U'б', U'в', U'г', U'д', U'е', U'ж', U'з', U'и', U'й', U'к', U'л', U'м', U'н', U'о', U'п',
      // 0xB0..0xDF: shades and box drawing
      U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
      U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
      U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
      // 0xE0..0xEF: р..я
      U'р', U'с', U'т', U'у', U'ф', U'х', U'ц', U'ч', U'ш', U'щ', U'ъ', U'ы', U'ь', U'э', U'ю', U'я',
      // 0xF0..0xFF
      U'Ё', U'ё', U'Є', U'є', U'Ї', U'ї', U'Ў', U'ў', U'°', U'∙', U'·', U'√', U'№', U'¤', U'■', U'\u00A0'};
  for (int c = 0; c < 32; ++c) t[c] = low[c];
  for (int c = 32; c < 127; ++c) t[c] = char32_t(c);
  t[127] = U'⌂';
  for (int c = 0; c < 128; ++c) t[128 + c] = high[c];
  return t;
}();

// The CP866 code of a Unicode character, if CP866 has it. U+0000 maps to 0.
constexpr std::optional<uint8_t> FromUnicode(char32_t u) {
  if (u < 128 && u != 127 && (u >= 32 || u == 0)) return uint8_t(u);
  for (int c = 1; c < 256; ++c)
    if (kToUnicode[c] == u) return uint8_t(c);
  return std::nullopt;
}

// Decodes one UTF-8 character at text[pos], advancing pos; malformed bytes
// decode as U+FFFD one byte at a time.
constexpr char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned b0 = byte(pos);
  int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : -1;
  if (extra < 0 || pos + extra >= text.size() + (extra == 0 ? 1 : 0)) {
    ++pos;
    return extra == 0 ? b0 : U'\uFFFD';
  }
  char32_t u = extra == 0 ? b0 : b0 & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    const unsigned b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return U'\uFFFD';
    }
    u = (u << 6) | (b & 0x3F);
  }
  pos += extra + 1;
  return u;
}

// UTF-8 text to CP866 bytes at run time; characters CP866 lacks are dropped.
inline std::string FromUtf8(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();)
    if (auto c = FromUnicode(DecodeUtf8(text, pos))) out += char(*c);
  return out;
}

// CP866 bytes to UTF-8 (for file names and messages on the host).
std::string ToUtf8(std::string_view cp866Text);

// A fixed string usable as a template argument: the source literal.
template <std::size_t N>
struct SourceText {
  char bytes[N]{};
  consteval SourceText(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
  consteval std::string_view view() const { return {bytes, N - 1}; }
};

// constexpr rather than consteval: clang 14 refuses a consteval call inside
// the lambda below. Its one use initialises a constexpr variable, so a
// character CP866 lacks still fails to compile.
constexpr std::size_t EncodedLength(std::string_view utf8) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < utf8.size(); ++n)
    if (!FromUnicode(DecodeUtf8(utf8, pos))) throw "character not in CP866";
  return n;
}

// A CP866 text made at compile time; converts to std::string_view.
template <std::size_t N>
struct Text {
  char bytes[N + 1]{};
  constexpr std::string_view view() const { return {bytes, N}; }
  constexpr operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  static constexpr std::size_t size() { return N; }
};

}  // namespace grani::cp866

namespace grani {

// The CP866 text of a source literal, made at compile time and kept in static
// storage, so a string_view of it never dangles.
template <cp866::SourceText S>
inline constexpr auto kCp866Text = [] {
  constexpr std::size_t n = cp866::EncodedLength(S.view());
  cp866::Text<n> out{};
  std::size_t pos = 0;
  for (std::size_t i = 0; i < n; ++i) out.bytes[i] = char(*cp866::FromUnicode(cp866::DecodeUtf8(S.view(), pos)));
  return out;
}();

// "послание : "_cp is the CP866 text of the literal, fixed at compile time.
template <cp866::SourceText S>
consteval const auto& operator""_cp() {
  return kCp866Text<S>;
}

}  // namespace grani
