#pragma once
// The main program's end of a module's pipe. The module listens; this client
// connects once a second on the GUI thread until the module accepts it, then
// writes one message per command. It never reads from the pipe.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class QLocalSocket;

class ModulesPipeClient : public QObject {
    Q_OBJECT
public:
    explicit ModulesPipeClient(QObject *parent = nullptr);
    ~ModulesPipeClient() override;

    // The module's name; set by the runner before start.
    std::optional<QString> pipe_name;

    // Begins connecting, unless stopped or already connecting. On a client
    // that is connected, a successful new connection replaces the old one.
    void start();
    // Ends connecting for good; a connection made stays open.
    void stop();
    bool running() const { return running_; }
    bool isConnected() const;
    bool isConnecting() const { return connecting_; }

    // Writes one message; a message that can't be written is dropped with a
    // console line.
    void send_message(const QString &name, const std::optional<QString> &value = std::nullopt);

    // The bytes of one message: the URL-quoted JSON {"name": ..., "value": ...}.
    static QByteArray wireMessage(const QString &name, const std::optional<QString> &value);

    // Time between two connection attempts (tests shorten it).
    static void setRetryInterval(int ms);

signals:
    void connected();

private:
    void attempt();
    void attemptFailed(const QString &error);

    bool running_ = true;
    bool connecting_ = false;
    std::unique_ptr<QLocalSocket> pipe_;
    std::unique_ptr<QLocalSocket> candidate_;
    QTimer retry_;
};
