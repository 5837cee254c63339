#pragma once
// Failures of the download engine. All derive from HubError, so the download
// worker can catch them in one place and report what() as the step's message.
#include "hub/HubLog.h"

#include <QString>

#include <stdexcept>
#include <string>

namespace hub {

class HubError : public std::runtime_error {
public:
    explicit HubError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// A parameter the engine cannot work with (repository type, id, hostile path).
class InvalidParameter : public HubError {
    using HubError::HubError;
};
// An invalid value, such as a local-only request the cache cannot answer.
class ValueError : public HubError {
    using HubError::HubError;
};
// The file is not in the repository's listing.
class NotExistError : public HubError {
    using HubError::HubError;
};
// The downloaded file does not have the listed digest.
class FileIntegrityError : public HubError {
    using HubError::HubError;
};
// A plain download whose length does not match what the server announced.
class FileDownloadError : public HubError {
    using HubError::HubError;
};
// The hub refused or failed an API request (status >= 400, Code != 200, bad answer).
class HubRequestError : public HubError {
public:
    HubRequestError(const QString &message, long status = 0) : HubError(message), status_(status) {}
    long status() const { return status_; }

private:
    long status_;
};
// A file-system operation failed.
class FileSystemError : public HubError {
    using HubError::HubError;
};
// One transfer attempt failed (connection, time-out, error status, short body).
class TransferError : public HubError {
    using HubError::HubError;
};
// The retry policy is used up; carries the URL and the last failure.
class RetryError : public HubError {
public:
    RetryError(const QString &url, const QString &lastFailure)
        : HubError(QStringLiteral("Max retries exceeded with url: %1 (Caused by %2)").arg(loggableUrl(url), lastFailure)),
          url_(url), lastFailure_(lastFailure)
    {
    }
    QString url() const { return url_; }
    QString lastFailure() const { return lastFailure_; }

private:
    QString url_;
    QString lastFailure_;
};
// The job's progress record is missing where it must be read.
class JobLookupError : public HubError {
    using HubError::HubError;
};
// Some files of a snapshot could not be fetched.
class SnapshotIncompleteError : public HubError {
    using HubError::HubError;
};

}  // namespace hub
