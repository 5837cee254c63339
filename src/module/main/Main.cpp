// KoraMain: the main program.
#include "module/main/MainEntry.h"

#include <exception>
#include <iostream>

int main(int argc, char **argv)
{
    try {
        return kora::runKoraMain(argc, argv);
    } catch (const std::exception &e) {
        // Nothing caught it on the way: no box, no peers ended, code 1.
        std::cerr << e.what() << std::endl;
        return 1;
    }
}
