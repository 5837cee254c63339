#pragma once
// Shared pieces of the module-action tests: fake volumes over temporary
// folders, a shown main window, the fake web API, clean shared state, and a
// script that answers the modal boxes and pickers as they open.
#include "api/ApiTestSupport.h"
#include "kit/fluent/InfoBar.h"
#include "kit/fluent/MessageBox.h"
#include "module/common/globals/downProgress.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/globals/runexe_globals.h"
#include "module/common/utils/RegSetting.h"
#include "module/common/widgets/emailback/EmailBackWidget.h"
#include "module/common/widgets/folderselector/folderselector.h"
#include "platform/Volumes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>

namespace actionstest {

constexpr qint64 GB = 1073741824LL;

// Volumes whose roots are folders of a temporary tree; the first plays the
// system volume.
class FakeVolumes final : public platform::VolumeProvider {
public:
    QStringList list;
    std::map<QString, std::optional<qint64>> free;

    QStringList roots() const override { return list; }
    std::optional<qint64> freeBytes(const QString &root) const override
    {
        const auto it = free.find(root);
        return it == free.end() ? std::nullopt : it->second;
    }
    std::optional<qint64> totalBytes(const QString &root) const override { return freeBytes(root); }
};

// Answers the dialogs that open under the main window, one step per dialog,
// in order. A dialog that opens with no step left is rejected and counted.
class DialogScript : public QObject {
public:
    using Step = std::function<bool(QWidget *window)>;

    explicit DialogScript(QWidget *window) : window_(window)
    {
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start(10);
    }

    void add(Step step) { steps_.push_back(std::move(step)); }
    bool done() const { return steps_.empty() && running_ == 0; }
    int unexpected = 0;
    QStringList unexpectedTexts;

    // The next message box: records its text, presses yes or cancel.
    void box(bool yes, QString *text = nullptr, QString *yesText = nullptr)
    {
        add([=](QWidget *w) {
            auto *b = openDialog<fluent::MessageBox>(w);
            if (!b)
                return false;
            if (text)
                *text = b->contentLabel->text();
            if (yesText)
                *yesText = b->yesButton->text();
            (yes ? b->yesButton : b->cancelButton)->click();
            return true;
        });
    }

    // The next install-folder picker: act on its content.
    void picker(std::function<void(folderselector::FolderSelector *)> act)
    {
        add([act = std::move(act)](QWidget *w) {
            auto *shell = openDialog<folderselector::CustomMessageBox>(w);
            if (!shell)
                return false;
            act(shell->ui_widget);
            return true;
        });
    }

    // The next e-mail notice dialog: records its module id and cancels it.
    void notice(QString *moduleId)
    {
        add([=](QWidget *w) {
            auto *d = openDialog<EmailBackWidget>(w);
            if (!d)
                return false;
            *moduleId = d->moduleId;
            d->cancelButton->click();
            return true;
        });
    }

    // A visible dialog of that kind not handled yet, now marked handled.
    template <typename D>
    static D *openDialog(QWidget *window)
    {
        for (D *d : window->findChildren<D *>()) {
            if (d->isVisible() && !d->property("kora_test_handled").toBool()) {
                d->setProperty("kora_test_handled", true);
                return d;
            }
        }
        return nullptr;
    }

private:
    void poll()
    {
        if (scheduled_)
            return;
        if (!steps_.empty()) {
            // Run from a timer of its own: a step that opens a modal dialog
            // must not block this timer, which answers that dialog.
            scheduled_ = true;
            QTimer::singleShot(0, this, [this] {
                scheduled_ = false;
                if (steps_.empty())
                    return;
                Step step = std::move(steps_.front());
                steps_.pop_front();
                ++running_;
                const bool acted = step(window_);
                --running_;
                if (!acted)
                    steps_.push_front(std::move(step));
            });
            return;
        }
        for (QDialog *d : window_->findChildren<QDialog *>()) {
            if (d->isVisible() && !d->property("kora_test_handled").toBool()) {
                d->setProperty("kora_test_handled", true);
                if (auto *b = qobject_cast<fluent::MessageBox *>(d))
                    unexpectedTexts << b->contentLabel->text();
                ++unexpected;
                d->reject();
            }
        }
    }

    QWidget *window_;
    QTimer timer_;
    std::deque<Step> steps_;
    int running_ = 0;
    bool scheduled_ = false;
};

// Fake web API, a shown main window, fake volumes "sys", "d", "e" with 100 GB
// free each, and empty queue, running list and settings.
class ActionsTest : public apitest::ApiTest {
protected:
    void SetUp() override
    {
        apitest::ApiTest::SetUp();
        ASSERT_TRUE(tree.isValid());
        QFile::setPermissions(tree.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                               | QFileDevice::ReadOther | QFileDevice::ExeOther);
        setVolumes({"sys", "d", "e"});
        platform::setVolumeProvider(&volumes);
        window.resize(1000, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        KoraGlobals.app_self = &window;
        resetState();
    }

    void TearDown() override
    {
        for (fluent::InfoBar *bar : window.findChildren<fluent::InfoBar *>())
            delete bar;
        resetState();
        KoraGlobals.app_self = nullptr;
        platform::setVolumeProvider(nullptr);
        apitest::ApiTest::TearDown();
    }

    static void resetState()
    {
        KoraGlobals.drivesList.clear();
        for (const QString &name : DownProgress.downList.names())
            DownProgress.downList.remove(name);
        RunExeList.runProcessList.clear();
        RegModulespath.clearSettings();
        RegInstalled.clearSettings();
    }

    // Volumes named by folders below the tree, each with `freeGb` GB free.
    void setVolumes(const QStringList &names, qint64 freeBytes = 100 * GB)
    {
        volumes.list.clear();
        volumes.free.clear();
        for (const QString &name : names) {
            const QString root = volume(name);
            QDir().mkpath(root);
            volumes.list << root;
            volumes.free[root] = freeBytes;
        }
        KoraGlobals.drivesList.clear();
    }

    QString volume(const QString &name) const { return tree.path() + u'/' + name; }

    // Texts of the notification bars on show, oldest first.
    QStringList toasts() const
    {
        QStringList texts;
        for (fluent::InfoBar *bar : window.findChildren<fluent::InfoBar *>())
            texts << bar->contentLabel->text();
        return texts;
    }

    // Runs the event loop until the script has answered every step.
    void finish(DialogScript &script, int timeoutMs = 10000)
    {
        EXPECT_TRUE(apitest::waitUntil([&] { return script.done(); }, timeoutMs));
    }

    QTemporaryDir tree;
    FakeVolumes volumes;
    QWidget window;
};

}  // namespace actionstest
