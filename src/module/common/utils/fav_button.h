#pragma once
// The heart of a module card: paints a favourite red and any other module
// grey, and toggles a module's favourite on the server. Never instantiated.
//
// set paints, notifies and announces at once and then reads the server's
// answer: when the request failed or was refused it shows an error notice and
// calls the caller's failure callback (if its context object still exists),
// so the caller can put its record and heart back.
#include <nlohmann/json.hpp>

#include <QString>

#include <functional>

class QAbstractButton;
class QObject;

class OpenFavButton
{
public:
    using Json = nlohmann::ordered_json;
    using FailureCallback = std::function<void()>;

    OpenFavButton() = delete;

    static const char *const greyHeart;  // "#666666"

    // The heart in the warning red for a favourite, grey otherwise.
    static void init(QAbstractButton *widget, bool isfav);
    // isfav as the server sends it: true, a non-zero number or a non-empty text counts.
    static void init(QAbstractButton *widget, const Json &isfav);

    // Toggles the favourite of item by its isfav (reads id, isfav and, on a
    // removal, name) and returns the new state; the record is not written.
    // Throws RecordError for a record without those fields, before anything
    // changes (a removal without name: after the heart, request and notice).
    static bool set(QAbstractButton *widget, const Json &item, const QObject *context = nullptr,
                    FailureCallback onFailure = {});

    // Sends set/addfav with moduleId = id and types = "add" or "del" on a
    // thread of its own and returns at once; a module's requests go out one
    // after another, each once the answer to the one before has come. On
    // "null" or code 1003 the error notice "收藏操作失败，请重试" follows,
    // then onFailure (while context lives).
    static void httpPost(const QString &types, const Json &id, const QObject *context = nullptr,
                         FailureCallback onFailure = {});

    // Whether an answer of set/addfav means the server took the change.
    static bool answerAccepted(const QString &answer);
};
