#pragma once
// Values that many parts of the main program share. The GUI thread owns the
// record; request threads read it and write the device id, so the two fields
// that change while requests run (theme and device id) sit behind one lock.
#include <nlohmann/json.hpp>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <mutex>
#include <optional>

struct ToolGlobals {
    ToolGlobals();
    ToolGlobals(const ToolGlobals &) = delete;
    ToolGlobals &operator=(const ToolGlobals &) = delete;

    // The main window, not owned. Guarded: after the window is gone this
    // reads as null, so nothing can parent a message on freed memory.
    QPointer<QObject> app_self;
    // app_self as a widget type (e.g. appSelfAs<QWidget>()); null when unset or gone.
    template <typename W>
    W *appSelfAs() const { return qobject_cast<W *>(app_self.data()); }

    QString token;
    nlohmann::ordered_json check_device = nlohmann::ordered_json::object();  // "OS", "GPU", "NVCC", "CUDA"
    QString app_color = QStringLiteral("#8959f4");
    QString app_color_red = QStringLiteral("#ec3a4e");
    qint64 loginPID = 0;
    qint64 launcherPID = 0;
    bool app_is_exe = false;

    // Read and written from request threads too.
    QString deviceId() const;
    void setDeviceId(const QString &id);

    QString version = QStringLiteral("1.0");
    int vercode = 10;
    nlohmann::ordered_json app_data = nlohmann::ordered_json::object();

    // The current theme, "LIGHT" or "DARK"; no value while the settings store
    // held none at start. Read by request threads.
    std::optional<QString> theme() const;
    void setTheme(const std::optional<QString> &name);

    // As the settings store holds them: an invalid QVariant means no value.
    QVariant windowWidth = QString();
    QVariant windowHeight = QString();
    QVariant gpuinfo = QString();

    QString datapath;
    QString libspath;
    QString torchpath;
    quintptr winId = 0;
    QString savefilespath;
    QStringList drivesList;
    bool isShenhe = false;

private:
    mutable std::mutex lock_;
    QString deviceId_;
    std::optional<QString> theme_ = QStringLiteral("LIGHT");
};

// The one record of the process. Code that runs while units load should call
// koraGlobals() rather than rely on the reference being bound already.
ToolGlobals &koraGlobals();
extern ToolGlobals &KoraGlobals;
