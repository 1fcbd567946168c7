// Checking and summing the hex digits of a record several at a time: the
// reader's inner loop, which sees every character of a large file.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/hex_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace weektimer {

// The hex digits (either case) at the start of a text, and the low byte of
// what they add up to as bytes (all a checksum needs): digit i counts 16
// times its value when i is even, once when it is odd, so for an even length
// the sum is that of the bytes the pairs spell.
struct THexDigitRun {
  std::size_t Length = 0;
  std::uint8_t Sum = 0;
  // The values of the first eight digits, the first in the lowest byte; 0
  // from the end of the run on. A record's count, offset and type.
  std::uint64_t Head = 0;
  bool operator==(const THexDigitRun&) const = default;
};

// A character at a time, on every machine.
inline THexDigitRun HexDigitRunPortable(std::string_view text) {
  std::size_t length = 0;
  unsigned sum = 0;
  std::uint64_t head = 0;
  for (; length < text.size(); ++length) {
    const int value = HexDigitValue(text[length]);
    if (value < 0) break;
    sum += static_cast<unsigned>(value) << (length % 2 == 0 ? 4 : 0);
    if (length < 8) head |= std::uint64_t(static_cast<unsigned>(value)) << (8 * length);
  }
  return {length, static_cast<std::uint8_t>(sum), head};
}

#if defined(__SSE2__)

namespace hex_digits {

// Sixteen bytes of 0xFF then sixteen of 0: loaded from `16 - n` on, a mask
// of the first n lanes.
alignas(16) inline constexpr std::uint8_t FirstLanes[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

}  // namespace hex_digits

// Sixteen characters at a time. The digit values are added up byte by byte
// in their lanes: a sum that wraps in a lane keeps its low byte, all a
// checksum needs.
inline THexDigitRun HexDigitRun(std::string_view text) {
  const char* const begin = text.data();
  std::size_t at = 0;
  __m128i sum = _mm_setzero_si128();
  __m128i head = _mm_setzero_si128();
  unsigned stop = 16;
  for (; at + 16 <= text.size(); at += 16) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + at));
    // '0'..'9' moved to -128..-119 and 'a'..'f' (either case) to -128..-123,
    // as signed bytes: one compare each finds them.
    const __m128i digit =
        _mm_cmplt_epi8(_mm_add_epi8(c, _mm_set1_epi8(0x80 - '0')), _mm_set1_epi8(-118));
    const __m128i letter = _mm_cmplt_epi8(
        _mm_add_epi8(_mm_or_si128(c, _mm_set1_epi8(0x20)), _mm_set1_epi8(0x80 - 'a')),
        _mm_set1_epi8(-122));
    // '0'..'9' keep their value in the low four bits; the letters have 1..6 there.
    __m128i values = _mm_add_epi8(_mm_and_si128(c, _mm_set1_epi8(0x0F)),
                                  _mm_and_si128(letter, _mm_set1_epi8(9)));
    const auto hex = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(digit, letter)));
    if (hex != 0xFFFFu) {
      stop = static_cast<unsigned>(std::countr_zero(~hex));
      values = _mm_and_si128(
          values,
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(hex_digits::FirstLanes + 16 - stop)));
      sum = _mm_add_epi8(sum, values);
      if (at == 0) head = values;
      break;
    }
    sum = _mm_add_epi8(sum, values);
    if (at == 0) head = values;
  }
  // Even places count 16 times: their lanes shifted up by four bits (what
  // leaves the byte is a multiple of 256), beside the odd lanes as they are;
  // then all sixteen bytes added.
  const __m128i weighted =
      _mm_or_si128(_mm_and_si128(_mm_slli_epi16(sum, 4), _mm_set1_epi16(0x00FF)),
                   _mm_and_si128(sum, _mm_set1_epi16(static_cast<short>(0xFF00))));
  const __m128i halves = _mm_sad_epu8(weighted, _mm_setzero_si128());
  const auto vectorSum = static_cast<std::uint8_t>(
      _mm_cvtsi128_si32(_mm_add_epi64(halves, _mm_unpackhi_epi64(halves, halves))));
  if (stop < 16) return {at + stop, vectorSum, static_cast<std::uint64_t>(_mm_cvtsi128_si64(head))};
  // The last few characters one at a time; `at` is even, so their places are too.
  const auto rest = HexDigitRunPortable(text.substr(at));
  return {at + rest.Length, static_cast<std::uint8_t>(vectorSum + rest.Sum),
          at == 0 ? rest.Head : static_cast<std::uint64_t>(_mm_cvtsi128_si64(head))};
}

#else

inline THexDigitRun HexDigitRun(std::string_view text) { return HexDigitRunPortable(text); }

#endif

}  // namespace weektimer
