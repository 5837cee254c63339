/*
 * Installs Qt's own Chinese translations and an application-wide event filter that removes the
 * context menu from scroll bars.
 */
#include "kit/fluent/AppTexts.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QScrollBar>
#include <QTranslator>

namespace fluent {
namespace {

class ScrollBarMenuOff : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Polish reaches each widget before it is first shown, so every scroll bar gets the
        // policy; returning false lets the event go on.
        if (event->type() == QEvent::Polish)
            if (auto *bar = qobject_cast<QScrollBar *>(watched))
                bar->setContextMenuPolicy(Qt::NoContextMenu);
        return false;
    }
};

}  // namespace

bool installQtChineseTexts(QApplication *app)
{
    auto *translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qt_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // On a failed load the translator is deleted here instead of staying behind as a child of
        // app.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void switchOffScrollBarMenus(QApplication *app)
{
    app->installEventFilter(new ScrollBarMenuOff(app));
}

}  // namespace fluent
