/*
 * Decides which listed files a snapshot skips. Patterns are shell-style wildcards compared after
 * normcase, so case and the two slash kinds do not matter. Each pattern is cut into tokens once by
 * tokenize and matched by the back-tracking matchTokens. PreparedPatterns builds all lists once
 * per pass, including regular expressions from the valid texts of ignore_file_pattern. skips tests
 * the ignore lists before the allow lists, so an ignored file stays skipped even when an allow
 * pattern matches it.
 */
#include "hub/FilePatterns.h"

#include "hub/HubErrors.h"

#include <QRegularExpression>

namespace hub {
namespace {

// Lowercases and turns "/" into "\\", so "Dir/File.BIN" and "dir\\file.bin" both become
// "dir\\file.bin" and match each other.
QString normcase(const QString &text)
{
    QString out = text.toLower();
    out.replace(u'/', u'\\');
    return out;
}

// One element of a pattern: a literal character, "?", "*" or a set.
struct Token {
    enum Kind { Literal, AnyOne, Star, Set } kind = Literal;
    QChar ch;
    bool negated = false;
    QList<std::pair<QChar, QChar>> ranges;  // for Set

    bool matches(QChar c) const
    {
        switch (kind) {
        case Literal: return c == ch;
        case AnyOne: return true;
        case Star: return true;
        case Set: {
            bool in = false;
            for (const auto &[lo, hi] : ranges)
                in = in || (c >= lo && c <= hi);
            // A set matches when any of its ranges holds the character, flipped by "!": "[!a-c]"
            // rejects "b" and accepts "x".
            return in != negated;
        }
        }
        return false;
    }
};

QList<Token> tokenize(const QString &pattern)
{
    QList<Token> tokens;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        if (c == u'*') {
            // A run of "*" collapses into one Star token, which matches the same texts and keeps
            // back-tracking short.
            if (tokens.isEmpty() || tokens.last().kind != Token::Star)
                tokens.append(Token{Token::Star, {}, false, {}});
        } else if (c == u'?') {
            tokens.append(Token{Token::AnyOne, {}, false, {}});
        } else if (c == u'[') {
            qsizetype j = i + 1;
            // A leading "!" negates the set, and a "]" right after the opening (or after the "!")
            // is a member rather than the close, so "[]a]" holds "]" and "a".
            if (j < n && pattern[j] == u'!')
                ++j;
            if (j < n && pattern[j] == u']')
                ++j;
            while (j < n && pattern[j] != u']')
                ++j;
            if (j >= n) {  // no closing bracket: an ordinary "["
                tokens.append(Token{Token::Literal, c, false, {}});
                continue;
            }
            Token set{Token::Set, {}, false, {}};
            qsizetype k = i + 1;
            if (pattern[k] == u'!') {
                set.negated = true;
                ++k;
            }
            const QString body = pattern.mid(k, j - k);
            for (qsizetype m = 0; m < body.size(); ++m) {
                // Three characters with "-" in the middle form a range, and a reversed range such
                // as "z-a" is dropped whole. A "-" with no character after it is a plain member.
                if (m + 2 < body.size() && body[m + 1] == u'-') {
                    if (body[m] <= body[m + 2])
                        set.ranges.append({body[m], body[m + 2]});
                    m += 2;
                } else {
                    set.ranges.append({body[m], body[m]});
                }
            }
            tokens.append(set);
            i = j;
        } else {
            tokens.append(Token{Token::Literal, c, false, {}});
        }
    }
    return tokens;
}

using Tokens = QList<Token>;

bool matchTokens(const QString &text, const Tokens &tokens);

QList<Tokens> compile(const PatternParam &patterns)
{
    QList<Tokens> out;
    // An absent list compiles to an empty one, which skips treats as no filter.
    if (patterns)
        for (const QString &p : *patterns)
            out.append(tokenize(normcase(p)));
    return out;
}

bool anyWildcard(const QString &normPath, const QList<Tokens> &patterns)
{
    for (const Tokens &tokens : patterns)
        if (matchTokens(normPath, tokens))
            return true;
    return false;
}

}  // namespace

PatternParam _normalize_patterns(const PatternParam &patterns)
{
    if (!patterns)
        return std::nullopt;
    QStringList out;
    out.reserve(patterns->size());
    for (const QString &p : *patterns)
        out.append(p.endsWith(u'/') ? p + u'*' : p);
    return out;
}

bool _is_valid_regex(const QString &pattern)
{
    return QRegularExpression(pattern).isValid();
}

PatternParam _get_valid_regex_pattern(const PatternParam &patterns)
{
    if (!patterns)
        return std::nullopt;
    QStringList out;
    for (const QString &p : *patterns)
        if (_is_valid_regex(p))
            out.append(p);
    return out;
}

bool wildcardMatch(const QString &path, const QString &pattern)
{
    return matchTokens(normcase(path), tokenize(normcase(pattern)));
}

namespace {

bool matchTokens(const QString &text, const Tokens &tokens)
{
    // Greedy match with back-tracking to the last star.
    qsizetype t = 0, p = 0, starToken = -1, starText = 0;
    // On a mismatch the last Star absorbs one more character and matching resumes just after it.
    // For example, "ab.bin" against "*.bin" fails at positions 0 and 1, then lines up ".bin" from
    // position 2.
    while (t < text.size()) {
        if (p < tokens.size() && tokens[p].kind == Token::Star) {
            starToken = p++;
            starText = t;
        } else if (p < tokens.size() && tokens[p].matches(text[t])) {
            ++p;
            ++t;
        } else if (starToken >= 0) {
            p = starToken + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so an empty text matches only an empty pattern or one
    // made solely of stars.
    while (p < tokens.size() && tokens[p].kind == Token::Star)
        ++p;
    return p == tokens.size();
}

}  // namespace

struct PreparedPatterns::Compiled {
    QList<Tokens> ignorePatterns, ignoreFilePattern, allowPatterns, allowFilePattern;
};

PreparedPatterns::PreparedPatterns(const FilePatternParams &params)
{
    PatternParam ignorePatterns = _normalize_patterns(params.ignore_patterns);
    PatternParam ignoreFilePattern = _normalize_patterns(params.ignore_file_pattern);
    // The download worker passes an absent ignore pattern through as an
    // empty text; an empty ignore text therefore ignores nothing.
    for (PatternParam *list : {&ignorePatterns, &ignoreFilePattern})
        if (*list)
            (*list)->removeAll(QString());
    // Only ignore_file_pattern also yields regular expressions, and these are tested against the
    // entry's Name. Its valid texts therefore act both as wildcards on Path and as expressions on
    // Name.
    if (const PatternParam expressions = _get_valid_regex_pattern(ignoreFilePattern))
        for (const QString &expression : *expressions)
            ignoreRegexes_.append(QRegularExpression(expression));
    auto compiled = std::make_shared<Compiled>();
    compiled->ignorePatterns = compile(ignorePatterns);
    compiled->ignoreFilePattern = compile(ignoreFilePattern);
    compiled->allowPatterns = compile(_normalize_patterns(params.allow_patterns));
    compiled->allowFilePattern = compile(_normalize_patterns(params.allow_file_pattern));
    compiled_ = std::move(compiled);
}

bool PreparedPatterns::skips(const Entry &entry) const
{
    auto text = [&entry](const char *key) -> std::optional<QString> {
        // A missing or non-text Path or Name becomes nothing; the other overload throws only if a
        // set list actually needs that field.
        if (!entry.is_object() || !entry.contains(key) || !entry[key].is_string())
            return std::nullopt;
        return QString::fromStdString(entry[key].get<std::string>());
    };
    return skips(text("Path"), text("Name"));
}

bool PreparedPatterns::skips(const std::optional<QString> &path, const std::optional<QString> &name) const
{
    const Compiled &c = *compiled_;
    std::optional<QString> normPath;
    // Path is normalised at most once and is demanded only when some wildcard list is non-empty,
    // so entries without a text Path pass when only regexes are set or no lists are set.
    auto pathText = [&]() -> const QString & {
        if (!path)
            throw HubError(QStringLiteral("entry has no text 'Path'"));
        if (!normPath)
            normPath = normcase(*path);
        return *normPath;
    };
    if (!c.ignorePatterns.isEmpty() && anyWildcard(pathText(), c.ignorePatterns))
        return true;
    if (!c.ignoreFilePattern.isEmpty() && anyWildcard(pathText(), c.ignoreFilePattern))
        return true;
    if (!ignoreRegexes_.isEmpty()) {
        if (!name)
            throw HubError(QStringLiteral("entry has no text 'Name'"));
        // match searches anywhere in the Name, so the expression "\\.bin" skips "model.bin"
        // without any anchors.
        for (const QRegularExpression &expression : ignoreRegexes_)
            if (expression.match(*name).hasMatch())
                return true;
    }
    // An allow list that is set but matched by none of its patterns skips the file; with both
    // allow lists set, the path must match one pattern from each.
    if (!c.allowPatterns.isEmpty() && !anyWildcard(pathText(), c.allowPatterns))
        return true;
    if (!c.allowFilePattern.isEmpty() && !anyWildcard(pathText(), c.allowFilePattern))
        return true;
    return false;
}

}  // namespace hub
