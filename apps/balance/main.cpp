// archery-balance: a balance report of single play, every stage against several skills.
#include <unistd.h>

#include <iostream>

#include "apps/balance/BalanceCommand.h"

int main(int argc, char** argv) {
  return balance::BalanceCommand(std::cout, std::cerr, ::isatty(STDOUT_FILENO) == 1).Run(argc, argv);
}
