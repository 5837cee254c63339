/*
 * Turns a listing answer into compact records in one streaming pass. ListingBuilder receives the
 * JSON parser's events, tracks its depth and the key it is under, and writes only Code, Message
 * and the entries of Data.Files into a ListingAnswer. Each entry keeps its Path as a slice of one
 * shared text, its Revision as an index into the distinct revision texts, and a well-formed digest
 * as 32 raw bytes; anything unusual goes into a rare part that is made only when needed. Listing
 * rebuilds an entry's JSON map on demand, and its iterator does so for each entry in turn.
 */
#include "hub/Listing.h"

#include "kit/core/JsonParse.h"

#include <limits>
#include <unordered_map>

namespace hub {
namespace {

using Json = nlohmann::ordered_json;

// Accepts both letter cases, so a digest in upper-case hex is also stored as raw bytes and reads
// back in lower case.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Example: "a/b/c.txt" gives "c.txt", "c.txt" gives itself and "a/" gives an empty view.
std::string_view leafOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

ListingEntry::Rare &ListingEntry::rare()
{
    // Allocated on first use, so an ordinary entry costs only a null pointer for these fields.
    if (!rare_)
        rare_ = std::make_unique<Rare>();
    return *rare_;
}

std::string_view Listing::path(qsizetype i) const
{
    const ListingEntry &e = at(i);
    // A Path that is absent or not a text has length 0 and gives an empty view.
    return std::string_view(text_).substr(e.pathOffset_, e.pathLength_);
}

std::string_view Listing::name(qsizetype i) const
{
    const ListingEntry &e = at(i);
    // The path's leaf is used when the Name was folded into the Path or when there is no rare
    // part; otherwise the name held in the rare part is returned.
    return e.nameIsLeaf_ || !e.rare_ ? leafOf(path(i)) : std::string_view(e.rare_->name);
}

Entry Listing::entry(qsizetype i) const
{
    const ListingEntry &e = at(i);
    // An element of Files that was not an object keeps none of its content and comes back as an
    // empty array.
    if (!e.isObject_)
        return Json::array();  // not a map: every road refuses it
    Entry out = Json::object();
    // Absent fields are left out, fields of another kind become null, and text fields take the
    // value passed in.
    auto put = [&out](const char *key, ListingEntry::Field field, Json text) {
        if (field == ListingEntry::Field::Text)
            out[key] = std::move(text);
        else if (field == ListingEntry::Field::Other)
            out[key] = nullptr;
    };
    // Only the text "tree" sets the folder flag, so any other Type, text or not, reads back as
    // "blob".
    if (e.type_ != ListingEntry::Field::Absent)
        out["Type"] = e.folder_ ? "tree" : "blob";
    // Fields are written in the fixed order Type, Path, Name, Size, Revision, Sha256, whatever
    // order the hub used.
    put("Path", e.pathField_, std::string(path(i)));
    if (e.nameField_ == ListingEntry::Field::Text)
        out["Name"] = std::string(name(i));
    else
        put("Name", e.nameField_, nullptr);
    // A bad Size comes back as the value the hub sent, or as null when that value was nested.
    if (e.sizeKind_ == ListingEntry::SizeKind::Valid)
        out["Size"] = e.size_;
    else if (e.sizeKind_ == ListingEntry::SizeKind::Bad)
        out["Size"] = e.rare_->badSize;
    put("Revision", e.revisionField_, e.revisionField_ == ListingEntry::Field::Text ? Json(revisions_[e.revision_]) : Json());
    if (e.digest_ == ListingEntry::Digest::Hex) {
        static const char hex[] = "0123456789abcdef";
        std::string text(64, '0');
        // Each raw byte becomes two lower-case hex digits, high nibble first: 0xAB gives "ab".
        for (size_t k = 0; k < 32; ++k) {
            text[2 * k] = hex[digests_[e.digestIndex_][k] >> 4];
            text[2 * k + 1] = hex[digests_[e.digestIndex_][k] & 15];
        }
        out["Sha256"] = std::move(text);
    } else if (e.digest_ == ListingEntry::Digest::Other) {
        out["Sha256"] = e.rare_->digest;
    }
    return out;
}

QString Listing::describe(qsizetype i) const
{
    const ListingEntry &e = at(i);
    if (e.isObject_ && e.pathField_ == ListingEntry::Field::Text) {
        const std::string_view p = path(i);
        return QString::fromUtf8(p.data(), qsizetype(p.size()));
    }
    // Positions are counted from 1, so the third entry without a text Path reads "listing entry
    // 3".
    return QStringLiteral("listing entry %1").arg(i + 1);
}

bool Listing::sameEntries(const Listing &other) const
{
    if (size() != other.size())
        return false;
    // Entries are compared as rebuilt maps, so they count as equal when they differ only in key
    // order, in fields the engine does not read, or in the case of a hex digest.
    for (qsizetype i = 0; i < size(); ++i)
        if (entry(i) != other.entry(i))
            return false;
    return true;
}

// Builds the listing from the parser's events. Depth 1 is the answer object,
// 2 its Data, 3 the Files list, 4 one entry; values nested deeper inside an
// entry only mark their field as not a text.
class ListingBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // The builder writes straight into the answer it is given; parseListingAnswer discards that
    // answer when parsing fails.
    explicit ListingBuilder(ListingAnswer &answer) : answer_(answer) {}

    bool null() { return scalar(Json()); }
    bool boolean(bool v) { return scalar(Json(v)); }
    bool number_integer(number_integer_t v) { return scalar(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return scalar(Json(v)); }
    bool number_float(number_float_t v, const string_t &) { return scalar(Json(v)); }
    bool string(string_t &v) { return text(v); }
    bool binary(binary_t &) { return scalar(Json()); }

    bool start_object(std::size_t)
    {
        opened(true);
        return true;
    }
    bool end_object() { return closed(); }
    bool start_array(std::size_t)
    {
        opened(false);
        return true;
    }
    bool end_array() { return closed(); }

    bool key(string_t &k)
    {
        // A key is only classified at the depth where it matters; keys inside values nested within
        // a field leave field_ unchanged, so the field's value still belongs to the outer key.
        if (depth_ == 1)
            key1_ = k == "Code" ? Key::Code : k == "Message" ? Key::Message : k == "Data" ? Key::Data : Key::Other;
        else if (depth_ == 2)
            key2_ = k == "Files" ? Key::Files : Key::Other;
        else if (inEntry())
            field_ = fieldOf(k);
        return true;
    }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) { return false; }

    // Room for the entries and their paths, taken from the body's size: only
    // what is used ever becomes resident, and nothing is moved while growing.
    void reserve(size_t bodyBytes)
    {
        // Example: a 4,000,000-byte body reserves 100,000 entries and 4,000,000 bytes of path
        // text. A decoded Path is never longer than its quoted form in the body, so the path text
        // never outgrows this reservation.
        answer_.files.entries_.reserve(bodyBytes / 40);
        answer_.files.text_.reserve(bodyBytes);
    }

private:
    // True only while the value of Data is an open object; closing it clears the flag.
    bool inData() const { return depth_ >= 2 && dataIsObject_ && key1_ == Key::Data; }
    bool atFiles() const { return depth_ == 2 && inData() && key2_ == Key::Files; }
    bool inFiles() const { return filesOpen_ && depth_ >= 3; }
    // Directly inside an entry that is a map: its fields.
    bool inEntry() const
    {
        // Fields are read only from an entry that is itself an object and only at its top level,
        // so keys and values at depth 5 or more are skipped.
        return inFiles() && depth_ == 4 && !answer_.files.entries_.empty() && answer_.files.entries_.back().isObject_;
    }

    void opened(bool object)
    {
        // The root value decides json: only an object sets it, while an array or a scalar root
        // makes it false.
        if (depth_ == 0) {
            answer_.json = object;
        } else if (depth_ == 1 && key1_ == Key::Data) {
            dataIsObject_ = object;
            // Each Data object starts without Files, so when Data appears more than once the last
            // one decides hasFiles.
            if (object)
                answer_.hasFiles = false;
        } else if (atFiles()) {
            // Only a list opens the entries. Each new Files list drops what earlier ones built, so
            // the last Files list wins.
            answer_.hasFiles = !object;
            filesOpen_ = !object;
            if (filesOpen_) {
                answer_.files.entries_.clear();
                answer_.files.revisions_.clear();
                answer_.files.digests_.clear();
                answer_.files.text_.clear();
                revisionIndex_.clear();
            }
        } else if (inFiles() && depth_ == 3) {
            // Each element of Files adds one entry, and field_ is reset so that no key carries
            // over from the previous entry.
            answer_.files.entries_.emplace_back().isObject_ = object;
            field_ = Key::Other;
        } else if (inEntry()) {
            // An object or array as a field's value marks that field as not a text; what lies
            // inside it is ignored.
            fieldValue(Json(), true);
        }
        ++depth_;
    }

    bool closed()
    {
        --depth_;
        // Closing the Files list brings the depth back to 2, which stops entries being added.
        if (depth_ == 2)
            filesOpen_ = false;
        if (depth_ == 1 && key1_ == Key::Data)
            dataIsObject_ = false;
        return true;
    }

    bool scalar(const Json &v)
    {
        if (depth_ == 0) {
            // A scalar root is not a JSON object.
            answer_.json = false;
        } else if (depth_ == 1 && key1_ == Key::Code) {
            // Only an integer Code counts; a text, a float or null clears hasCode and sets code to
            // 0.
            answer_.hasCode = v.is_number_integer();
            answer_.code = answer_.hasCode ? v.get<long long>() : 0;
        } else if (depth_ == 1 && key1_ == Key::Message) {
            answer_.message.clear();
        } else if (depth_ == 1 && key1_ == Key::Data) {
            // A scalar Data has no Files.
            answer_.hasFiles = false;
        } else if (atFiles()) {
            // A null Files is a valid empty listing; any other scalar means there are no files.
            // Either way the entries read so far are dropped.
            answer_.hasFiles = v.is_null();
            answer_.files = Listing();
        } else if (inFiles() && depth_ == 3) {
            // A scalar element of Files becomes an entry that is not an object.
            answer_.files.entries_.emplace_back();
        } else if (inEntry()) {
            fieldValue(v, false);
        }
        return true;
    }

    bool text(const std::string &v)
    {
        // Only a text Message is kept; other scalars clear it.
        if (depth_ == 1 && key1_ == Key::Message) {
            answer_.message = QString::fromStdString(v);
            return true;
        }
        if (inEntry()) {
            textField(v);
            return true;
        }
        return scalar(Json(v));
    }

    void textField(const std::string &v)
    {
        ListingEntry &e = answer_.files.entries_.back();
        using F = ListingEntry::Field;
        if (field_ == Key::Type) {
            e.type_ = F::Text;
            // Any Type text other than "tree" marks the entry as not a folder.
            e.folder_ = v == "tree";
        } else if (field_ == Key::Path) {
            // A repeated Path key appends its new text and points the entry at that text; the
            // earlier bytes stay in the text unused.
            setPath(e, v);
            e.pathField_ = F::Text;
            settleName(e);
        } else if (field_ == Key::Name) {
            e.nameField_ = F::Text;
            e.nameIsLeaf_ = false;
            e.rare().name = v;
            settleName(e);
        } else if (field_ == Key::Revision) {
            e.revisionField_ = F::Text;
            e.revision_ = internRevision(v);
        } else if (field_ == Key::Sha256) {
            std::array<uint8_t, 32> digest;
            // A digest that is not 64 hex digits is kept verbatim, so the roads can still see and
            // refuse it.
            if (!decodeDigest(v, digest)) {
                e.digest_ = ListingEntry::Digest::Other;
                e.rare().digest = v;
            } else {
                e.digest_ = ListingEntry::Digest::Hex;
                e.digestIndex_ = uint32_t(answer_.files.digests_.size());
                answer_.files.digests_.push_back(digest);
            }
        } else if (field_ == Key::Size) {
            // A Size sent as a text counts as a bad size, even when it holds digits.
            e.sizeKind_ = ListingEntry::SizeKind::Bad;
            e.rare().badSize = v;
        }
    }

    // A non-text value (or the start of a nested one) of the current field.
    void fieldValue(const Json &v, bool nested)
    {
        ListingEntry &e = answer_.files.entries_.back();
        using F = ListingEntry::Field;
        if (field_ == Key::Type) {
            e.type_ = F::Other;
            e.folder_ = false;
        } else if (field_ == Key::Path) {
            e.pathField_ = F::Other;
            e.pathLength_ = 0;
            settleName(e);
        } else if (field_ == Key::Name) {
            e.nameField_ = F::Other;
        } else if (field_ == Key::Revision) {
            e.revisionField_ = F::Other;
        } else if (field_ == Key::Sha256) {
            e.digest_ = ListingEntry::Digest::Other;
            e.rare().digest = nested ? Json() : v;
        } else if (field_ == Key::Size) {
            // Sizes from 0 to 2^63-1 are valid. A negative integer such as -1, an unsigned value
            // of 2^63 or more, a float such as 1.0, a boolean, null or a nested value is bad.
            if (v.is_number_unsigned() && v.get<quint64>() <= quint64(std::numeric_limits<qint64>::max())) {
                e.sizeKind_ = ListingEntry::SizeKind::Valid;
                e.size_ = qint64(v.get<quint64>());
            } else if (v.is_number_integer() && !v.is_number_unsigned() && v.get<qint64>() >= 0) {
                e.sizeKind_ = ListingEntry::SizeKind::Valid;
                e.size_ = v.get<qint64>();
            } else {
                e.sizeKind_ = ListingEntry::SizeKind::Bad;
                e.rare().badSize = nested ? Json() : v;
            }
        }
    }

    void setPath(ListingEntry &e, const std::string &v)
    {
        std::string &text = answer_.files.text_;
        // Paths are appended one after another to the listing's text, and the entry records its
        // offset and length there.
        e.pathOffset_ = uint32_t(text.size());
        e.pathLength_ = uint32_t(v.size());
        text += v;
    }

    // A Name equal to the path's last segment is not stored twice.
    void settleName(ListingEntry &e) const
    {
        if (e.nameField_ != ListingEntry::Field::Text || !e.rare_)
            return;
        const std::string_view path = std::string_view(answer_.files.text_).substr(e.pathOffset_, e.pathLength_);
        // Example: with Path "a/b.txt", the Name "b.txt" is folded into the path, but the Name
        // "B.txt" stays in the rare part.
        if (e.pathField_ == ListingEntry::Field::Text && leafOf(path) == e.rare_->name) {
            e.nameIsLeaf_ = true;
            e.rare_->name.clear();
            // The rare part is freed only if neither a bad size nor an odd digest is held in it.
            if (e.rare_->badSize.is_null() && e.rare_->digest.is_null())
                e.rare_.reset();
        }
    }

    uint32_t internRevision(const std::string &v)
    {
        auto &texts = answer_.files.revisions_;
        // Consecutive entries usually share a revision, so the last index is tried before the map.
        // For example, "master", "master", "v1", "master" give indices 0, 0, 1, 0 and the texts
        // ["master", "v1"].
        if (!texts.empty() && texts[lastRevision_] == v)
            return lastRevision_;
        auto [it, added] = revisionIndex_.try_emplace(v, uint32_t(texts.size()));
        if (added)
            texts.push_back(v);
        lastRevision_ = it->second;
        return lastRevision_;
    }

    static bool decodeDigest(const std::string &v, std::array<uint8_t, 32> &out)
    {
        // Any length other than 64, or any character that is not hex, rejects the text.
        if (v.size() != 64)
            return false;
        for (size_t k = 0; k < 32; ++k) {
            const int hi = hexValue(v[2 * k]), lo = hexValue(v[2 * k + 1]);
            if (hi < 0 || lo < 0)
                return false;
            out[k] = uint8_t(hi << 4 | lo);
        }
        return true;
    }

    ListingAnswer &answer_;
    int depth_ = 0;
    // The keys that matter, named once when read instead of kept as text.
    enum class Key : uint8_t { Other, Code, Message, Data, Files, Type, Path, Name, Size, Revision, Sha256 };
    static Key fieldOf(const std::string &k)
    {
        // Keys must match exactly, including case; any other key is ignored.
        static const std::pair<const char *, Key> fields[] = {{"Type", Key::Type}, {"Path", Key::Path},
                                                               {"Name", Key::Name}, {"Size", Key::Size},
                                                               {"Revision", Key::Revision}, {"Sha256", Key::Sha256}};
        for (const auto &[text, key] : fields)
            if (k == text)
                return key;
        return Key::Other;
    }
    // These are the last keys seen at depths 1 and 2 and in the current entry; each keeps its
    // value until the next key at its own depth.
    Key key1_ = Key::Other, key2_ = Key::Other, field_ = Key::Other;
    bool dataIsObject_ = false;
    bool filesOpen_ = false;
    // Maps each revision text to its index; it is cleared together with the listing whenever a new
    // Files list opens.
    std::unordered_map<std::string, uint32_t> revisionIndex_;
    uint32_t lastRevision_ = 0;
};

ListingAnswer parseListingAnswer(const QByteArray &body)
{
    ListingAnswer answer;
    ListingBuilder builder(answer);
    builder.reserve(size_t(body.size()));
    // When the parser reports failure, everything read so far is dropped and an empty answer (json
    // false, no files) is returned.
    if (!kora::parseJsonSax(std::string_view(body.constData(), size_t(body.size())), builder))
        return ListingAnswer();
    return answer;
}

}  // namespace hub
