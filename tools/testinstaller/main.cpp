// A stand-in installer for tests and local runs (never shipped): writes its
// arguments, its working folder and the names of the KORA_* variables it
// inherited as JSON ({"arguments": [...], "folder": ..., "kora_variables":
// [...]}) to the file named by TEST_INSTALLER_RECORD, when set, and exits 0.
// The record's variable is not one of ours: an installer gets none of those.
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

extern char **environ;

int main(int argc, char **argv)
{
    const char *record = std::getenv("TEST_INSTALLER_RECORD");
    if (!record || !*record)
        return 0;
    nlohmann::json seen;
    seen["arguments"] = nlohmann::json::array();
    for (int i = 1; i < argc; ++i)
        seen["arguments"].push_back(argv[i]);
    std::error_code error;
    seen["folder"] = std::filesystem::current_path(error).string();
    seen["kora_variables"] = nlohmann::json::array();
    for (char **entry = environ; entry && *entry; ++entry) {
        if (std::strncmp(*entry, "KORA_", 5) != 0)
            continue;
        const std::string entryText(*entry);
        seen["kora_variables"].push_back(entryText.substr(0, entryText.find('=')));
    }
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
