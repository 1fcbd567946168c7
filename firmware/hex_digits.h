// Checking and summing the hex digits of a record several at a time: the
// reader's inner loop, which sees every character of a large file.
//
// Three ways give the same result: a character at a time (every machine, and
// the reference the others are tested against), SSE2 (every x86-64) and AVX2
// (where the processor has it, chosen at run time: HexDigitsAvx2Usable).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/hex_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// AVX2 through the target attribute, so that the build itself needs no more
// than SSE2 and only these functions hold AVX2 instructions.
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define WEEKTIMER_HEX_DIGITS_AVX2 1
#endif

namespace weektimer {

// The hex digits (either case) at the start of a text, and the low byte of
// what they add up to as bytes (all a checksum needs): digit i counts 16
// times its value when i is even, once when it is odd, so for an even length
// the sum is that of the bytes the pairs spell.
struct THexDigitRun {
  std::size_t Length = 0;
  std::uint8_t Sum = 0;
  // The first four bytes the pairs spell, the first in the lowest byte,
  // digits past the run taken as 0: a record's count, offset and type.
  std::uint32_t Head = 0;
  bool operator==(const THexDigitRun&) const = default;
};

// A character at a time, on every machine.
inline THexDigitRun HexDigitRunPortable(std::string_view text) {
  std::size_t length = 0;
  unsigned sum = 0;
  std::uint32_t head = 0;
  for (; length < text.size(); ++length) {
    const int value = HexDigitValue(text[length]);
    if (value < 0) break;
    sum += static_cast<unsigned>(value) << (length % 2 == 0 ? 4 : 0);
    // Digit i is the high half of byte i / 2 when i is even.
    if (length < 8) head |= static_cast<std::uint32_t>(value) << (4 * (length ^ 1));
  }
  return {length, static_cast<std::uint8_t>(sum), head};
}

#if defined(__SSE2__)

namespace hex_digits {

// A value the compiler cannot see into. The constants below go through it
// once before a loop, so that they stay in registers: seen as constants,
// each is made again from an immediate at every use, in the reader's loop a
// tenth of its instructions.
[[gnu::always_inline]] inline __m128i Opaque(__m128i value) {
  asm("" : "+x"(value));
  return value;
}

// What the SSE2 way works with, made once for many windows.
struct TConstants {
  __m128i DigitShift = Opaque(_mm_set1_epi8(0x80 - '0'));
  __m128i DigitLimit = Opaque(_mm_set1_epi8(-118));
  __m128i LowerCase = Opaque(_mm_set1_epi8(0x20));
  __m128i LetterShift = Opaque(_mm_set1_epi8(0x80 - 'a'));
  __m128i LetterLimit = Opaque(_mm_set1_epi8(-122));
  __m128i Nibble = Opaque(_mm_set1_epi8(0x0F));
  __m128i Nine = Opaque(_mm_set1_epi8(9));
  __m128i EvenBytes = Opaque(_mm_set1_epi16(0x00FF));
  __m128i OddBytes = Opaque(_mm_set1_epi16(static_cast<short>(0xFF00)));
};

// 64 bytes of 0xFF then 64 of 0: 16 or 32 bytes loaded from `64 - n + k` on
// mask the lanes of a block at k that lie before n.
alignas(64) inline constexpr std::uint8_t FirstLanes[128] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

inline __m128i LaneMask(unsigned stop, unsigned block) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(FirstLanes + 64 - stop + block));
}

// Sixteen characters: their digit values (anything in the lanes of other
// characters) and a bit for each that is a hex digit.
struct TBlock {
  __m128i Values;
  unsigned Hex;
};

inline TBlock ReadBlock(const char* at, const TConstants& k) {
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  // '0'..'9' moved to -128..-119 and 'a'..'f' (either case) to -128..-123,
  // as signed bytes: one compare each finds them.
  const __m128i digit = _mm_cmplt_epi8(_mm_add_epi8(c, k.DigitShift), k.DigitLimit);
  const __m128i letter =
      _mm_cmplt_epi8(_mm_add_epi8(_mm_or_si128(c, k.LowerCase), k.LetterShift), k.LetterLimit);
  // '0'..'9' keep their value in the low four bits; the letters have 1..6 there.
  return {_mm_add_epi8(_mm_and_si128(c, k.Nibble), _mm_and_si128(letter, k.Nine)),
          static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(digit, letter)))};
}

// The low byte of the sum of the bytes that digit values added up lane by
// lane spell, the first lane at an even place: even lanes count 16 times
// (shifted up by four bits; what leaves the byte is a multiple of 256), then
// all sixteen bytes added. A sum that wraps in a lane keeps its low byte,
// all a checksum needs.
inline std::uint8_t PairSum(__m128i sum, const TConstants& k) {
  const __m128i weighted = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(sum, 4), k.EvenBytes),
                                        _mm_and_si128(sum, k.OddBytes));
  const __m128i halves = _mm_sad_epu8(weighted, _mm_setzero_si128());
  return static_cast<std::uint8_t>(
      _mm_cvtsi128_si32(_mm_add_epi64(halves, _mm_unpackhi_epi64(halves, halves))));
}

// The first four bytes that the digit values of a block spell, a pair in
// each 16-bit lane made a byte and the bytes packed.
inline std::uint32_t HeadBytes(__m128i values, const TConstants& k) {
  const __m128i pairs = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(values, 4), k.EvenBytes),
                                     _mm_srli_epi16(values, 8));
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(pairs, pairs)));
}

// A run of `run` continued from `at` on (an even place) to the end of its
// digits: sixteen characters at a time, then one at a time.
inline THexDigitRun FinishRun(std::string_view text, std::size_t at, THexDigitRun run,
                              const TConstants& k) {
  __m128i sum = _mm_setzero_si128();
  for (; at + 16 <= text.size(); at += 16) {
    auto block = ReadBlock(text.data() + at, k);
    const auto stop = static_cast<unsigned>(std::countr_zero(~block.Hex));
    block.Values = _mm_and_si128(block.Values, LaneMask(stop, 0));
    sum = _mm_add_epi8(sum, block.Values);
    if (at == 0) run.Head = HeadBytes(block.Values, k);
    if (stop < 16)
      return {at + stop, static_cast<std::uint8_t>(run.Sum + PairSum(sum, k)), run.Head};
  }
  const auto rest = HexDigitRunPortable(text.substr(at));
  return {at + rest.Length, static_cast<std::uint8_t>(run.Sum + PairSum(sum, k) + rest.Sum),
          at == 0 ? rest.Head : run.Head};
}

}  // namespace hex_digits

// The run within the 48 characters from `at` on, all of which must be
// there: as many as the digits of a record of sixteen data bytes, so that
// such a line takes one step. A Length of 48 means the run may go on.
inline THexDigitRun HexDigitWindowSse2(const char* at, const hex_digits::TConstants& k) {
  using namespace hex_digits;
  auto a = ReadBlock(at, k), b = ReadBlock(at + 16, k), c = ReadBlock(at + 32, k);
  const std::uint64_t hex = a.Hex | b.Hex << 16 | std::uint64_t{c.Hex} << 32;
  const auto stop = static_cast<unsigned>(std::countr_zero(~hex));
  a.Values = _mm_and_si128(a.Values, LaneMask(stop, 0));
  b.Values = _mm_and_si128(b.Values, LaneMask(stop, 16));
  c.Values = _mm_and_si128(c.Values, LaneMask(stop, 32));
  return {stop, PairSum(_mm_add_epi8(a.Values, _mm_add_epi8(b.Values, c.Values)), k),
          HeadBytes(a.Values, k)};
}

// A window at a time (an even number of characters, so the places of each
// window start even too), then the rest.
inline THexDigitRun HexDigitRunSse2(std::string_view text) {
  const hex_digits::TConstants k;
  THexDigitRun run;
  std::size_t at = 0;
  for (; at + 48 <= text.size(); at += 48) {
    const auto window = HexDigitWindowSse2(text.data() + at, k);
    run.Sum = static_cast<std::uint8_t>(run.Sum + window.Sum);
    if (at == 0) run.Head = window.Head;
    if (window.Length < 48) return {at + window.Length, run.Sum, run.Head};
  }
  return hex_digits::FinishRun(text, at, run, k);
}

#if defined(WEEKTIMER_HEX_DIGITS_AVX2)

namespace hex_digits {

__attribute__((target("avx2"), always_inline)) inline __m256i Opaque(__m256i value) {
  asm("" : "+x"(value));
  return value;
}

// What each half of a character says: by its low four bits, 0x10 where it
// may be a digit ('0'..'9' end in 0..9) and 0x20 where it may be a letter
// ('A'..'F' and 'a'..'f' end in 1..6); by its high four bits, 0x10 for the
// digits' 3 and 0x20 for the letters' 4 and 6, those with the 9 that a
// letter's low bits lack of its value. A character is a hex digit when both
// halves say the same.
alignas(32) inline constexpr std::uint8_t ByLowBits[32] = {
    0x10, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x10, 0x10, 0x10, 0, 0, 0, 0, 0, 0,
    0x10, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x10, 0x10, 0x10, 0, 0, 0, 0, 0, 0};
alignas(32) inline constexpr std::uint8_t ByHighBits[32] = {
    0, 0, 0, 0x10, 0x29, 0, 0x29, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0x10, 0x29, 0, 0x29, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// What the AVX2 way works with, made once for many windows.
struct TWideConstants {
  __attribute__((target("avx2"))) TWideConstants()
      : Nibble(Opaque(_mm256_set1_epi8(0x0F))),
        ByLow(Opaque(_mm256_load_si256(reinterpret_cast<const __m256i*>(ByLowBits)))),
        ByHigh(Opaque(_mm256_load_si256(reinterpret_cast<const __m256i*>(ByHighBits)))),
        PairWeights(Opaque(_mm_set1_epi16(0x0110))) {}
  __m256i Nibble;
  __m256i ByLow;
  __m256i ByHigh;
  __m128i PairWeights;  // 16 for an even place, 1 for an odd one
  TConstants Narrow;
};

// 32 characters: their digit values (anything in the lanes of other
// characters) and a bit for each that is not a hex digit.
struct TWideBlock {
  __m256i Values;
  std::uint32_t Other;
};

// As ReadBlock, where a byte shuffle looks both halves of each character up.
__attribute__((target("avx2"))) inline TWideBlock ReadWideBlock(const char* at,
                                                                const TWideConstants& k) {
  const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i low = _mm256_and_si256(c, k.Nibble);
  const __m256i byHigh =
      _mm256_shuffle_epi8(k.ByHigh, _mm256_and_si256(_mm256_srli_epi16(c, 4), k.Nibble));
  const __m256i byLow = _mm256_shuffle_epi8(k.ByLow, low);
  const __m256i other = _mm256_cmpeq_epi8(_mm256_and_si256(byLow, byHigh), _mm256_setzero_si256());
  return {_mm256_add_epi8(low, _mm256_and_si256(byHigh, k.Nibble)),
          static_cast<std::uint32_t>(_mm256_movemask_epi8(other))};
}

// As PairSum, where a multiply and add of byte pairs weighs them.
__attribute__((target("avx2"))) inline std::uint8_t WidePairSum(__m128i sum,
                                                                const TWideConstants& k) {
  const __m128i bytes = _mm_and_si128(_mm_maddubs_epi16(sum, k.PairWeights), k.Narrow.EvenBytes);
  const __m128i halves = _mm_sad_epu8(bytes, _mm_setzero_si128());
  return static_cast<std::uint8_t>(
      _mm_cvtsi128_si32(_mm_add_epi64(halves, _mm_unpackhi_epi64(halves, halves))));
}

}  // namespace hex_digits

// Whether this processor (and its system) runs AVX2.
inline bool HexDigitsAvx2Usable() { return __builtin_cpu_supports("avx2"); }

// As HexDigitWindowSse2, over 64 characters in two registers: a line of a
// record of up to 26 data bytes takes one step.
__attribute__((target("avx2"))) inline THexDigitRun HexDigitWindowAvx2(
    const char* at, const hex_digits::TWideConstants& k) {
  using namespace hex_digits;
  const auto a = ReadWideBlock(at, k), b = ReadWideBlock(at + 32, k);
  const auto stop = static_cast<unsigned>(std::countr_zero(a.Other | std::uint64_t{b.Other} << 32));
  const std::uint8_t* const lanes = FirstLanes + 64 - stop;
  const __m256i first =
      _mm256_and_si256(a.Values, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes)));
  const __m256i sum = _mm256_add_epi8(
      first,
      _mm256_and_si256(b.Values, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes + 32))));
  // The 32 lanes folded onto 16: 16 is even, so each keeps its place's parity.
  const __m128i pairs = _mm_maddubs_epi16(_mm256_castsi256_si128(first), k.PairWeights);
  return {
      stop,
      WidePairSum(_mm_add_epi8(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1)), k),
      static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(pairs, pairs)))};
}

#endif

// The build's own way, for a few digits here and there; the reader chooses
// for itself.
inline THexDigitRun HexDigitRun(std::string_view text) { return HexDigitRunSse2(text); }

#else

inline THexDigitRun HexDigitRun(std::string_view text) { return HexDigitRunPortable(text); }

#endif

}  // namespace weektimer
