// Sweeper: run when the product is removed; keeps or removes the installed
// modules and the program's data. Its exit code tells the caller the outcome.
#include "module/app/Sweeper/SweeperEntry.h"

int main(int argc, char **argv)
{
    return sweeper::runSweeper(argc, argv);
}
