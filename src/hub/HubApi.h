#pragma once
// The hub's HTTP API: login, revisions, listings and dataset file addresses.
// Every JSON answer is {"Code": 200, "Message": "", "Data": ...}; a status of
// 400 or more, another Code, or text that is not JSON (or nests too deeply)
// is a HubRequestError carrying the Message. Error texts name the request by
// its path, never the hub's address.
#include "hub/FileCache.h"
#include "hub/HubHttp.h"
#include "hub/Listing.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace hub {

class HubApi {
public:
    HubApi();

    // Posts the access token; returns the repository access token and the
    // login's cookies. The token is never logged.
    std::pair<QString, CookieJar> login(const QString &accessToken);

    // {"Revision": ..., "CreatedAt": ...}; an empty revision lets the hub choose.
    nlohmann::ordered_json get_valid_revision_detail(const QString &model_id, const QString &revision,
                                                     const CookieJar &cookies);
    QString get_valid_revision(const QString &model_id, const QString &revision, const CookieJar &cookies);

    // Every file and folder entry of a model at a revision.
    Listing get_model_files(const QString &model_id, const QString &revision, bool recursive,
                            const CookieJar &cookies, const Headers &headers = {});

    // One page of a dataset's tree: the entries of the answer's Data.Files.
    Listing list_repo_tree(const QString &dataset_name, const QString &namespace_, const QString &revision,
                           const QString &root_path, bool recursive, int page_number, int page_size,
                           const CookieJar &cookies = {});

    // A dataset file's address; InvalidParameter when one of the first three is empty.
    QString get_dataset_file_url(const QString &file_name, const QString &dataset_name, const QString &namespace_,
                                 const QString &revision);

    // The stored login cookies: none, as the program keeps no hub login.
    CookieJar get_cookies() const { return {}; }

private:
    kora::http::Response get(const QString &url, const CookieJar &cookies, const Headers &headers = {});
    nlohmann::ordered_json getJson(const QString &url, const CookieJar &cookies, const Headers &headers = {});
    Listing getListing(const QString &url, const CookieJar &cookies, const Headers &headers = {});

    QString endpoint_;
};

// A dataset page with the same entries as the page before it (a hub that
// ignores PageNumber) would keep a page walk going forever: HubRequestError.
void requireNewPage(const Listing &page, const std::optional<Listing> &previous, int pageNumber);

}  // namespace hub
