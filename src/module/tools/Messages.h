#pragma once
// Feedback to the user: questions, notification bars, the browser, the
// clipboard and the success sound. Without a window of their own, questions
// and bars appear over the main window.
#include <QString>

class QWidget;

class toolMessage
{
public:
    // A modal question; true only when the confirm button was pressed.
    static bool showMessage(const QString &message, const QString &title = QStringLiteral("提示"),
                            QWidget *window = nullptr, const QString &yesButton = QStringLiteral("确定"),
                            const QString &cancelButton = QStringLiteral("取消"));
    // A notification bar of the kind named by `icon` ("success", "error",
    // "warning", "info"; anything else: info). It closes itself after 2.5 s
    // unless isColse is false. Returns at once.
    static void showToast(const QString &content, const QString &title = QString(),
                          const QString &icon = QStringLiteral("success"), QWidget *window = nullptr,
                          bool isColse = true);
    // Opens a web or mail address in the user's programs; other kinds of
    // address are refused with a console line.
    static void openUrl(const QString &url);
    // Starts the success sound and returns at once.
    static void playSuccess();
    // Puts the text on the clipboard, then tells the user so.
    static void copy(const QString &text, const QString &msg = QStringLiteral("内容已复制"));
    // Shows the product's domain and name where a text names the model hub's.
    static QString _message_check(const QString &message);
};

inline constexpr toolMessage Messages{};
