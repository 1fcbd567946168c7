// One Intel HEX record as the reader found it.
//
// Where a data byte lands depends on the last extended address
// record before it: 02 gives a segment base (offset wraps within 64 KiB), 04
// a linear base (the upper 16 bits of a 32-bit address).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "intel_hex/records.h"
#include "settings/hex_text.h"

namespace weektimer {

// How the base in force turns a load offset into an address.
enum TAddressMode : std::uint8_t { amLinear, amSegment };

// Byte `index` of checked hex digits: digits 2 * index and 2 * index + 1.
constexpr std::uint8_t HexByteAt(std::string_view digits, std::size_t index) {
  return static_cast<std::uint8_t>(HexDigitValue(digits[2 * index]) * 16 +
                                   HexDigitValue(digits[2 * index + 1]));
}

// The data bytes of a record, read from its hex digits in the text when asked
// for: a file keeps no second copy of its data. The digits must have been
// checked (the reader does that).
class THexData {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::uint8_t;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::uint8_t;

    const_iterator() = default;
    explicit const_iterator(const char* digits) : digits_(digits) {}
    std::uint8_t operator*() const { return HexByteAt(std::string_view(digits_, 2), 0); }
    const_iterator& operator++() {
      digits_ += 2;
      return *this;
    }
    const_iterator operator++(int) {
      auto before = *this;
      ++*this;
      return before;
    }
    bool operator==(const const_iterator&) const = default;

   private:
    const char* digits_ = nullptr;
  };
  using value_type = std::uint8_t;
  using iterator = const_iterator;

  THexData() = default;
  explicit THexData(std::string_view digits) : digits_(digits) {}

  std::size_t size() const { return digits_.size() / 2; }
  bool empty() const { return digits_.empty(); }
  std::uint8_t operator[](std::size_t index) const { return HexByteAt(digits_, index); }
  const_iterator begin() const { return const_iterator(digits_.data()); }
  const_iterator end() const { return const_iterator(digits_.data() + 2 * size()); }

 private:
  std::string_view digits_;
};

struct THexRecord {
  THexRecordType Type = rtData;
  std::uint16_t Offset = 0;  // the load offset field
  THexData Data;
  // The base set by the last 02 or 04 record before this one (0 before any).
  std::uint32_t Base = 0;
  TAddressMode Mode = amLinear;

  // The absolute address of data byte `index`.
  std::uint64_t ByteAddress(std::size_t index) const {
    if (Mode == amSegment) return Base + ((Offset + index) & 0xFFFFu);
    return std::uint64_t{Base} + Offset + index;
  }
};

// An address as messages write it: "0x4208"; at least four digits.
std::string HexAddressText(std::uint64_t address);

}  // namespace weektimer
