/*
 * Tests SystemChecker's GPU, compiler, driver and OS probes against shell-script fakes of
 * nvidia-smi and nvcc. The fakes live in a fresh folder that is the whole PATH. SetUp creates the
 * folder and swaps PATH, and TearDown restores PATH and the tool timeout. The tests cover line
 * parsing and two-decimal rounding, the fallback entries and messages for missing, failing or
 * hanging tools, JSON key order, and the environment the tools receive.
 */
#include "module/common/globals/koraglobals.h"
#include "module/tools/SystemChecker.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

// Fake NVIDIA tools in a private folder that is the whole PATH.
class CapabilityProbeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter is static and shared by all tests, so each test gets a new folder: tools-1,
        // tools-2 and so on.
        folder = QDir(testenv::root()).filePath(QStringLiteral("tools-%1").arg(++counter));
        QDir().mkpath(folder);
        savedPath = qgetenv("PATH");
        // Only the fake folder is searched. This is why the scripts call /bin/sleep, /usr/bin/env
        // and /bin/grep by full path.
        qputenv("PATH", QFile::encodeName(folder));
    }
    void TearDown() override
    {
        qputenv("PATH", savedPath);
        // Restores the default, because the "hangs" case shortens the timeout to 300 ms.
        SystemChecker::setToolTimeout(10s);
    }

    // A tool that prints body; with the GPU query it prints query instead.
    void tool(const QString &name, const QByteArray &script)
    {
        const QString path = QDir(folder).filePath(name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + script);
        f.close();
        // Without the owner execute bit, the shell script could not be run as a command.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void smi(const QByteArray &query, const QByteArray &plain = "CUDA Version: 12.2\n", int queryExit = 0)
    {
        // The GPU query answers only to exactly these two arguments; any other call prints plain.
        // Both texts go inside single quotes, so neither may contain a single quote.
        tool(QStringLiteral("nvidia-smi"),
             "if [ \"$1\" = \"--query-gpu=name,memory.total,memory.used\" ] && [ \"$2\" = \"--format=csv,noheader\" ]; then\n"
             "printf '%s' '" + query + "'\nexit " + QByteArray::number(queryExit) + "\nfi\n"
             "printf '%s' '" + plain + "'\n");
    }

    static inline int counter = 0;
    QString folder;
    QByteArray savedPath;
};

TEST(GpuMemory, RoundsToTwoDecimalsWithTiesToEven)
{
    const std::vector<std::pair<qint64, const char *>> cases = {
        {12288, "12.0"}, {24564, "23.99"}, {11392, "11.12"}, {2944, "2.88"}, {8192, "8.0"}, {0, "0.0"}, {6144, "6.0"}, {1, "0.0"},
    };
    for (const auto &[mib, text] : cases) {
        const double size = SystemChecker::gibibytes(mib);
        EXPECT_EQ(SystemChecker::gpuName(QStringLiteral("G"), size), QStringLiteral("G %1GB").arg(QLatin1String(text))) << mib;
    }
    EXPECT_DOUBLE_EQ(SystemChecker::gibibytes(11392), 11.12);
}

// The last line supplies the name and size, while every line adds to the count, even a short one.
// A line whose memory does not parse is counted but does not replace the earlier values. A "\r\n"
// ending is accepted.
TEST_F(CapabilityProbeTest, GpuLines)
{
    struct Case {
        const char *what;
        QByteArray output;
        const char *name;
        int count;
        double size;
    };
    const std::vector<Case> cases = {
        {"one GPU", "NVIDIA GeForce RTX 3060, 12288 MiB, 512 MiB\r\n", "NVIDIA GeForce RTX 3060 12.0GB", 1, 12.0},
        {"the last of two", "A, 24564 MiB, 1 MiB\nB, 11392 MiB, 2 MiB\n", "B 11.12GB", 2, 11.12},
        {"a short line is counted", "A, 2944 MiB\nB, 2944 MiB, 0 MiB\n", "B 2.88GB", 2, 2.88},
        {"bad memory after a good line", "A, 8192 MiB, 1 MiB\nB, lots, 1 MiB\n", "A 8.0GB", 2, 8.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        smi(c.output);
        const Json gpu = SystemChecker::check_gpu();
        EXPECT_EQ(gpu["name"], c.name);
        EXPECT_EQ(gpu["count"], c.count);
        EXPECT_DOUBLE_EQ(gpu["size"].get<double>(), c.size);
        // The keys must stay in the order name, count, size, which ordered_json keeps.
        EXPECT_EQ(std::vector<std::string>({"name", "count", "size"}),
                  std::vector<std::string>({gpu.begin().key(), std::next(gpu.begin()).key(), std::next(gpu.begin(), 2).key()}));
    }
}

TEST_F(CapabilityProbeTest, GpuNotFound)
{
    const Json nothing = {{"name", "无GPU"}, {"count", 0}, {"size", 0}};
    struct Case {
        const char *what;
        std::function<void()> setUp;
        const char *line;
    };
    const std::vector<Case> cases = {
        {"not installed", [] {}, "没有获取到GPU相关的信息"},
        {"exit status 9", [&] { smi("", "", 9); }, "nvidia-smi 命令执行失败"},
        {"only short lines", [&] { smi("A, 1 MiB\n"); }, nullptr},
        {"empty output", [&] { smi(""); }, nullptr},
        {"hangs", [&] { tool(QStringLiteral("nvidia-smi"), "exec /bin/sleep 30\n"); SystemChecker::setToolTimeout(300ms); },
         "没有获取到GPU相关的信息"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the fake first, so the "not installed" case really finds no nvidia-smi.
        QFile::remove(QDir(folder).filePath(QStringLiteral("nvidia-smi")));
        c.setUp();
        testing::internal::CaptureStdout();
        const auto started = std::chrono::steady_clock::now();
        const Json gpu = SystemChecker::check_gpu();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(gpu, nothing);
        // The "hangs" script sleeps for 30 s. Finishing well under 5 s shows that the 300 ms
        // timeout kills it.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
        // A null line means the case does not check the printed output.
        if (c.line) {
            EXPECT_NE(out.find(c.line), std::string::npos) << out;
        }
    }
}

TEST_F(CapabilityProbeTest, CompilerAndDriverVersions)
{
    tool(QStringLiteral("nvcc"),
         "[ \"$1\" = \"--version\" ] || exit 3\n"
         "printf 'nvcc: NVIDIA (R) Cuda compiler driver\\nCuda compilation tools, release 12.3, V12.3.107\\n"
         "Build cuda_12.3.r12.3/compiler.33567101_0\\n'\n");
    // The query output has no trailing newline. The plain output carries the driver line that
    // check_cuda_version parses.
    smi("X, 1024 MiB, 0 MiB", "| NVIDIA-SMI 535.54   Driver Version: 535.54   CUDA Version: 12.2     |\n");
    Json nvcc = SystemChecker::check_nvcc_version();
    // The name comes from the cuda_… token on the Build line, and the size comes from the release
    // number.
    EXPECT_EQ(nvcc, Json({{"name", "cuda_12.3.r12.3"}, {"size", 12.3}}));
    EXPECT_EQ(SystemChecker::check_cuda_version(), Json({{"name", "CUDA Version 12.2"}, {"size", "12.2"}}));

    tool(QStringLiteral("nvcc"), "printf 'Cuda compilation tools, release 11.8, V11.8.89\\n'\n");
    nvcc = SystemChecker::check_nvcc_version();
    // Without a Build line the name falls back to "nvcc", while the size is still read from the
    // release.
    EXPECT_EQ(nvcc["name"], "nvcc");
    EXPECT_DOUBLE_EQ(nvcc["size"].get<double>(), 11.8);

    tool(QStringLiteral("nvcc"), "exit 1\n");
    smi("", "No devices were found\n");
    testing::internal::CaptureStdout();
    nvcc = SystemChecker::check_nvcc_version();
    const Json cuda = SystemChecker::check_cuda_version();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(nvcc["name"], "nvcc");
    // A failing nvcc still yields a float size of 0.0, and it prints a message.
    EXPECT_TRUE(nvcc["size"].is_number_float());
    EXPECT_EQ(nvcc["size"].get<double>(), 0.0);
    EXPECT_TRUE(cuda["name"].is_null());
    EXPECT_EQ(cuda["size"], "");
    EXPECT_NE(out.find("check_nvcc_version 异常："), std::string::npos) << out;
    // Output without a CUDA version gives a null name and an empty size, with nothing printed. A
    // missing tool, by contrast, is reported (see MachineWithoutNvidiaTools).
    EXPECT_EQ(out.find("check_cuda_version"), std::string::npos) << "a missing pattern is no failure";
}

// The NVIDIA tools are not ours: they see none of our settings.
TEST_F(CapabilityProbeTest, ToolsInheritNoneOfOurSettings)
{
    qputenv("KORA_DEV_TOKEN", "dev-token");
    // The script fails if any KORA_ variable is visible to it. The parsed 12.3 proves that the
    // child environment had none.
    tool(QStringLiteral("nvcc"), "if /usr/bin/env | /bin/grep -q '^KORA_'; then exit 1; fi\n"
                                 "printf 'Cuda compilation tools, release 12.3, V12.3.107\\n'\n");
    const Json nvcc = SystemChecker::check_nvcc_version();
    // Unset before the assertion, so the variable does not leak into later tests even when the
    // check fails.
    qunsetenv("KORA_DEV_TOKEN");
    EXPECT_DOUBLE_EQ(nvcc["size"].get<double>(), 12.3) << nvcc.dump();
}

// With no fakes in the folder, get_device_info still fills check_device with the keys OS, GPU,
// NVCC and CUDA in that order, each with its fallback value.
TEST_F(CapabilityProbeTest, MachineWithoutNvidiaTools)
{
    testing::internal::CaptureStdout();
    SystemChecker::get_device_info();
    const std::string out = testing::internal::GetCapturedStdout();
    const Json &d = koraGlobals().check_device;
    std::vector<std::string> keys;
    for (auto it = d.begin(); it != d.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, std::vector<std::string>({"OS", "GPU", "NVCC", "CUDA"}));
    EXPECT_EQ(d["GPU"], Json({{"name", "无GPU"}, {"count", 0}, {"size", 0}}));
    EXPECT_EQ(d["NVCC"]["name"], "nvcc");
    EXPECT_TRUE(d["CUDA"]["name"].is_null());
    EXPECT_EQ(d["CUDA"]["size"], "");
    EXPECT_FALSE(d["OS"]["name"].get<std::string>().empty());
    EXPECT_NE(out.find("check_cuda_version 异常："), std::string::npos);
}

// osEntry takes PRETTY_NAME without its trailing parenthesized part, or else NAME plus VERSION_ID.
// It strips single or double quotes, and size is VERSION_ID. Empty input gives "Linux" with an
// empty size.
TEST(OsEntry, FromOsRelease)
{
    EXPECT_EQ(SystemChecker::osEntry(QStringLiteral("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                                                    "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nID=debian\n")),
              Json({{"name", "Debian GNU/Linux 12"}, {"size", "12"}}));
    EXPECT_EQ(SystemChecker::osEntry(QStringLiteral("NAME=Ubuntu\nVERSION_ID='22.04'\n")),
              Json({{"name", "Ubuntu 22.04"}, {"size", "22.04"}}));
    EXPECT_EQ(SystemChecker::osEntry(QString()), Json({{"name", "Linux"}, {"size", ""}}));
}

}  // namespace
