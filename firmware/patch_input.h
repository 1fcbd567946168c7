// The firmware file a patch or a decode reads, a window at a time: a patch's
// first pass checks and locates, its second copies, and neither holds the
// whole file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace weektimer {

// The input could not be read, or changed between the passes.
class TInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The size of an input read once whose end has not been reached yet.
constexpr std::uint64_t UnknownSize = ~std::uint64_t{0};

class TPatchInput {
 public:
  virtual ~TPatchInput() = default;
  // UnknownSize for a stream not yet read to its end; a patch needs an input
  // whose size is known.
  virtual std::uint64_t Size() const = 0;
  // Up to `size` bytes from `offset` on, fewer only at the end of the input.
  // The view lives until the next call. Throws TInputError.
  virtual std::string_view Piece(std::uint64_t offset, std::size_t size) = 0;
  // Throws TInputError when the input is no longer what the first pass read.
  virtual void CheckUnchanged() {}
  // A second reader of the same input with a window of its own, for reading
  // another part at the same time; nothing where there can be none.
  virtual std::unique_ptr<TPatchInput> Another() const { return nullptr; }
};

// Text already in memory, which must outlive the input.
class TMemoryInput final : public TPatchInput {
 public:
  explicit TMemoryInput(std::string_view text) : text_(text) {}
  std::uint64_t Size() const override { return text_.size(); }
  std::string_view Piece(std::uint64_t offset, std::size_t size) override {
    return text_.substr(static_cast<std::size_t>(offset), size);
  }
  std::unique_ptr<TPatchInput> Another() const override {
    return std::make_unique<TMemoryInput>(text_);
  }

 private:
  std::string_view text_;
};

// Text of its own: what was read of an input that cannot be read twice, such
// as standard input or a pipe.
class TTextInput final : public TPatchInput {
 public:
  explicit TTextInput(std::string text) : text_(std::move(text)) {}
  std::uint64_t Size() const override { return text_.size(); }
  std::string_view Piece(std::uint64_t offset, std::size_t size) override {
    return std::string_view(text_).substr(static_cast<std::size_t>(offset), size);
  }
  // The other reader sees this one's text, so it must not outlive this.
  std::unique_ptr<TPatchInput> Another() const override {
    return std::make_unique<TMemoryInput>(text_);
  }

 private:
  std::string text_;
};

// What can be read only once (standard input, a pipe, a device): read as far
// as a reader has asked, and kept for a second look, so that a refused input
// is refused after the piece that shows it rather than after all of it. Its
// size is UnknownSize until its end has been read.
class TStreamInput final : public TPatchInput {
 public:
  // Puts up to `size` bytes into `buffer` and says how many: 0 at the end.
  using TReadSome = std::function<std::size_t(char* buffer, std::size_t size)>;
  explicit TStreamInput(TReadSome readSome, std::size_t readSize = std::size_t{64} << 10)
      : readSome_(std::move(readSome)), readSize_(readSize) {}
  std::uint64_t Size() const override { return ended_ ? text_.size() : UnknownSize; }
  std::string_view Piece(std::uint64_t offset, std::size_t size) override;

 private:
  TReadSome readSome_;
  std::size_t readSize_;
  std::string text_;
  bool ended_ = false;
};

// A file, read a window at a time into a buffer; its size and time of
// change are taken when it is opened.
class TFileInput final : public TPatchInput {
 public:
  // Throws TInputError with the reason ("is a folder", the system's words).
  explicit TFileInput(const std::filesystem::path& path);
  ~TFileInput() override;
  TFileInput(const TFileInput&) = delete;
  TFileInput& operator=(const TFileInput&) = delete;

  std::uint64_t Size() const override;
  std::string_view Piece(std::uint64_t offset, std::size_t size) override;
  void CheckUnchanged() override;
  std::unique_ptr<TPatchInput> Another() const override;

 private:
  struct TState;
  TFileInput() = default;
  std::unique_ptr<TState> state_;
};

}  // namespace weektimer
