#pragma once
// The application object of KoraMain. Once the main window is built, an
// exception that escapes an event handler is handed to the window's error
// handler here instead of ending the program.
#include <QApplication>

#include <exception>
#include <functional>

class KoraApplication : public QApplication
{
    Q_OBJECT
public:
    using Handler = std::function<void(const std::exception_ptr &)>;

    KoraApplication(int &argc, char **argv);

    void setExceptionHandler(Handler handler) { handler_ = std::move(handler); }
    bool notify(QObject *receiver, QEvent *event) override;

private:
    Handler handler_;
};
