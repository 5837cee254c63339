#pragma once
// Built only into KoraMainTestVariant, the program the process tests run:
// when KORA_TEST_DIALOG_ANSWERS is set (a comma list of "ok" and "cancel",
// used in order, then "ok"), every dialog that shows is written to standard
// output as one line "DIALOG <title> | <text>" and answered at once. Unset,
// nothing is installed.
#include <QObject>
#include <QStringList>

class DialogAutoAnswer : public QObject
{
    Q_OBJECT
public:
    static void installFromEnvironment();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DialogAutoAnswer(QStringList answers);
    QString nextAnswer();

    QStringList answers_;
};
