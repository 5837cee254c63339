// A stand-in installer for tests and local runs (never shipped): writes its
// arguments and working folder as JSON ({"arguments": [...], "folder": ...})
// to the file named by KORA_TEST_INSTALLER_RECORD, when set, and exits 0.
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

int main(int argc, char **argv)
{
    const char *record = std::getenv("KORA_TEST_INSTALLER_RECORD");
    if (!record || !*record)
        return 0;
    nlohmann::json seen;
    seen["arguments"] = nlohmann::json::array();
    for (int i = 1; i < argc; ++i)
        seen["arguments"].push_back(argv[i]);
    std::error_code error;
    seen["folder"] = std::filesystem::current_path(error).string();
    // Written whole under another name first, so a reader never sees half of it.
    const std::string partial = std::string(record) + ".part";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << seen.dump() << "\n";
        if (!out)
            return 1;
    }
    std::filesystem::rename(partial, record, error);
    return error ? 1 : 0;
}
