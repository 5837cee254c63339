// Counts one folder as the remover does and prints "<entries> <bytes>": the
// count test runs it as another user, for whom permissions hold.
#include "module/app/Sweeper/FolderSizeCalculator.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const sweeper::FolderDetails details =
        sweeper::FolderSizeCalculator::get_folder_details(QString::fromLocal8Bit(argv[1]));
    std::printf("%lld %lld\n", static_cast<long long>(details.entries), static_cast<long long>(details.bytes));
    return 0;
}
