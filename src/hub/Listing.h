#pragma once
// A repository listing held as compact records: only the fields the engine
// reads (Type, Path, Name, Size, Revision, Sha256), not whole JSON trees, so
// a listing of hundreds of thousands of entries costs about its own size.
// A field of an unexpected kind is kept as such, so each road fails that one
// entry the way it fails a hostile JSON entry.
#include "hub/FileCache.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hub {

class Listing;

class ListingEntry {
public:
    // A field absent, a text, or present as another kind of value.
    enum class Field : uint8_t { Absent, Text, Other };

    bool isObject() const { return isObject_; }
    bool hasType() const { return type_ != Field::Absent; }
    bool isFolder() const { return folder_; }
    Field pathField() const { return pathField_; }
    Field nameField() const { return nameField_; }
    bool hasSize() const { return sizeKind_ != SizeKind::Absent; }
    // A whole number of bytes within the signed 64-bit range.
    bool sizeValid() const { return sizeKind_ == SizeKind::Valid; }
    qint64 size() const { return size_; }

private:
    friend class Listing;
    friend class ListingBuilder;
    enum class SizeKind : uint8_t { Absent, Valid, Bad };
    enum class Digest : uint8_t { Absent, Hex, Other };
    // What few entries carry: a Name other than the path's last segment,
    // a bad Size or a digest that is not 64 lower-case hex digits.
    struct Rare {
        std::string name;
        nlohmann::ordered_json badSize;
        nlohmann::ordered_json digest;
    };
    Rare &rare();

    qint64 size_ = 0;
    std::unique_ptr<Rare> rare_;
    uint32_t pathOffset_ = 0;  // the Path's bytes in the listing's text
    uint32_t pathLength_ = 0;
    uint32_t revision_ = 0;    // index into the listing's revision texts
    uint32_t digestIndex_ = 0; // index into the listing's digests
    bool isObject_ = false;
    bool folder_ = false;
    bool nameIsLeaf_ = false;
    Field type_ = Field::Absent;
    Field pathField_ = Field::Absent;
    Field nameField_ = Field::Absent;
    Field revisionField_ = Field::Absent;
    SizeKind sizeKind_ = SizeKind::Absent;
    Digest digest_ = Digest::Absent;
};

class Listing {
public:
    qsizetype size() const { return qsizetype(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    const ListingEntry &at(qsizetype i) const { return entries_[size_t(i)]; }
    // The entry's Path (empty unless pathField() is Text) and Name (the
    // Path's last segment unless the hub named it otherwise).
    std::string_view path(qsizetype i) const;
    std::string_view name(qsizetype i) const;

    // The entry as the JSON map the file roads take (only its present fields).
    Entry entry(qsizetype i) const;
    // The entry's Path, or its position when it has no text Path (for messages).
    QString describe(qsizetype i) const;
    // Same entries in the same order (a hub that ignores the page number).
    bool sameEntries(const Listing &other) const;

    // Range-for over the entries as JSON maps.
    class const_iterator {
    public:
        const_iterator(const Listing *listing, qsizetype i) : listing_(listing), i_(i) {}
        Entry operator*() const { return listing_->entry(i_); }
        const_iterator &operator++()
        {
            ++i_;
            return *this;
        }
        bool operator!=(const const_iterator &other) const { return i_ != other.i_; }

    private:
        const Listing *listing_;
        qsizetype i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    friend class ListingBuilder;
    std::vector<ListingEntry> entries_;
    std::vector<std::string> revisions_;
    std::vector<std::array<uint8_t, 32>> digests_;
    std::string text_;
};

// The parts of a hub answer ({"Code", "Message", "Data": {"Files": [...]}})
// that a listing request needs, read in one streaming pass.
struct ListingAnswer {
    bool json = false;      // the body is a JSON object within the nesting limit
    bool hasCode = false;
    long long code = 0;
    QString message;
    bool hasFiles = false;  // Data is an object whose Files is a list or null
    Listing files;
};

ListingAnswer parseListingAnswer(const QByteArray &body);

}  // namespace hub
