// TELLARA: hands the command line to the program (app/entry.cpp).
#include "app/entry.h"

int main(int argc, char** argv) {
  return tellara::Main(argc, argv);
}
