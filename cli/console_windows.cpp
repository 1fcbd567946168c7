#include <windows.h>

#include <algorithm>
#include <iostream>
#include <streambuf>
#include <string>

#include "cli/console.h"
#include "files/windows_names.h"

namespace weektimer {

namespace {

// The length of the text's longest start that ends on a whole UTF-8
// sequence; a sequence cut at the end waits for the rest.
std::size_t WholeSequences(const std::string& text) {
  std::size_t at = text.size();
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (length > back) at = text.size() - back;
    break;
  }
  return at;
}

// Collects what a stream writes and hands each line to the console as
// UTF-16. The command's text is UTF-8; the one text that is not, the code
// text's heading, is Windows-1251.
class TConsoleBuffer : public std::streambuf {
 public:
  explicit TConsoleBuffer(HANDLE console) : console_(console) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    if (c == '\n') WritePending();
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    pending_.append(text, static_cast<std::size_t>(count));
    if (pending_.find('\n') != std::string::npos) WritePending();
    return count;
  }
  int sync() override { return WritePending() ? 0 : -1; }

 private:
  bool WritePending() {
    const std::size_t whole = WholeSequences(pending_);
    const std::string bytes = pending_.substr(0, whole);
    pending_.erase(0, whole);
    if (bytes.empty()) return true;
    auto text = WideTextOf(bytes, CP_UTF8, true);
    if (!text) text = WideTextOf(bytes, 1251, false);
    for (std::size_t at = 0; at < text->size();) {
      DWORD written = 0;
      const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text->size() - at, 8192));
      if (!WriteConsoleW(console_, text->data() + at, chunk, &written, nullptr) || written == 0)
        return false;
      at += written;
    }
    return true;
  }

  HANDLE console_;
  std::string pending_;
};

void UseConsoleFor(std::ostream& stream, DWORD handleName) {
  HANDLE handle = GetStdHandle(handleName);
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return;
  // Never destroyed: the streams are flushed at exit, after static objects go.
  stream.rdbuf(new TConsoleBuffer(handle));
}

}  // namespace

void UseConsoleText() {
  UseConsoleFor(std::cout, STD_OUTPUT_HANDLE);
  UseConsoleFor(std::cerr, STD_ERROR_HANDLE);
}

}  // namespace weektimer
