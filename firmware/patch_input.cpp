#include "firmware/patch_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace weektimer {

std::string_view TStreamInput::Piece(std::uint64_t offset, std::size_t size) {
  while (!ended_ && text_.size() - std::min<std::uint64_t>(offset, text_.size()) < size) {
    const auto old = text_.size();
    text_.resize(old + readSize_);
    const auto got = readSome_(text_.data() + old, readSize_);
    text_.resize(old + got);
    ended_ = got == 0;
  }
  if (offset >= text_.size()) return {};
  return std::string_view(text_).substr(static_cast<std::size_t>(offset), size);
}

#ifdef _WIN32

struct TFileInput::TState {
  std::ifstream File;
  std::uint64_t Size = 0;
  std::filesystem::file_time_type Changed;
  std::filesystem::path Path;
  std::string Buffer;
};

TFileInput::TFileInput(const std::filesystem::path& path) : state_(std::make_unique<TState>()) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) throw TInputError("is a folder");
  state_->File.open(path, std::ios::binary);
  if (!state_->File) throw TInputError(std::strerror(errno));
  state_->Path = path;
  state_->Size = std::filesystem::file_size(path, error);
  if (error) throw TInputError(error.message());
  state_->Changed = std::filesystem::last_write_time(path, error);
}

TFileInput::~TFileInput() = default;

std::uint64_t TFileInput::Size() const { return state_->Size; }

std::string_view TFileInput::Piece(std::uint64_t offset, std::size_t size) {
  if (offset >= state_->Size) return {};
  size = static_cast<std::size_t>(std::min<std::uint64_t>(size, state_->Size - offset));
  state_->Buffer.resize(size);
  state_->File.seekg(static_cast<std::streamoff>(offset));
  state_->File.read(state_->Buffer.data(), static_cast<std::streamsize>(size));
  if (static_cast<std::size_t>(state_->File.gcount()) != size)
    throw TInputError("could not be read");
  return state_->Buffer;
}

std::unique_ptr<TPatchInput> TFileInput::Another() const { return nullptr; }

void TFileInput::CheckUnchanged() {
  std::error_code error;
  if (std::filesystem::file_size(state_->Path, error) != state_->Size ||
      std::filesystem::last_write_time(state_->Path, error) != state_->Changed || error)
    throw TInputError("changed while it was being read");
}

#else

struct TFileInput::TState {
  int Fd = -1;
  struct stat Status {};
  // Grown as pieces ask, never shrunk and never cleared: every byte handed
  // out was read first.
  std::unique_ptr<char[]> Buffer;
  std::size_t Capacity = 0;
};

TFileInput::TFileInput(const std::filesystem::path& path) : state_(std::make_unique<TState>()) {
  state_->Fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (state_->Fd < 0) throw TInputError(std::strerror(errno));
  if (::fstat(state_->Fd, &state_->Status) != 0) throw TInputError(std::strerror(errno));
  if (S_ISDIR(state_->Status.st_mode)) throw TInputError("is a folder");
  if (!S_ISREG(state_->Status.st_mode)) throw TInputError("is not a regular file");
}

TFileInput::~TFileInput() {
  if (state_->Fd >= 0) ::close(state_->Fd);
}

std::uint64_t TFileInput::Size() const {
  return static_cast<std::uint64_t>(state_->Status.st_size);
}

// Read into a buffer of its own rather than mapped: a file cut short while it
// is mapped ends the program with SIGBUS, and unmapping windows while other
// threads read stops them all.
std::string_view TFileInput::Piece(std::uint64_t offset, std::size_t size) {
  if (offset >= Size()) return {};
  size = static_cast<std::size_t>(std::min<std::uint64_t>(size, Size() - offset));
  if (size > state_->Capacity) {
    // Doubled at least, so that pieces a little larger than the last do not
    // each take a new block.
    state_->Capacity = std::max(size, 2 * state_->Capacity);
    state_->Buffer.reset(new char[state_->Capacity]);
  }
  for (std::size_t done = 0; done < size;) {
    const auto got = ::pread(state_->Fd, state_->Buffer.get() + done, size - done,
                             static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw TInputError(std::strerror(errno));
    if (got == 0) throw TInputError("changed while it was being read");
    done += static_cast<std::size_t>(got);
  }
  return {state_->Buffer.get(), size};
}

std::unique_ptr<TPatchInput> TFileInput::Another() const {
  std::unique_ptr<TFileInput> other(new TFileInput);
  other->state_ = std::make_unique<TState>();
  other->state_->Fd = ::fcntl(state_->Fd, F_DUPFD_CLOEXEC, 0);
  if (other->state_->Fd < 0) return nullptr;
  other->state_->Status = state_->Status;
  return other;
}

void TFileInput::CheckUnchanged() {
  struct stat now {};
  if (::fstat(state_->Fd, &now) != 0 || now.st_size != state_->Status.st_size ||
      now.st_mtim.tv_sec != state_->Status.st_mtim.tv_sec ||
      now.st_mtim.tv_nsec != state_->Status.st_mtim.tv_nsec)
    throw TInputError("changed while it was being read");
}

#endif

}  // namespace weektimer
