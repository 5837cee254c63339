/*
 * Cuts a byte stream into JSON messages: feed appends bytes to a buffer, decodes %XX escapes while
 * scanning, and counts braces outside JSON strings to find where each outermost object closes.
 * Finished objects are returned, and only the raw bytes up to the last close are dropped from the
 * buffer.
 */
#include "PipeStream.h"

namespace testmodule {
namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

QList<QByteArray> PipeStream::feed(const QByteArray &bytes)
{
    pending_ += bytes;
    QList<QByteArray> messages;
    QByteArray json;
    // The scan state starts over at the front of pending_ on every call, so an unfinished message
    // is rescanned whole next time.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    qsizetype i = 0;
    qsizetype consumed = 0;
    while (i < pending_.size()) {
        char c = pending_.at(i);
        qsizetype width = 1;
        if (c == '%') {
            // An escape needs two more bytes; "%7" at the end stops the scan until more arrives.
            if (i + 2 >= pending_.size())
                break;  // the rest of the escape is still on its way
            const int hi = hexValue(pending_.at(i + 1));
            const int lo = hexValue(pending_.at(i + 2));
            // A '%' not followed by two hex digits stays a literal '%'.
            if (hi >= 0 && lo >= 0) {
                c = static_cast<char>(hi * 16 + lo);
                width = 3;
            }
        }
        i += width;
        json += c;
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            messages << json;
            json.clear();
            // consumed counts raw bytes, three for each escape, so it indexes pending_ and not
            // json.
            consumed = i;
        }
    }
    pending_.remove(0, consumed);
    return messages;
}

}  // namespace testmodule
