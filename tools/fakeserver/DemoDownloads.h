#pragma once
// Download plans of the demo catalogue and the hub repositories behind them:
// a model snapshot with an ignore pattern, one dataset file from a repository
// whose name holds ".", a shared library archive, a shared torch library
// archive with its marker, and the module's own password-protected archive
// holding its program (with the test module as program, also the script it
// follows: serve the pipe, report ready, run until told to exit).
#include "FakeHub.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>

namespace fakeserver {

// A 7z archive of the given files (path -> content; a path ending in "/" is a
// folder), made with 7zz; empty password: no encryption. Throws when 7zz fails.
std::string make7z(const std::map<std::string, std::string> &files, const std::string &password,
                   bool encryptHeaders = true);

struct DemoDownloads {
    std::string password;     // of every demo archive
    std::string programPath;  // file installed as each module's program (empty: a small script)

    // The plan answered by get/getdowninfo: {title, info}.
    nlohmann::ordered_json plan(const std::string &moduleName, const std::string &title,
                                const std::string &btninfotype) const;
    // Adds the repositories that the plans of these module names fetch;
    // returns the bytes that each module's plan fetches.
    std::map<std::string, int64_t> addRepos(FakeHub &hub, const std::vector<std::string> &moduleNames) const;
    // A catalogue size text for that many bytes ("0.0035GB").
    static std::string sizeText(int64_t bytes);
};

}  // namespace fakeserver
