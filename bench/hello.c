/* The limit of a short command's start: a static C program that writes one
 * line and ends, so that what remains is the system's fork, exec and exit. */
#include <unistd.h>

int main(void) {
  static const char line[] = "hello\n";
  return write(1, line, sizeof line - 1) == (ssize_t)(sizeof line - 1) ? 0 : 1;
}
