#pragma once
// Splits the byte stream of a module pipe into its messages: each message is
// the URL-quoted text of one JSON object, and the stream carries no delimiter,
// so an object ends where its outermost brace closes.
#include <QByteArray>
#include <QList>

namespace testmodule {

class PipeStream {
public:
    // Adds received bytes; returns the JSON texts of the messages completed by them.
    QList<QByteArray> feed(const QByteArray &bytes);

private:
    QByteArray pending_;  // raw bytes of the message not yet complete
};

}  // namespace testmodule
