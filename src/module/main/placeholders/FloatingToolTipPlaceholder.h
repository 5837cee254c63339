#pragma once
// Placeholder of the module start tip: a small label in the window that names
// the module being started, closed when its module reports back.
#include <nlohmann/json.hpp>

#include <QFrame>
#include <QString>

class QLabel;

class FloatingToolTip : public QFrame
{
    Q_OBJECT
public:
    explicit FloatingToolTip(QWidget *parent);

    void start(const nlohmann::ordered_json &item, const QString &title = QStringLiteral("正在启动"));
    void closeTip();

    // The title of the module whose start shows; empty while no tip shows.
    QString loadtitle;
    QString name;

private:
    QLabel *label_;
};
