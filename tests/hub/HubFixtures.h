/*
 * Thin wrappers that build fake hub files and repos in one call. hubFile forwards to
 * HubFile::seeded with a Correct digest unless told otherwise. The two hubRepo overloads build
 * through HubRepo::of and differ only in whether a revision is set on the result afterwards.
 */
#pragma once
// Files and repositories of the fake hub for the hub and downloads tests.
#include "fakeserver/FakeHub.h"

#include <string>
#include <utility>
#include <vector>

inline fakeserver::HubFile hubFile(std::string path, int64_t size, uint32_t seed,
                                   fakeserver::HubFile::Digest digest = fakeserver::HubFile::Digest::Correct)
{
    return fakeserver::HubFile::seeded(std::move(path), size, seed, digest);
}

inline fakeserver::HubRepo hubRepo(std::string kind, std::string owner, std::string name, std::string revision,
                                   std::vector<fakeserver::HubFile> files)
{
    fakeserver::HubRepo r =
        fakeserver::HubRepo::of(std::move(kind), std::move(owner), std::move(name), std::move(files));
    r.revision = std::move(revision);
    return r;
}

// At the hub's default revision.
inline fakeserver::HubRepo hubRepo(std::string kind, std::string owner, std::string name,
                                   std::vector<fakeserver::HubFile> files)
{
    return fakeserver::HubRepo::of(std::move(kind), std::move(owner), std::move(name), std::move(files));
}
