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

// The hex digits (either case) at the start of a text, and what they add up
// to as bytes: digit i counts 16 times its value when i is even, once when it
// is odd, so for an even length the sum is that of the bytes the pairs spell.
// Wraps modulo 2^32; a checksum needs only its low byte.
struct THexDigitRun {
  std::size_t Length = 0;
  std::uint32_t Sum = 0;
  bool operator==(const THexDigitRun&) const = default;
};

// A character at a time, on every machine.
inline THexDigitRun HexDigitRunPortable(std::string_view text) {
  THexDigitRun run;
  for (; run.Length < text.size(); ++run.Length) {
    const int value = HexDigitValue(text[run.Length]);
    if (value < 0) break;
    run.Sum += static_cast<std::uint32_t>(value) << (run.Length % 2 == 0 ? 4 : 0);
  }
  return run;
}

#if defined(__SSE2__)

namespace hex_digits {

// Sixteen characters: a bit for each that is a hex digit, and their values.
inline unsigned Classify(const char* at, __m128i& values) {
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  // Compared as signed bytes: characters of 0x80 and above are negative and
  // fall outside both ranges.
  const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(c, _mm_set1_epi8('0' - 1)),
                                      _mm_cmplt_epi8(c, _mm_set1_epi8('9' + 1)));
  const __m128i lower = _mm_or_si128(c, _mm_set1_epi8(0x20));
  const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)),
                                       _mm_cmplt_epi8(lower, _mm_set1_epi8('f' + 1)));
  // '0'..'9' keep their value in the low four bits; 'A'..'F' and 'a'..'f'
  // have 1..6 there.
  values =
      _mm_add_epi8(_mm_and_si128(c, _mm_set1_epi8(0x0F)), _mm_and_si128(letter, _mm_set1_epi8(9)));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(digit, letter)));
}

// The values of pairs of digits as 16-bit lanes (high digit first), summed
// into the two 64-bit lanes of `sum`.
inline void AddPairs(__m128i values, __m128i& sum) {
  const __m128i pairs = _mm_add_epi16(
      _mm_slli_epi16(_mm_and_si128(values, _mm_set1_epi16(0x00FF)), 4), _mm_srli_epi16(values, 8));
  sum = _mm_add_epi64(sum, _mm_sad_epu8(pairs, _mm_setzero_si128()));
}

// Lanes from `first` on set to zero.
inline __m128i Below(__m128i values, unsigned first) {
  const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  return _mm_and_si128(values, _mm_cmplt_epi8(lanes, _mm_set1_epi8(static_cast<char>(first))));
}

inline std::uint32_t Total(__m128i sum) {
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum)) +
         static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sum, sum)));
}

}  // namespace hex_digits

// Sixteen characters at a time, two blocks a step: a record of 16 data bytes
// (42 digits) takes two steps.
inline THexDigitRun HexDigitRun(std::string_view text) {
  using namespace hex_digits;
  const char* const begin = text.data();
  std::size_t at = 0;
  __m128i sum = _mm_setzero_si128();
  for (; at + 32 <= text.size(); at += 32) {
    __m128i first, second;
    const unsigned hex = Classify(begin + at, first) | Classify(begin + at + 16, second) << 16;
    if (hex != 0xFFFFFFFFu) {
      const auto stop = static_cast<unsigned>(std::countr_zero(~hex));
      if (stop < 16) {
        AddPairs(Below(first, stop), sum);
      } else {
        AddPairs(first, sum);
        AddPairs(Below(second, stop - 16), sum);
      }
      return {at + stop, Total(sum)};
    }
    AddPairs(first, sum);
    AddPairs(second, sum);
  }
  if (at + 16 <= text.size()) {
    __m128i values;
    const unsigned hex = Classify(begin + at, values);
    if (hex != 0xFFFFu) {
      const auto stop = static_cast<unsigned>(std::countr_zero(~hex));
      AddPairs(Below(values, stop), sum);
      return {at + stop, Total(sum)};
    }
    AddPairs(values, sum);
    at += 16;
  }
  // The last few characters one at a time; `at` is even, so their places are too.
  const auto rest = HexDigitRunPortable(text.substr(at));
  return {at + rest.Length, Total(sum) + rest.Sum};
}

#else

inline THexDigitRun HexDigitRun(std::string_view text) { return HexDigitRunPortable(text); }

#endif

}  // namespace weektimer
