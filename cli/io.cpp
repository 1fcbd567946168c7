#include "cli/io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "cli/cli_error.h"
#include "files/file_reader.h"
#include "files/file_writer.h"

namespace weektimer {

// Converted as UTF-8 (on Windows the program's manifest makes the command
// line UTF-8): the library would take a plain string on Windows as one
// character per byte.
std::filesystem::path FileName(const std::string& utf8) {
  return std::u8string(utf8.begin(), utf8.end());
}

namespace {

[[noreturn]] void FailReading(const std::string& name, const std::string& reason) {
  throw TCliError(esFileError, InputName(name) + ": " + reason);
}

// Reads what `readSome` gives (bytes into a buffer, 0 at the end) into
// `content` until the input ends or passes one of `limits`. A file of a
// known size is read straight into a string of that size and one byte
// more, which finds its end: no piece copied, no string that doubled as it
// grew. What has no size is read 64 KiB at a time, and its lines are
// measured as they come, so that an endless line stops it at once; a file's
// size is already within the limit, and the caller refuses its long lines.
template <typename TReadSome>
void ReadOn(std::string& content, const std::string& name, const TInputLimits& limits,
            TReadSome readSome, std::optional<std::uint64_t> expectedSize) {
  constexpr std::size_t Unlimited = std::numeric_limits<std::size_t>::max();
  // Some files tell a size of 0 and still hold bytes (those under /proc).
  const bool sized = expectedSize.value_or(0) > 0;
  const std::size_t Piece =
      sized ? static_cast<std::size_t>(std::min<std::uint64_t>(*expectedSize, limits.MaxSize)) + 1
            : std::size_t{64} << 10;
  if (sized) content.reserve(Piece);
  std::size_t lineStart = 0;  // of the last line read
  for (;;) {
    const std::size_t old = content.size();
    // One byte past the size limit tells an input that passes it. A file
    // fills the room made for it first, so finding its end grows nothing.
    const std::size_t room = limits.MaxSize - std::min(old, limits.MaxSize);
    const std::size_t spare = content.capacity() - old;
    const std::size_t want = std::min(room + 1, sized && spare > 0 ? spare : Piece);
    // Grown by doubling, but never past the limit, so that an input refused
    // there takes no room beyond it: moved into a string made at the new
    // size, which reserve() would round up to twice the old one.
    const std::size_t ceiling = limits.MaxSize == Unlimited ? Unlimited : limits.MaxSize + 1;
    if (content.capacity() < old + want) {
      std::string grown;
      grown.reserve(std::max(old + want, std::min(2 * content.capacity(), ceiling)));
      grown.append(content);
      content.swap(grown);
    }
    // The bytes made room for are read over at once; only a piece's worth
    // is ever filled first.
    content.resize(old + want);
    const std::size_t got = readSome(content.data() + old, want);
    content.resize(old + got);
    if (got == 0) return;
    if (content.size() > limits.MaxSize) FailReading(name, limits.TooLarge);
    // Every line of the piece, not only its last: a long line inside it
    // stops the reading as well.
    if (!sized && limits.MaxLineLength != Unlimited) {
      for (std::size_t at = old; at < content.size(); ++at) {
        if (content[at] == '\n' || content[at] == '\r') lineStart = at + 1;
        if (at + 1 - lineStart > limits.MaxLineLength) return;
      }
    }
  }
}

// Reads from a descriptor, not a stream: a stream would take a folder or a
// closed descriptor for an empty input, and building one is a good part of
// a short command's start.
std::size_t ReadDescriptor(int descriptor, const std::string& name, char* buffer,
                           std::size_t size) {
  for (;;) {
#ifdef _WIN32
    const int got =
        ::_read(descriptor, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
#else
    const ssize_t got = ::read(descriptor, buffer, size);
#endif
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR)
      FailReading(name, std::string("could not be read: ") + std::strerror(errno));
  }
}

}  // namespace

std::string InputName(const std::string& name) { return name == "-" ? "standard input" : name; }
std::string OutputName(const std::string& name) { return name == "-" ? "standard output" : name; }

struct TInputStream::TState {
  std::string Name;
  int Descriptor = 0;   // standard input's for "-"
  bool Opened = false;  // a file's, closed at the end (it may be 0 too)
  std::optional<std::uint64_t> Size;

  ~TState() {
    if (!Opened) return;
#ifdef _WIN32
    ::_close(Descriptor);
#else
    ::close(Descriptor);
#endif
  }
};

TInputStream::TInputStream(const std::string& name) : state_(std::make_unique<TState>()) {
  state_->Name = name;
  if (name == "-") {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    return;
  }
#ifdef _WIN32
  // Windows refuses to open a folder with a reason of its own.
  std::error_code error;
  if (std::filesystem::is_directory(FileName(name), error)) FailReading(name, "is a folder");
  std::string reason;
  state_->Descriptor = OpenSharedToReadUtf8(name, reason);
  if (state_->Descriptor < 0) FailReading(name, reason);
#else
  state_->Descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (state_->Descriptor < 0) FailReading(name, std::strerror(errno));
#endif
  state_->Opened = true;
  // What has no size (a device, a pipe) is read on in pieces alike; a file
  // that grows meanwhile is read on to its end.
#ifdef _WIN32
  struct _stat64 status {};
  if (::_fstat64(state_->Descriptor, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG)
    state_->Size = static_cast<std::uint64_t>(status.st_size);
#else
  struct stat status {};
  if (::fstat(state_->Descriptor, &status) == 0) {
    // A folder opens like a file here; its read would fail.
    if (S_ISDIR(status.st_mode)) FailReading(name, "is a folder");
    if (S_ISREG(status.st_mode)) state_->Size = static_cast<std::uint64_t>(status.st_size);
  }
#endif
}

TInputStream::~TInputStream() = default;

std::optional<std::uint64_t> TInputStream::Size() const { return state_->Size; }

std::size_t TInputStream::ReadSome(char* buffer, std::size_t size) {
  return ReadDescriptor(state_->Descriptor, state_->Name, buffer, size);
}

std::string ReadInput(const std::string& name, const TInputLimits& limits) {
  TInputStream stream(name);
  const auto size = stream.Size();
  if (size && *size > limits.MaxSize) FailReading(name, limits.TooLarge);
  std::string content;
  ReadOn(
      content, name, limits,
      [&stream](char* buffer, std::size_t piece) { return stream.ReadSome(buffer, piece); }, size);
  return content;
}

void WriteOutput(const std::optional<std::string>& output, std::string_view bytes) {
  if (output && *output != "-") {
    if (auto error = WriteFileAtomically(FileName(*output), bytes))
      throw TCliError(esFileError, error->Message());
    return;
  }
#ifdef _WIN32
  // Through the stream, which hands a console its text as UTF-16.
  _setmode(_fileno(stdout), _O_BINARY);
  std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::cout.flush();
  if (!std::cout) throw TCliError(esFileError, "standard output: could not be written");
#else
  // Straight to the descriptor, as a file is written: the stream's buffer
  // and its look at the terminal were a tenth of a short command's faults.
  if (const auto reason = WriteToDescriptor(STDOUT_FILENO, bytes))
    throw TCliError(esFileError, "standard output: could not be written: " + *reason);
#endif
}

}  // namespace weektimer
