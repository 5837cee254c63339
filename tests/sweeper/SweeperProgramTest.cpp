// The remover as a program of its own: Qt's standard texts show in Chinese,
// as in the other programs.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

TEST(SweeperProgram, QtTextsAreChinese)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QString::fromUtf8(SWEEPER_PROGRAM), {});
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not end";
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("QT-TEXT 取消"))) << out.toStdString();
}
