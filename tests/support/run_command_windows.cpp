// Running a program for tests on Windows: arguments, standard input and the
// working folder. The limits and redirections of the POSIX runner have no
// counterpart here; a test that asks for one fails.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/support/run_command.h"

namespace weektimer::testing {

namespace {

std::wstring Wide(const std::string& utf8) {
  const auto path = std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
  return path.wstring();
}

// One word of a command line as the C runtime splits it again.
std::wstring Quoted(const std::wstring& word) {
  if (!word.empty() && word.find_first_of(L" \t\"") == std::wstring::npos) return word;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

// A file the child inherits as one of its standard handles.
HANDLE Inherited(const std::filesystem::path& path, bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

TCommandResult RunCommand(const std::filesystem::path& program, const TCommandRun& run) {
  TCommandResult result;
  if (run.FileSizeLimit || run.MemoryLimit || run.InputFile || run.NoInput || run.OutputFile) {
    ADD_FAILURE() << "the Windows runner gives arguments, input and a folder only";
    return result;
  }
  // The standard handles are files: no pipe to drain while the child runs.
  TScratchFolder streams;
  WriteFileBytes(streams / "in", run.Input);
  HANDLE in = Inherited(streams / "in", false);
  HANDLE out = Inherited(streams / "out", true);
  HANDLE err = Inherited(streams / "err", true);
  std::wstring command = Quoted(program.wstring());
  for (const auto& argument : run.Args) command += L" " + Quoted(Wide(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(
      program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
      run.WorkingFolder.empty() ? nullptr : run.WorkingFolder.c_str(), &startup, &process);
  for (HANDLE handle : {in, out, err}) CloseHandle(handle);
  if (!started) {
    ADD_FAILURE() << program << " could not be started: " << GetLastError();
    return result;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  result.ExitStatus = static_cast<int>(status);
  result.Out = ReadFileBytes(streams / "out");
  result.Err = ReadFileBytes(streams / "err");
  return result;
}

}  // namespace weektimer::testing
