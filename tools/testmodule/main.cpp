// kora-test-module: a module program for tests and local runs. It takes the
// one encrypted argument, records what it got, follows a script from its
// working folder and serves its pipe, recording every message.
//
// Files in the working folder:
//   script.txt     commands, one a line (read at start; missing: listen, hang)
//   started.json   written at start: argument count, working folder, the
//                  decrypted start information, pid, whether the session
//                  token variable was inherited, the names (never the
//                  values) of the KORA_ variables it inherited
//   messages.jsonl every pipe message received, one JSON text a line
//   child.pid      the pid of the child made by "spawn"
//
// Commands: out TEXT | err TEXT (C escapes \n \t \\ \xHH; one write each),
// outhex HEX | errhex HEX (raw bytes, one write), sleep MS, listen (serve the
// pipe now), await (wait until the main program has connected), obey |
// ignore (end or not on the EXIT message; obey is the default), exit CODE,
// abort, hang (stop reading the script), spawn.
#include "PipeStream.h"

#include "module/tools/Encryptor.h"
#include "platform/ModuleProcesses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

QByteArray unescape(const QByteArray &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const char next = text.at(++i);
        if (next == 'n')
            out += '\n';
        else if (next == 't')
            out += '\t';
        else if (next == 'r')
            out += '\r';
        else if (next == 'x' && i + 2 < text.size()) {
            out += static_cast<char>(text.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else
            out += next;
    }
    return out;
}

void writeAll(int fd, const QByteArray &bytes)
{
    // One write call: the reader sees this as one chunk when it reads in time.
    [[maybe_unused]] const ssize_t n = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
}

void appendLine(const QString &file, const QByteArray &line)
{
    QFile f(file);
    if (f.open(QIODevice::Append))
        f.write(line + '\n');
}

class TestModule : public QObject {
public:
    explicit TestModule(QString pipeName) : pipeName_(std::move(pipeName))
    {
        QFile script(QStringLiteral("script.txt"));
        if (script.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : script.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    steps_ << line;
        } else {
            steps_ << "listen" << "hang";
        }
    }

    void run() { QTimer::singleShot(0, this, [this] { next(); }); }

private:
    void next()
    {
        while (!steps_.isEmpty()) {
            const QByteArray line = steps_.takeFirst();
            const qsizetype blank = line.indexOf(' ');
            const QByteArray command = blank < 0 ? line.trimmed() : line.left(blank);
            const QByteArray rest = blank < 0 ? QByteArray() : line.mid(blank + 1);
            if (command == "out")
                writeAll(1, unescape(rest));
            else if (command == "err")
                writeAll(2, unescape(rest));
            else if (command == "outhex")
                writeAll(1, QByteArray::fromHex(rest));
            else if (command == "errhex")
                writeAll(2, QByteArray::fromHex(rest));
            else if (command == "listen")
                listen();
            else if (command == "await") {
                if (!clientConnected_) {
                    awaiting_ = true;
                    return;
                }
            } else if (command == "obey")
                obeyExit_ = true;
            else if (command == "ignore")
                obeyExit_ = false;
            else if (command == "spawn")
                spawn();
            else if (command == "exit")
                std::exit(rest.trimmed().toInt());
            else if (command == "abort")
                std::abort();
            else if (command == "hang")
                return;
            else if (command == "sleep") {
                QTimer::singleShot(rest.trimmed().toInt(), this, [this] { next(); });
                return;
            }
        }
    }

    void listen()
    {
        const QString path = platform::modulePipePath(pipeName_);
        QLocalServer::removeServer(path);
        server_ = std::make_unique<QLocalServer>();
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server_->listen(path)) {
            writeAll(2, "pipe listen failed: " + server_->errorString().toUtf8() + '\n');
            return;
        }
        connect(server_.get(), &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *socket = server_->nextPendingConnection()) {
                clientConnected_ = true;
                if (awaiting_) {
                    awaiting_ = false;
                    QTimer::singleShot(0, this, [this] { next(); });
                }
                auto stream = std::make_shared<testmodule::PipeStream>();
                connect(socket, &QLocalSocket::readyRead, this, [this, socket, stream] {
                    for (const QByteArray &json : stream->feed(socket->readAll()))
                        received(json);
                });
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    void received(const QByteArray &json)
    {
        appendLine(QStringLiteral("messages.jsonl"), json);
        const QJsonObject message = QJsonDocument::fromJson(json).object();
        if (obeyExit_ && message.value(QStringLiteral("name")).toString() == u"EXIT")
            std::exit(0);
    }

    void spawn()
    {
        // A plain fork keeps the child in our process group, as most
        // programs' children are (a detached start would leave the group).
        const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl(self.constData(), self.constData(), "--child", static_cast<char *>(nullptr));
            ::_exit(127);
        }
        if (pid > 0)
            appendLine(QStringLiteral("child.pid"), QByteArray::number(pid));
    }

    QString pipeName_;
    QList<QByteArray> steps_;
    bool obeyExit_ = true;
    bool clientConnected_ = false;
    bool awaiting_ = false;
    std::unique_ptr<QLocalServer> server_;
};

QJsonObject startRecord(int argc, char **argv, QString *name)
{
    QJsonObject record;
    record.insert(QStringLiteral("argc"), argc - 1);
    record.insert(QStringLiteral("cwd"), QDir::currentPath());
    record.insert(QStringLiteral("pid"), static_cast<qint64>(::getpid()));
    record.insert(QStringLiteral("tokenInherited"), qEnvironmentVariableIsSet("KORA_SESSION_TOKEN"));
    QStringList koraVariables;
    for (const QString &entry : QProcessEnvironment::systemEnvironment().keys())
        if (entry.startsWith(QStringLiteral("KORA_")))
            koraVariables << entry;
    koraVariables.sort();
    record.insert(QStringLiteral("koraVariables"), QJsonArray::fromStringList(koraVariables));
    if (argc >= 2) {
        try {
            DecryptFailure failure = DecryptFailure::None;
            const auto plain = Encryptor.decrypt(QByteArray(argv[1]), &failure);
            if (plain) {
                record.insert(QStringLiteral("json"), *plain);
                *name = QJsonDocument::fromJson(plain->toUtf8()).object().value(QStringLiteral("name")).toString();
            } else {
                record.insert(QStringLiteral("decryptFailure"), static_cast<int>(failure));
            }
        } catch (const std::exception &e) {
            record.insert(QStringLiteral("decryptFailure"), QString::fromUtf8(e.what()));
        }
    }
    return record;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && QByteArray(argv[1]) == "--child") {
        // A child that lives until someone ends it.
        for (;;)
            ::pause();
    }
    QCoreApplication app(argc, argv);
    QString name;
    const QJsonObject record = startRecord(argc, argv, &name);
    {
        QFile started(QStringLiteral("started.json"));
        if (started.open(QIODevice::WriteOnly))
            started.write(QJsonDocument(record).toJson(QJsonDocument::Compact));
    }
    if (name.isEmpty())
        name = QCoreApplication::applicationName();
    TestModule module(name);
    module.run();
    return app.exec();
}
