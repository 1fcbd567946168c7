/* The limit a patch of a large file is measured against: the least a
 * program must do to write a new file atomically from an old one. It copies
 * SOURCE to a temporary file beside TARGET through one 128 KiB buffer, flushes
 * it to disk and renames it over TARGET, as weektimer's writer does, and
 * nothing else: no parsing, no checks.
 *
 *   weektimer_stream_copy SOURCE TARGET
 */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static int Fail(const char* what) {
  perror(what);
  return 1;
}

int main(int argc, char** argv) {
  static char buffer[128 * 1024];
  char temporary[4096];
  if (argc != 3) {
    fputs("usage: weektimer_stream_copy SOURCE TARGET\n", stderr);
    return 2;
  }
  if (snprintf(temporary, sizeof temporary, "%s.copy-tmp", argv[2]) >= (int)sizeof temporary)
    return Fail("target name");
  const int in = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(argv[1]);
  const int out = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) return Fail(temporary);
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got < 0) return Fail(argv[1]);
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      const ssize_t written = write(out, buffer + done, (size_t)(got - done));
      if (written < 0) return Fail(temporary);
      done += written;
    }
  }
  if (fsync(out) != 0 || close(out) != 0) return Fail(temporary);
  if (rename(temporary, argv[2]) != 0) return Fail(argv[2]);
  return 0;
}
