// converter: turns a MetaStock MASTER file into a stock list of format M.
#include <iostream>
#include <string>
#include <vector>

#include "converter/cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return zeb::converter::run_converter(args, std::cout, std::cerr);
}
