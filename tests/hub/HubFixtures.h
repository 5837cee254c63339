#pragma once
// Files and repositories of the fake hub, built field by field.
#include "fakeserver/FakeHub.h"

#include <string>
#include <utility>
#include <vector>

inline fakeserver::HubFile hubFile(std::string path, int64_t size, uint32_t seed,
                                   fakeserver::HubFile::Digest digest = fakeserver::HubFile::Digest::Correct)
{
    fakeserver::HubFile f;
    f.path = std::move(path);
    f.size = size;
    f.seed = seed;
    f.digest = digest;
    return f;
}

inline fakeserver::HubRepo hubRepo(std::string kind, std::string owner, std::string name, std::string revision,
                                   std::vector<fakeserver::HubFile> files)
{
    fakeserver::HubRepo r;
    r.kind = std::move(kind);
    r.owner = std::move(owner);
    r.name = std::move(name);
    r.revision = std::move(revision);
    r.files = std::move(files);
    return r;
}

// At the hub's default revision.
inline fakeserver::HubRepo hubRepo(std::string kind, std::string owner, std::string name,
                                   std::vector<fakeserver::HubFile> files)
{
    return hubRepo(std::move(kind), std::move(owner), std::move(name), fakeserver::HubRepo().revision,
                   std::move(files));
}
