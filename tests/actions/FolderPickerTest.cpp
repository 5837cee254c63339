/*
 * Tests the install-folder picker on fake volumes below a temporary folder. FolderSelector checks
 * a typed path, shows the model size, the room needed and the chosen volume's free room, and
 * completes a folder so it ends in KoraAImodules. FolderSelectorWidget runs it as a modal box
 * whose get_selected_folder returns the created folder, or nothing on cancel. Dialog tests queue
 * their answers in a DialogScript before run opens the picker, then wait for every step and check
 * that no unexpected box appeared.
 */
#include "ActionsTestSupport.h"
#include "forms/FormTestSupport.h"

#include "kit/core/PathClean.h"
#include "kit/fluent/Theme.h"
#include "widgets/WidgetTestSupport.h"

#include <QStorageInfo>

#include <unistd.h>

using namespace actionstest;
using folderselector::FolderSelector;
using folderselector::FolderSelectorWidget;
using Json = nlohmann::ordered_json;

namespace {

// A null proposal leaves install_path out of btninfo; the size text is parsed by the picker, so
// callers pass malformed ones on purpose.
Json pickerRecord(const char *size = "8GB", const QString &proposal = QString())
{
    Json r = {{"id", "7"}, {"name", "demo"}, {"imgurl", ""},
              {"btninfo", {{"name", "demo"}, {"title", "演示模块"}, {"size", size}}}};
    if (!proposal.isNull())
        r["btninfo"]["install_path"] = proposal.toStdString();
    return r;
}

class FolderPicker : public ActionsTest {
protected:
    // The error line's text, or empty while it is hidden.
    static QString errorLine(const FolderSelector &p)
    {
        // CaptionLabel_3 is the error line; its text is only read while shown, since a hidden line
        // keeps its old text.
        return p.CaptionLabel_3->isHidden() ? QString() : p.CaptionLabel_3->text();
    }

    // Runs the picker for record with its dialogs answered by script.
    std::optional<QString> run(const Json &record, DialogScript &script)
    {
        // get_selected_folder blocks in the modal loop while the queued script answers the boxes;
        // finish then waits for any step left.
        FolderSelectorWidget picker(record);
        const std::optional<QString> result = picker.get_selected_folder();
        finish(script);
        // Any box the script had no step for counts as unexpected and its text is reported.
        EXPECT_EQ(script.unexpected, 0) << script.unexpectedTexts.join(u'|').toStdString();
        return result;
    }
};

}  // namespace

TEST_F(FolderPicker, SizeTextGivesTheSizeAndHintLines)
{
    // Room needed is the size plus 8 GB: 8.2 gives 16.2 and 12.5 gives 20.5, a whole number shows
    // one decimal, and a prefix before the number is skipped. 9.99 plus 8 shows every digit of the
    // double, 17.990000000000002.
    const struct {
        const char *size;
        const char *sizeLine;
        const char *hint;
    } cases[] = {
        {"8.2GB", "模型大小:8.2GB  所需空间:16.2GB", "请确保磁盘空间不小于16.2GB"},
        {"8GB", "模型大小:8.0GB  所需空间:16.0GB", "请确保磁盘空间不小于16.0GB"},
        {"约12.5GB", "模型大小:12.5GB  所需空间:20.5GB", "请确保磁盘空间不小于20.5GB"},
        {"9.99GB", "模型大小:9.99GB  所需空间:17.990000000000002GB", "请确保磁盘空间不小于17.990000000000002GB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        FolderSelector p(nullptr, pickerRecord(c.size));
        EXPECT_EQ(p.CaptionLabel_5->text(), QString::fromUtf8(c.sizeLine));
        EXPECT_EQ(p.CaptionLabel_2->text(), QString::fromUtf8(c.hint));
        EXPECT_EQ(p.title_3->text(), QStringLiteral("演示模块"));
        EXPECT_FALSE(p.iconLabel->pixmap().isNull());  // the loading picture stands in
        EXPECT_TRUE(errorLine(p).isEmpty());
        EXPECT_EQ(p.LineEdit->placeholderText(), QStringLiteral("请选择安装路径"));
    }
    // A space before GB, lower case, MB and empty text all make the widget's constructor throw
    // before any box opens.
    for (const char *bad : {"8.2 GB", "8.2gb", "500MB", ""}) {
        SCOPED_TRACE(bad);
        try {
            FolderSelectorWidget picker(pickerRecord(bad));
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error &error) {
            EXPECT_STREQ(error.what(), "Invalid size format");
        }
        EXPECT_TRUE(window.findChildren<folderselector::CustomMessageBox *>().isEmpty());
    }
}

TEST_F(FolderPicker, PathTestOnThreeVolumes)
{
    const QString d = volume("d");
    // Empty, blank and relative paths fail the drive check; with three volumes a path on sys is
    // refused outright; a space, non-ASCII text, a colon or a backslash fails the character check;
    // the last two pass.
    const struct {
        QString path;
        const char *error;  // nullptr: passes
    } cases[] = {
        {QString(), "盘符不正确"},
        {QStringLiteral("   "), "盘符不正确"},
        {QStringLiteral("models/x"), "盘符不正确"},
        {volume("sys") + QStringLiteral("/x"), "模块不能安装在C盘，请选择其他盘符。"},
        {d + QStringLiteral("/Program Files/x"), "路径只能包含英文或数字"},
        {d + QStringLiteral("/模型"), "路径只能包含英文或数字"},
        {d + QStringLiteral("/a:b"), "路径只能包含英文或数字"},
        {d + QStringLiteral("/a\\b"), "路径只能包含英文或数字"},
        {QStringLiteral("/no-such-volume/x"), "选择的盘符不存在，请重新选择。"},
        {d + QStringLiteral("/My_models-2.1/x"), nullptr},
        {d + QStringLiteral("//a/./b/../c/"), nullptr},
    };
    // One picker serves every case, with folder_path reset first so a passing case can't leak into
    // the next.
    FolderSelector p(nullptr, pickerRecord());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        p.folder_path.reset();
        const bool passed = p.select_folder_done(c.path);
        EXPECT_EQ(passed, c.error == nullptr);
        EXPECT_EQ(errorLine(p), c.error ? QString::fromUtf8(c.error) : QString());
        // OK is enabled exactly when the path passes.
        EXPECT_EQ(p.PrimaryPushButton->isEnabled(), c.error == nullptr);
        if (passed) {
            EXPECT_EQ(p.folder_path, kora::cleanFolderPath(c.path));
        }
    }
    // A volume that can't be measured reads as missing.
    volumes.free[d] = std::nullopt;
    EXPECT_FALSE(p.select_folder_done(d + QStringLiteral("/x")));
    EXPECT_EQ(errorLine(p), QStringLiteral("选择的盘符不存在，请重新选择。"));
}

// On the machine's real volumes a folder outside every drive root (below
// /tmp, say) is on a volume all the same: it passes, with that volume's room.
TEST_F(FolderPicker, AnyFolderOnAMountedVolumePassesWithThatVolumesRoom)
{
    // The real provider applies while the path is checked; two drives in the list avoid the
    // system-volume question.
    platform::setVolumeProvider(nullptr);
    KoraGlobals.drivesList = {QStringLiteral("/a"), QStringLiteral("/b")};  // two drives: no system-volume rule
    const QString temp = QFileInfo(QDir::tempPath()).canonicalFilePath();
    // The free-room line is expected to begin with the mount point of the temporary folder.
    const QString volume = QStorageInfo(temp).rootPath();
    FolderSelector p(nullptr, pickerRecord("0.01GB"));
    const bool passed = p.select_folder_done(temp + QStringLiteral("/kora-picker/models"));
    platform::setVolumeProvider(&volumes);
    // A 0.01 GB model needs 8.01 GB, so with under 9 GB free the outcome depends on the machine
    // and the test skips instead.
    if (QStorageInfo(temp).bytesAvailable() < 9 * GB)
        GTEST_SKIP() << "too little room below " << temp.toStdString();
    EXPECT_TRUE(passed) << errorLine(p).toStdString();
    EXPECT_EQ(errorLine(p), QString());
    EXPECT_TRUE(p.CaptionLabel_2->text().startsWith(volume + QStringLiteral("盘剩余空间：")))
        << p.CaptionLabel_2->text().toStdString();
}

TEST_F(FolderPicker, FreeSpaceLineAndTheRequiredBytes)
{
    const QString d = volume("d");
    // Free room shows in GB rounded to at most two decimals: 123.456 GB shows 123.46 and 100 GB
    // shows 100.0. An 8 GB model needs 16 GB, so exactly 16 GB passes while one byte less fails
    // though it still shows 16.0.
    const struct {
        qint64 free;
        const char *number;
        const char *error;
    } cases[] = {
        {100 * GB, "100.0", nullptr},
        {qint64(123.456 * GB), "123.46", nullptr},
        {16 * GB, "16.0", nullptr},
        {16 * GB - 1, "16.0", "磁盘空间不足8.0，请重新选择。"},
        {0, "0.0", "磁盘空间不足8.0，请重新选择。"},
    };
    FolderSelector p(nullptr, pickerRecord("8GB"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.free);
        // The free size is changed between checks on the same picker, and the line reflects the
        // latest value.
        volumes.free[d] = c.free;
        EXPECT_EQ(p.select_folder_done(d + QStringLiteral("/m")), c.error == nullptr);
        EXPECT_EQ(p.CaptionLabel_2->text(), d + QStringLiteral("盘剩余空间：") + QString::fromUtf8(c.number)
                                                 + QStringLiteral("GB"));
        EXPECT_EQ(errorLine(p), c.error ? QString::fromUtf8(c.error) : QString());
    }
    // A later test that stops before measuring keeps the last line.
    p.select_folder_done(QStringLiteral("relative"));
    EXPECT_EQ(p.CaptionLabel_2->text(), d + QStringLiteral("盘剩余空间：0.0GB"));
}

TEST_F(FolderPicker, CompletionEndsInTheBaseFolderName)
{
    // The name is appended after cleaning the path, unless the text already ends in KoraAImodules:
    // "/myKoraAImodules" is kept as it ends in it, "/koraaimodules" gets it appended as the match
    // is case-sensitive, and "/../.." cleans to "/".
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"/", "/KoraAImodules"},
        {"/foo", "/foo/KoraAImodules"},
        {"/foo/", "/foo/KoraAImodules"},
        {"/foo/KoraAImodules", "/foo/KoraAImodules"},
        {"/foo/KoraAImodules/", "/foo/KoraAImodules"},
        {"/myKoraAImodules", "/myKoraAImodules"},
        {"/koraaimodules", "/koraaimodules/KoraAImodules"},
        {"//a/./b/../c", "/a/c/KoraAImodules"},
        {"/../..", "/KoraAImodules"},
    };
    FolderSelector p(nullptr, pickerRecord());
    for (const auto &c : cases) {
        // ensure_path_suffix returns the completed path and also writes it to folder_path and the
        // text field.
        EXPECT_EQ(p.ensure_path_suffix(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(p.folder_path, QString::fromUtf8(c.out));
        EXPECT_EQ(p.LineEdit->text(), QString::fromUtf8(c.out));
    }
}

TEST_F(FolderPicker, OkCompletesCreatesAndReturnsTheFolder)
{
    // An existing KoraAImodules folder is returned unchanged; a new path is completed and created
    // with its missing parents.
    const QString existing = volume("d") + QStringLiteral("/have/KoraAImodules");
    QDir().mkpath(existing);
    const struct {
        QString typed;
        QString expected;
    } cases[] = {
        {volume("d") + QStringLiteral("/new/deep"), volume("d") + QStringLiteral("/new/deep/KoraAImodules")},
        {existing, existing},
    };
    for (const auto &c : cases) {
        // A fresh script per case, since each run opens a new picker.
        DialogScript script(&window);
        script.picker([&](FolderSelector *p) {
            p->LineEdit->setText(c.typed);
            p->PrimaryPushButton->click();
        });
        EXPECT_EQ(run(pickerRecord(), script), c.expected);
        EXPECT_TRUE(QFileInfo(c.expected).isDir());
    }
}

TEST_F(FolderPicker, CancelEscapeAndEmptyFieldGiveNothing)
{
    const QString good = volume("d") + QStringLiteral("/m");
    // Escape and Cancel both give nothing and create no folder, even with a valid path typed.
    for (const bool escape : {false, true}) {
        DialogScript script(&window);
        script.picker([&](FolderSelector *p) {
            p->LineEdit->setText(good);
            if (escape)
                QTest::keyClick(&window, Qt::Key_Escape);
            else
                p->PushButton_2->click();
        });
        EXPECT_EQ(run(pickerRecord(), script), std::nullopt);
    }
    EXPECT_FALSE(QFileInfo::exists(good));

    QString emptyError;
    DialogScript script(&window);
    // OK on an empty field shows its own error and leaves the box open, so Cancel is pressed to
    // close it.
    script.picker([&](FolderSelector *p) {
        p->PrimaryPushButton->click();
        emptyError = errorLine(*p);
        p->PushButton_2->click();
    });
    EXPECT_EQ(run(pickerRecord(), script), std::nullopt);
    EXPECT_EQ(emptyError, QStringLiteral("安装路径不能为空"));
}

// A failing proposed install_path shows no error and keeps OK enabled on opening; the error
// appears only once OK is pressed.
TEST_F(FolderPicker, FailingProposalOpensQuietlyAndOkThenTellsWhy)
{
    QString opened, afterOk;
    bool okEnabled = false;
    DialogScript script(&window);
    script.picker([&](FolderSelector *p) {
        opened = errorLine(*p);
        okEnabled = p->PrimaryPushButton->isEnabled();
        p->PrimaryPushButton->click();
        afterOk = errorLine(*p);
        p->PushButton_2->click();
    });
    EXPECT_EQ(run(pickerRecord("8GB", QStringLiteral("/no-such-volume/KoraAImodules")), script), std::nullopt);
    EXPECT_EQ(opened, QString());
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(afterOk, QStringLiteral("选择的盘符不存在，请重新选择。"));
}

TEST_F(FolderPicker, SystemVolumeWithTwoVolumesAsksFirst)
{
    // With two volumes a path on sys asks a question rather than being refused as with three.
    setVolumes({"sys", "d"});
    const QString target = volume("sys") + QStringLiteral("/x/KoraAImodules");
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        QString question;
        bool stillOpen = false;
        FolderSelector *content = nullptr;
        DialogScript script(&window);
        script.picker([&](FolderSelector *p) {
            content = p;
            p->LineEdit->setText(volume("sys") + QStringLiteral("/x"));
            p->PrimaryPushButton->click();
        });
        // Answers the question box, yes or no by accept, and keeps its text.
        script.box(accept, &question);
        if (!accept) {
            // After a no, the picker must still be open with no error line, checked once the
            // question has gone, then cancelled.
            script.add([&](QWidget *) {
                if (window.findChildren<fluent::MessageBox *>().size() > 0)
                    return false;  // the question is still closing
                stillOpen = content->isVisible() && content->CaptionLabel_3->isHidden();
                content->PushButton_2->click();
                return true;
            });
        }
        const std::optional<QString> result = run(pickerRecord(), script);
        EXPECT_EQ(question, QStringLiteral("模块会随着推理变大，占用更多空间。确定要安装在C盘吗？"));
        EXPECT_EQ(result, accept ? std::optional<QString>(target) : std::nullopt);
        // The folder exists only when the question was accepted.
        EXPECT_EQ(QFileInfo(target).isDir(), accept);
        EXPECT_EQ(stillOpen, !accept);
    }
}

TEST_F(FolderPicker, UncreatableFolderShowsTheErrorLineAndStaysOpen)
{
    const QString d = volume("d");
    // A file where a folder should be; and a folder the user may not write.
    QFile blocker(d + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString locked = d + QStringLiteral("/locked");
    QDir().mkpath(locked);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                      | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // Switching back to uid 0 works because the real and saved uid stay 0 while the effective one
    // is changed.
    const bool asRoot = ::geteuid() == 0;
    for (const QString &typed : {d + QStringLiteral("/blocker/x"), locked + QStringLiteral("/x")}) {
        SCOPED_TRACE(typed.toStdString());
        QString error;
        bool stillOpen = false;
        DialogScript script(&window);
        script.picker([&](FolderSelector *p) {
            p->LineEdit->setText(typed);
            // Root may write anywhere: press OK as an unprivileged user.
            if (asRoot) {
                ASSERT_EQ(::seteuid(65534), 0);
            }
            p->PrimaryPushButton->click();
            if (asRoot) {
                ASSERT_EQ(::seteuid(0), 0);
            }
            error = errorLine(*p);
            stillOpen = p->isVisible();
            p->PushButton_2->click();
        });
        EXPECT_EQ(run(pickerRecord(), script), std::nullopt);
        // A file in the way and a read-only parent give the same error, and the box stays open.
        EXPECT_EQ(error, QStringLiteral("无法创建安装目录，请重新选择。"));
        EXPECT_TRUE(stillOpen);
    }
}

TEST_F(FolderPicker, FormTreeAndDesignTexts)
{
    // Builds the designer form on its own, so the texts checked are the design placeholders, not a
    // record's.
    QWidget host;
    folderselector::Ui_Form form;
    form.setupUi(&host);
    EXPECT_EQ(host.objectName(), QStringLiteral("Form"));
    EXPECT_EQ(host.windowTitle(), QStringLiteral("Form"));
    EXPECT_EQ(host.font().pointSize(), 21);
    EXPECT_EQ(host.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    const struct {
        QWidget *widget;
        const char *name;
        const char *text;  // nullptr: no text to check
    } widgets[] = {
        {form.title, "title", "选择安装路径"},
        {form.title_3, "title_3", "人脸融合模块"},
        {form.CaptionLabel_5, "CaptionLabel_5", "文件大小：8.5GB"},
        {form.CaptionLabel_4, "CaptionLabel_4", "下载到"},
        {form.PushButton, "PushButton", "浏览"},
        {form.CaptionLabel_2, "CaptionLabel_2", "E盘剩余空间：455GB"},
        {form.CaptionLabel_3, "CaptionLabel_3", "空间不足"},
        {form.PrimaryPushButton, "PrimaryPushButton", "确定"},
        {form.PushButton_2, "PushButton_2", "取消"},
        {form.iconLabel, "iconLabel", ""},
        {form.LineEdit, "LineEdit", nullptr},
        {form.HorizontalSeparator, "HorizontalSeparator", nullptr},
        {form.HorizontalSeparator_2, "HorizontalSeparator_2", nullptr},
    };
    for (const auto &w : widgets) {
        EXPECT_EQ(w.widget->objectName(), QString::fromLatin1(w.name));
        if (!w.text)
            continue;
        // Labels and buttons keep their text on different classes; each widget with a text is one
        // or the other.
        const QString text = qobject_cast<QLabel *>(w.widget) ? qobject_cast<QLabel *>(w.widget)->text()
                                                              : qobject_cast<QAbstractButton *>(w.widget)->text();
        EXPECT_EQ(text, QString::fromUtf8(w.text)) << w.name;
    }
    // Rows top to bottom.
    const QStringList rows = {"widget", "HorizontalSeparator_2", "widget_2", "widget_3", "widget_4",
                              "HorizontalSeparator", "widget_5"};
    // The layout must hold exactly these rows, in this order.
    ASSERT_EQ(form.verticalLayout->count(), rows.size());
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(form.verticalLayout->itemAt(i)->widget()->objectName(), rows[i]);
    EXPECT_EQ(form.widget->maximumHeight(), 40);
    EXPECT_EQ(form.HorizontalSeparator->maximumHeight(), 1);
    EXPECT_EQ(form.iconLabel->minimumSize(), QSize(75, 50));
    EXPECT_EQ(form.iconLabel->maximumSize(), QSize(75, 50));
    EXPECT_TRUE(form.iconLabel->hasScaledContents());
    EXPECT_EQ(form.horizontalLayout_3->spacing(), 9);
    EXPECT_EQ(form.horizontalLayout_4->spacing(), 15);
    EXPECT_EQ(form.horizontalLayout_2->count(), 3);  // no spacer in the path row
    EXPECT_EQ(form.CaptionLabel_3->property("lightColor").value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(form.CaptionLabel_4->property("darkColor").value<QColor>(), QColor(181, 181, 181));
    EXPECT_EQ(form.title->font().families(), QStringList{QStringLiteral("Microsoft YaHei")});
    EXPECT_TRUE(form.title_3->font().bold());
    EXPECT_EQ(form.PushButton->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(form.PrimaryPushButton->minimumWidth(), 80);

    // A host that already has a name is expected to keep it after setupUi rather than become
    // "Form".
    EXPECT_EQ(formtest::hostNameAfterSetup<folderselector::Ui_Form>(QStringLiteral("mine")), QStringLiteral("mine"));
}

TEST_F(FolderPicker, PicturesInBothThemes)
{
    // Saves a picture of the picker for each theme, with and without an error line.
    for (const fluent::Theme theme : {fluent::Theme::LIGHT, fluent::Theme::DARK}) {
        fluent::setTheme(theme);
        const QString suffix = theme == fluent::Theme::DARK ? QStringLiteral("dark") : QStringLiteral("light");
        for (const bool withError : {false, true}) {
            DialogScript script(&window);
            script.picker([&](FolderSelector *p) {
                p->LineEdit->setText(withError ? QStringLiteral("relative") : volume("d") + QStringLiteral("/m"));
                QTest::qWait(250);  // the fade-in
                widgettest::savePicture(&window, QStringLiteral("folder_picker_%1_%2")
                                                     .arg(withError ? QStringLiteral("error") : QStringLiteral("plain"),
                                                          suffix));
                p->PushButton_2->click();
            });
            // The proposal on d fills the field before the step changes it.
            run(pickerRecord("8.2GB", volume("d") + QStringLiteral("/KoraAImodules")), script);
        }
    }
    // Puts the light theme back so later tests draw as before.
    fluent::setTheme(fluent::Theme::LIGHT);
}
