/*
 * Collects details on the OS, GPU, nvcc and CUDA as JSON entries and stores them in
 * koraGlobals().check_device under "OS", "GPU", "NVCC" and "CUDA". The OS details come from
 * os-release files. The other three run external tools through runTool, whose time limit
 * setToolTimeout can change from any thread. Each tool-based check catches the tool's failures,
 * logs them and returns its default entry, so a missing tool still leaves a complete map.
 */
#include "module/tools/SystemChecker.h"

#include "kit/core/PyJson.h"
#include "module/common/globals/koraglobals.h"
#include "kit/core/Console.h"
#include "platform/ChildEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <atomic>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

// The limit applies to start and to finish separately, so one tool can take about twice this plus
// 2 s for a kill.
std::atomic<long long> toolTimeoutMs{10000};

struct ToolRun {
    QString output;
};

// Runs program (found on PATH) with arguments; std::runtime_error when it
// can't be started, doesn't end in time, or ends with another status than 0.
// A status other than 0 is told apart by the message "exit <n>".
ToolRun runTool(const QString &program, const QStringList &arguments)
{
    // findExecutable searches PATH; an empty result means the tool is not installed there.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        throw std::runtime_error((program + QStringLiteral(" not found")).toStdString());
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    // Standard error is kept out of the parsed output, and standard input is empty so that a tool
    // cannot block waiting for it.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessEnvironment(platform::childEnvironment(platform::ChildKind::Outside));
    process.start();
    if (!process.waitForStarted(int(toolTimeoutMs.load())))
        throw std::runtime_error((program + QStringLiteral(" can't be started: ") + process.errorString()).toStdString());
    // After a timeout the process is killed and given up to 2 s to end before the exception.
    if (!process.waitForFinished(int(toolTimeoutMs.load()))) {
        process.kill();
        process.waitForFinished(2000);
        throw std::runtime_error((program + QStringLiteral(" timed out")).toStdString());
    }
    if (process.exitStatus() != QProcess::NormalExit)
        throw std::runtime_error((program + QStringLiteral(" crashed")).toStdString());
    // Only this message starts with "exit ", which isExitFailure relies on.
    if (process.exitCode() != 0)
        throw std::runtime_error("exit " + std::to_string(process.exitCode()));
    return {QString::fromUtf8(process.readAllStandardOutput())};
}

bool isExitFailure(const std::exception &e)
{
    // rfind starting at position 0 is a prefix test.
    return std::string(e.what()).rfind("exit ", 0) == 0;
}

}  // namespace

void SystemChecker::setToolTimeout(std::chrono::milliseconds timeout)
{
    toolTimeoutMs.store(timeout.count());
}

// Example: 24576 MiB gives 614400 / 256 = 2400, so 24.0. 128 MiB gives 3200 = 12 * 256 + 128,
// which is an exact half with even q, so 0.12. For negative input, q and r are moved so that r
// lies in 0..255.
double SystemChecker::gibibytes(qint64 mib)
{
    // mib / 1024 * 100 = mib * 25 / 256, rounded half to even, exactly.
    const qint64 num = mib * 25;
    qint64 q = num / 256;
    qint64 r = num % 256;
    if (r < 0) {
        r += 256;
        q -= 1;
    }
    if (2 * r > 256 || (2 * r == 256 && (q % 2 != 0)))
        ++q;
    return double(q) / 100.0;
}

QString SystemChecker::gpuName(const QString &name, double size)
{
    return name + u' ' + QString::fromStdString(kora::pyJsonFloat(size)) + QStringLiteral("GB");
}

Json SystemChecker::osEntry(const QString &osRelease)
{
    QString name;
    QString version;
    for (const QString &line : osRelease.split(u'\n')) {
        const int eq = line.indexOf(u'=');
        // Lines without "=" or starting with it are skipped.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        // Only a matching pair of double or single quotes is removed.
        if (value.size() >= 2 && (value.startsWith(u'"') || value.startsWith(u'\'')) && value.endsWith(value.front()))
            value = value.mid(1, value.size() - 2);
        if (key == QLatin1String("NAME"))
            name = value;
        else if (key == QLatin1String("VERSION_ID"))
            version = value;
    }
    if (name.isEmpty())
        name = QStringLiteral("Linux");
    Json entry;
    // "size" holds the version text, and "name" holds the name with the version appended when
    // there is one. With no readable file, the name is "Linux" and the version is empty.
    entry["name"] = (version.isEmpty() ? name : name + u' ' + version).toStdString();
    entry["size"] = version.toStdString();
    return entry;
}

Json SystemChecker::check_os_version()
{
    // The first of the two files that opens wins; if neither opens, the defaults from osEntry are
    // used.
    for (const char *path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile f(QString::fromLatin1(path));
        if (f.open(QIODevice::ReadOnly))
            return osEntry(QString::fromUtf8(f.readAll()));
    }
    return osEntry(QString());
}

Json SystemChecker::check_gpu()
{
    Json entry;
    entry["name"] = "无GPU";
    entry["count"] = 0;
    entry["size"] = 0;
    ToolRun run;
    try {
        // Each output line is expected as "name, total MiB, used MiB".
        run = runTool(QStringLiteral("nvidia-smi"),
                      {QStringLiteral("--query-gpu=name,memory.total,memory.used"), QStringLiteral("--format=csv,noheader")});
    } catch (const std::exception &e) {
        kora::consoleLine(isExitFailure(e) ? QStringLiteral("nvidia-smi 命令执行失败") : QStringLiteral("没有获取到GPU相关的信息"));
        return entry;
    }
    QString output = run.output.trimmed();
    output.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = output.split(u'\n');
    // The entry is replaced on each line, so the last GPU's name and size remain, while count is
    // the number of output lines.
    for (const QString &line : lines) {
        const QStringList fields = line.split(QStringLiteral(", "));
        if (fields.size() < 3)
            continue;
        QString memory = fields[1];
        memory.remove(QStringLiteral(" MiB"));
        bool ok = false;
        const qint64 mib = memory.trimmed().toLongLong(&ok, 10);
        // One unreadable memory figure drops every GPU parsed before it and returns the defaults.
        if (!ok) {
            kora::consoleLine(QStringLiteral("没有获取到GPU相关的信息"));
            return entry;
        }
        const double size = gibibytes(mib);
        Json next;
        next["name"] = gpuName(fields[0], size).toStdString();
        next["count"] = lines.size();
        next["size"] = size;
        entry = next;
    }
    return entry;
}

Json SystemChecker::check_nvcc_version()
{
    Json entry;
    entry["name"] = "nvcc";
    entry["size"] = 0.0;
    try {
        const ToolRun run = runTool(QStringLiteral("nvcc"), {QStringLiteral("--version")});
        // "release 12.1" gives the size 12.1; "Build" captures the text up to the first "/".
        static const QRegularExpression release(QStringLiteral("release (\\d+\\.\\d+)"));
        static const QRegularExpression build(QStringLiteral("Build (.+?)/"));
        const auto r = release.match(run.output);
        if (r.hasMatch())
            entry["size"] = r.captured(1).toDouble();
        const auto b = build.match(run.output);
        if (b.hasMatch())
            entry["name"] = b.captured(1).toStdString();
    } catch (const std::exception &e) {
        kora::consoleLine(QStringLiteral("check_nvcc_version 异常：") + QString::fromUtf8(e.what()));
    }
    return entry;
}

Json SystemChecker::check_cuda_version()
{
    Json entry;
    // The name stays null and the size empty when the tool fails or prints no CUDA version.
    entry["name"] = nullptr;
    entry["size"] = "";
    try {
        const ToolRun run = runTool(QStringLiteral("nvidia-smi"), {});
        static const QRegularExpression cuda(QStringLiteral("CUDA Version: (\\d+\\.\\d+)"));
        const auto m = cuda.match(run.output);
        if (m.hasMatch()) {
            entry["name"] = (QStringLiteral("CUDA Version ") + m.captured(1)).toStdString();
            entry["size"] = m.captured(1).toStdString();
        }
    } catch (const std::exception &e) {
        kora::consoleLine(QStringLiteral("check_cuda_version 异常：") + QString::fromUtf8(e.what()));
    }
    return entry;
}

void SystemChecker::get_device_info()
{
    Json os = check_os_version();
    Json gpu = check_gpu();
    Json nvcc = check_nvcc_version();
    Json cuda = check_cuda_version();
    Json all;
    all["OS"] = std::move(os);
    all["GPU"] = std::move(gpu);
    all["NVCC"] = std::move(nvcc);
    all["CUDA"] = std::move(cuda);
    // The whole previous check_device value is replaced.
    koraGlobals().check_device = std::move(all);
}
