/* Runs a command once and prints what it cost, for bench/run:
 *
 *   weektimer_run_once COMMAND [ARGS...]
 *   -> "WALL_NS CPU_NS PEAK_RSS_KIB" on standard output
 *
 * Wall time runs from before the fork to after the wait, so the command's
 * fork, exec, dynamic loading and exit count. CPU time is the command's user
 * and system time. Its standard streams go to /dev/null. Forked from this
 * small process, the command's peak resident set is its own: a child of a
 * large one (python) would report the parent's. */
#define _DEFAULT_SOURCE  /* wait4 */
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long long Nanoseconds(const struct timespec* t) { return t->tv_sec * 1000000000LL + t->tv_nsec; }

int main(int argc, char** argv) {
  if (argc < 2) {
    fputs("usage: weektimer_run_once COMMAND [ARGS...]\n", stderr);
    return 2;
  }
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) return 1;
  clock_gettime(CLOCK_MONOTONIC, &end);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "weektimer_run_once: %s failed (status %d)\n", argv[1], status);
    return 1;
  }
  const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000000LL +
                        (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1000LL;
  printf("%lld %lld %ld\n", Nanoseconds(&end) - Nanoseconds(&start), cpu, usage.ru_maxrss);
  return 0;
}
