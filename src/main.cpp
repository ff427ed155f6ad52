// TELLARA: hands the command line to the program (app/entry.cpp).
#include <malloc.h>

#include "app/entry.h"

int main(int argc, char** argv) {
  // One heap for every thread: the tone thread allocates little, and a heap
  // of its own would add about 120 kB of resident memory from the first
  // sound on (measured at start, bench/first_screen_bench.cpp).
  mallopt(M_ARENA_MAX, 1);
  return tellara::Main(argc, argv);
}
