/* Writes a line and ends with the exit code it is given (ExitProcess's argument, which may be
   negative), for tests/windows/wine_run_test.sh. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int main(int argc, char** argv) {
  puts("running under Wine");
  fflush(stdout);
  ExitProcess(argc > 1 ? (UINT)atoi(argv[1]) : 0);
}
