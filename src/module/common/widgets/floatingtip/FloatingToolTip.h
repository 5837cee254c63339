#pragma once
// The start tip: floats over the main window's top-right corner while a
// module starts, closes when the module is ready or has ended, and lets the
// user cancel the start. The main window places it and reads loadtitle to
// refuse further starts while it shows one.
#include "module/common/widgets/floatingtip/Gui/Ui_FloatingToolTip.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>

class QCloseEvent;
class QGraphicsOpacityEffect;
class QPropertyAnimation;

class FloatingToolTip : public QWidget, public floatingtip::Ui_Form {
    Q_OBJECT
public:
    explicit FloatingToolTip(QWidget *parent = nullptr);

    QString name;       // module of the start shown last; empty before the first
    QString loadtitle;  // title while a start shows; empty otherwise

    QGraphicsOpacityEffect *opacity_effect = nullptr;
    QPropertyAnimation *fade_in_animation = nullptr;
    QPropertyAnimation *fade_out_animation = nullptr;

    void start(const nlohmann::ordered_json &item, const QString &title = QStringLiteral("正在启动"));
    void load_done(const QString &title = QStringLiteral("已完成"));

    // True from a cancel until its stop request has gone out.
    bool cancelPending() const { return cancelName_.has_value(); }

public slots:
    void button_close();
    void onSignal_close(const QString &closeName);
    void fade_out_done();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void dropPendingCancel();

    QTimer fadeOutDelay_;
    std::optional<QString> cancelName_;  // the module the pending cancel stops
};
