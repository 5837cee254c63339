// KoraMainTestVariant: KoraMain with the dialog answerer of the process
// tests. Never shipped; the tests run a copy of it named KoraMain.
#include "DialogAutoAnswer.h"

#include "module/main/MainEntry.h"

#include <exception>
#include <iostream>

int main(int argc, char **argv)
{
    try {
        return kora::runKoraMain(argc, argv, [] { DialogAutoAnswer::installFromEnvironment(); });
    } catch (const std::exception &e) {
        std::cerr << e.what() << std::endl;
        return 1;
    }
}
