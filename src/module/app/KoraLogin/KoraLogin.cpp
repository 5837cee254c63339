// KoraLogin: the login program.
#include "module/app/KoraLogin/LoginStartup.h"

#include <exception>
#include <iostream>

int main(int argc, char **argv)
{
    try {
        return kora::login::runKoraLogin(argc, argv);
    } catch (const std::exception &e) {
        std::cerr << e.what() << std::endl;
        // An exception that escapes the login run prints its text to the error stream and still
        // exits with code 0.
        return 0;
    }
}
