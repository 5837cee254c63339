#pragma once
// The module remover's start: what its main() does, also for the tests'
// build of the program.

namespace sweeper {

int runSweeper(int argc, char **argv);

}  // namespace sweeper
