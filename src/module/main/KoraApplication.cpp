/*
 * Without a handler, events go straight through. With one, an exception from event delivery goes
 * to the handler and the event counts as unhandled.
 */
#include "module/main/KoraApplication.h"

KoraApplication::KoraApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool KoraApplication::notify(QObject *receiver, QEvent *event)
{
    if (!handler_)
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handler_(std::current_exception());
        return false;
    }
}

#include "moc_KoraApplication.cpp"
