// The login program as the process tests run it: the shipped start-up, and
// every message box written to standard output as "DIALOG <title> | <text>"
// and "BUTTON <text of its OK button>", and answered with OK as soon as it
// shows.
#include "module/app/KoraLogin/LoginStartup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

class BoxAnswerer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (!box || event->type() != QEvent::Show)
            return false;
        std::printf("DIALOG %s | %s\n", box->windowTitle().toUtf8().constData(), box->text().toUtf8().constData());
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            std::printf("BUTTON %s\n", ok->text().toUtf8().constData());
        std::fflush(stdout);
        QPointer<QMessageBox> guard(box);
        QTimer::singleShot(0, box, [guard] {
            if (guard)
                guard->button(QMessageBox::Ok)->click();
        });
        return false;
    }
};

void installBoxAnswerer()
{
    QCoreApplication::instance()->installEventFilter(new BoxAnswerer(QCoreApplication::instance()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installBoxAnswerer)

int main(int argc, char **argv)
{
    return kora::login::runKoraLogin(argc, argv);
}
