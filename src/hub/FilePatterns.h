#pragma once
// Which listed files a snapshot fetches: allow and ignore patterns.
#include "hub/FileCache.h"

#include <QRegularExpression>
#include <QStringList>

#include <memory>
#include <optional>

namespace hub {

// Absent, or a list of texts (one text is a list of one).
using PatternParam = std::optional<QStringList>;

// Texts ending in "/" get a "*" appended; absent stays absent.
PatternParam _normalize_patterns(const PatternParam &patterns);
// The text compiles as a regular expression.
bool _is_valid_regex(const QString &pattern);
// The texts that compile, in order; absent stays absent.
PatternParam _get_valid_regex_pattern(const PatternParam &patterns);

// Shell-style match of a whole path, the Windows way: case-insensitive, "/"
// and "\\" equal, "*" crossing folders, "?", "[set]" and "[!set]".
bool wildcardMatch(const QString &path, const QString &pattern);

// The four pattern parameters of a snapshot.
struct FilePatternParams {
    PatternParam ignore_file_pattern;
    PatternParam allow_file_pattern;
    PatternParam allow_patterns;
    PatternParam ignore_patterns;
};

// The lists prepared once per listing pass.
class PreparedPatterns {
public:
    explicit PreparedPatterns(const FilePatternParams &params);

    // True when the entry is to be skipped. Throws HubError when the entry
    // lacks a text Path or Name where a test needs it.
    bool skips(const Entry &entry) const;
    // The same on the entry's Path and Name (nothing: not a text).
    bool skips(const std::optional<QString> &path, const std::optional<QString> &name) const;

private:
    QList<QRegularExpression> ignoreRegexes_;
    // The wildcard lists, each pattern cut into its tokens once.
    struct Compiled;
    std::shared_ptr<const Compiled> compiled_;
};

}  // namespace hub
