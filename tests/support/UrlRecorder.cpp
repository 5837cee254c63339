#include "support/UrlRecorder.h"

namespace testenv {

// Appends the URL's string form to opened, in call order.
void UrlRecorder::open(const QUrl &url)
{
    opened << url.toString();
}

} // namespace testenv

#include "moc_UrlRecorder.cpp"
