/*
 * Builds the fake server's demo downloads: make7z packs a map of files into a 7z archive by
 * running the 7zz tool. plan returns the JSON list of downloads a module's button asks for, and
 * addRepos registers the matching repositories on a FakeHub and returns how many bytes each
 * module's plan fetches. The password field is both published by plan and used by addRepos to
 * encrypt the archives, so both calls must come from the same DemoDownloads. programPath, when
 * set, replaces the default shell script as each module's program.
 */
#include "DemoDownloads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

namespace fakeserver {

namespace {

// Owner of every demo repository; the ids in plan and the repositories in addRepos both use it, so
// they match.
const char *kOwner = "kora-demo";

std::string readFile(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path);
    return file.readAll().toStdString();
}

// Either the file at programPath or a shell script that prints the module name and the ready
// marker, then sleeps an hour so the process stays alive.
std::string demoProgram(const std::string &programPath, const std::string &moduleName)
{
    if (!programPath.empty())
        return readFile(programPath);
    return "#!/bin/sh\necho \"" + moduleName + " demo\"\necho \"##KoraMainReady##\"\nsleep 3600\n";
}

// What the test module does when started as a demo module: serve its pipe,
// report ready, then run until told to exit.
std::string testModuleScript(const std::string &moduleName)
{
    // One command per line; the \\n pairs are written as a backslash and n, not as newlines, so
    // the out text stays on one script line.
    return "listen\nout " + moduleName + " demo\\n##KoraMainReady##\\n\nhang\n";
}

}  // namespace

std::string make7z(const std::map<std::string, std::string> &files, const std::string &password, bool encryptHeaders)
{
    // 7zz must be on PATH; findExecutable gives an empty string when it is not.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("7zz"));
    if (tool.isEmpty())
        throw std::runtime_error("7zz not found");
    // The work folder is removed when work goes out of scope, so the archive is read into memory
    // before returning.
    QTemporaryDir work;
    if (!work.isValid())
        throw std::runtime_error("no temporary folder");
    const QDir content(work.filePath(QStringLiteral("content")));
    QDir().mkpath(content.path());
    QStringList entries;
    for (const auto &[path, bytes] : files) {
        const QString relative = QString::fromStdString(path);
        // A trailing slash marks a folder entry, so only the folder is made.
        if (relative.endsWith(QLatin1Char('/'))) {
            content.mkpath(relative);
        } else {
            // Parent folders of a nested path are made first; for a top-level file this is the
            // content folder itself.
            content.mkpath(QFileInfo(relative).path());
            QFile file(content.filePath(relative));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
                throw std::runtime_error("cannot write " + path);
            file.close();
            // Content starting with #! or the ELF magic is made executable for owner, group and
            // others before packing.
            if (bytes.rfind("#!", 0) == 0 || bytes.rfind("\x7f" "ELF", 0) == 0)
                file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                    QFileDevice::ExeOther);
        }
        // Only the first path segment is passed to 7zz, which adds that folder with everything
        // below it; for example, torch-mini/lib/x.txt adds torch-mini.
        entries << relative.section(QLatin1Char('/'), 0, 0, QString::SectionSkipEmpty);
    }
    // Files that share a top folder would otherwise list it more than once.
    entries.removeDuplicates();
    const QString archive = work.filePath(QStringLiteral("out.7z"));
    // -bso0 and -bsp0 silence 7zz's normal output and its progress.
    QStringList args{QStringLiteral("a"), QStringLiteral("-t7z"), QStringLiteral("-bso0"), QStringLiteral("-bsp0")};
    if (!password.empty()) {
        // -mhe=on also encrypts the file names; it is only added when a password is given.
        args << QStringLiteral("-p") + QString::fromStdString(password);
        if (encryptHeaders)
            args << QStringLiteral("-mhe=on");
    }
    // -- ends the switches, so entry names starting with - are not read as options.
    args << archive << QStringLiteral("--") << entries;
    QProcess process;
    process.setWorkingDirectory(content.path());
    process.start(tool, args);
    // A timeout after two minutes, a crash or a non-zero exit each throw with 7zz's error output.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("7zz failed: " + process.readAllStandardError().toStdString());
    return readFile(archive.toStdString());
}

nlohmann::ordered_json DemoDownloads::plan(const std::string &moduleName, const std::string &title,
                                           const std::string &btninfotype) const
{
    using Json = nlohmann::ordered_json;
    // Five entries in fixed order: model weights, one dataset file, shared libs, torch libs, then
    // the module's own archive.
    const std::string owner = kOwner;
    Json info = Json::array();
    // The model entry has an empty filename and an ignore pattern of *.md, so the whole repository
    // is fetched except README.md.
    info.push_back({{"type", "model"}, {"downtype", "model"}, {"id", owner + "/" + moduleName + "-weights"},
                    {"filename", ""}, {"ignore_file_pattern", Json::array({"*.md"})}, {"BtoPath", "models"},
                    {"tips", "下载模型文件"}});
    info.push_back({{"type", "data"}, {"downtype", "dates"}, {"id", owner + "/samples.v1"},
                    {"filename", "voices/sample.wav"}, {"BtoPath", "data"}, {"tips", "下载示例数据"}});
    info.push_back({{"type", "libs"}, {"downtype", "model"}, {"id", owner + "/shared-libs"},
                    {"filename", "kora-libs.7z"}, {"libname", "koralibs"}, {"iszip", true}, {"password", password},
                    {"tips", "下载依赖包"}});
    info.push_back({{"type", "torchlibs"}, {"downtype", "model"}, {"id", owner + "/torch-mini"},
                    {"filename", "torch-mini.7z"}, {"dirname", "torch-mini"}, {"checkname", "version.txt"},
                    {"iszip", true}, {"password", password}, {"tips", "下载 Torch 依赖"}});
    // A btninfotype of update makes the app entry's type updown; any other value gives app.
    info.push_back({{"type", btninfotype == "update" ? "updown" : "app"}, {"downtype", "model"},
                    {"id", owner + "/" + moduleName + "-app"}, {"filename", moduleName + ".7z"}, {"iszip", true},
                    {"password", password}, {"tips", "下载程序文件"}});
    return {{"title", title}, {"info", info}};
}

std::map<std::string, int64_t> DemoDownloads::addRepos(FakeHub &hub, const std::vector<std::string> &moduleNames) const
{
    // Seeded files are generated from their seed, so their size and content are fixed without
    // storing any bytes.
    const HubFile sample = HubFile::seeded("voices/sample.wav", 256 * 1024, 21);
    hub.addRepo(HubRepo::of("dataset", kOwner, "samples.v1", {sample, HubFile::seeded("voices/other.wav", 128 * 1024, 22)}));
    // Fixed files hold the real archive bytes, and their size is the archive's length.
    const HubFile libs = HubFile::fixed("kora-libs.7z", make7z({{"lib/libkora_demo.txt", "kora demo library\n"}}, password));
    hub.addRepo(HubRepo::of("model", kOwner, "shared-libs", {libs}));
    const HubFile torch = HubFile::fixed("torch-mini.7z", make7z({{"torch-mini/version.txt", "2.1.0-demo\n"},
                                                                 {"torch-mini/lib/libtorch_demo.txt", "torch\n"}},
                                                                password));
    hub.addRepo(HubRepo::of("model", kOwner, "torch-mini", {torch}));
    // What every plan fetches besides the module's own repositories.
    const int64_t shared = sample.size + libs.size + torch.size;
    std::map<std::string, int64_t> fetched;
    for (const std::string &name : moduleNames) {
        // Every module's weights and config use the same seeds and sizes, so they have the same
        // content and digest across modules.
        const HubFile weights = HubFile::seeded("weights.bin", 3 * 1024 * 1024, 31);
        const HubFile config = HubFile::seeded("config.json", 512, 32);
        // README.md is left out by the plan's ignore pattern.
        hub.addRepo(HubRepo::of("model", kOwner, name + "-weights", {weights, config, HubFile::seeded("README.md", 300, 33)}));
        std::map<std::string, std::string> files = {{name, demoProgram(programPath, name)},
                                                    {"config/settings.json", "{\"demo\": true}\n"}};
        // With a real program, the test module also gets its script as a second top-level file.
        if (!programPath.empty())
            files["script.txt"] = testModuleScript(name);
        const HubFile app = HubFile::fixed(name + ".7z", make7z(files, password));
        hub.addRepo(HubRepo::of("model", kOwner, name + "-app", {app}));
        // Only weights and config count from the module's repository: README.md is ignored by the
        // plan, and other.wav is not the dataset file the plan names.
        fetched[name] = shared + weights.size + config.size + app.size;
    }
    return fetched;
}

std::string DemoDownloads::sizeText(int64_t bytes)
{
    char text[32];
    // Two significant digits: 3758096 bytes divided by 1073741824 is about 0.0035, printed as
    // 0.0035GB.
    std::snprintf(text, sizeof text, "%.2gGB", double(bytes) / 1073741824.0);
    return text;
}

}  // namespace fakeserver
