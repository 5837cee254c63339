// The QR login: a stored token used at once, or a QR code from the login
// service, shown and polled until it is scanned; every failure offers the
// refresh overlay.
#include "module/app/KoraLogin/LoginWidget.h"

#include "kit/core/Console.h"
#include "kit/core/JsonParse.h"
#include "module/app/KoraLogin/CheckStatusThread.h"
#include "module/app/KoraLogin/LoginGlobals.h"
#include "module/app/KoraLogin/QwidgetSignalBus.h"
#include "module/app/KoraLogin/RequestThread.h"
#include "module/common/utils/RegSetting.h"
#include "module/tools/Encryptor.h"

#include <QDeadlineTimer>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

using Json = nlohmann::ordered_json;

// The same key is used both to read and to write the encrypted token.
const QString kTokenKey = QStringLiteral("token");

// A stored value as text: written as text by this program, as UTF-8 bytes by
// the main program.
QString storedText(const QVariant &value)
{
    // Bytes are decoded as UTF-8; any other stored type goes through toString, so a missing value
    // becomes empty text.
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QString decryptFailureText(DecryptFailure failure)
{
    switch (failure) {
    case DecryptFailure::NotOneColon: return QStringLiteral("not exactly one \":\"");
    case DecryptFailure::BadBase64: return QStringLiteral("invalid Base64");
    case DecryptFailure::BadIvLength: return QStringLiteral("IV is not 16 bytes");
    case DecryptFailure::BadCipherLength: return QStringLiteral("cipher text is not whole blocks");
    case DecryptFailure::BadPadding: return QStringLiteral("padding is incorrect");
    case DecryptFailure::BadUtf8: return QStringLiteral("not UTF-8");
    case DecryptFailure::None: break;
    }
    // Reached for DecryptFailure::None and for any value outside the listed cases.
    return QStringLiteral("cannot decrypt");
}

// The answer's code when it is a number equal to one of ours.
bool codeIs(const Json &answer, int code)
{
    const auto it = answer.find("code");
    // The comparison is done on doubles, so 1003 and 1003.0 both match, while the string "1003"
    // does not.
    return it != answer.end() && it->is_number() && it->get<double>() == double(code);
}

// The answer's message as the toast shows it; empty when it has none.
QString messageOf(const Json &answer)
{
    const auto it = answer.find("msg");
    // A missing or non-string "msg" gives an empty toast text.
    return it != answer.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

}  // namespace

void LoginWidget::init_reg_settings()
{
    if (ended_)
        return;
    const QString stored = storedText(RegWindowSettings.getValue(kTokenKey, QString()));
    // Stored text shorter than 10 characters, including none at all, skips decryption and goes
    // straight to a fresh QR login.
    if (stored.size() < 10) {
        emit mainQwidgetSignal.show_main();
        on_reload_ajax();
        return;
    }
    std::optional<QString> clear;
    QString why;
    // Decryption can fail by returning nothing or by throwing; both paths leave their reason in
    // why.
    try {
        DecryptFailure failure = DecryptFailure::None;
        clear = Encryptor.decrypt(stored, &failure);
        if (!clear)
            why = decryptFailureText(failure);
    } catch (const std::exception &e) {
        why = QString::fromUtf8(e.what());
    }
    if (!clear) {
        kora::consoleLine(QStringLiteral("解密获取token出错：") + why);
        emit mainQwidgetSignal.show_main();
        // The token is dropped so the QR path starts without it.
        usertoken.reset();
        on_reload_ajax();
        showToast(QStringLiteral("登录信息失效，请重新登录！"));
        return;
    }
    // A stored token skips the QR code entirely and starts the main program at once.
    usertoken = *clear;
    label_7->setText(QStringLiteral("登录成功，正在启动"));
    login_ok();
}

void LoginWidget::on_reload_ajax()
{
    if (ended_)
        return;
    // The placeholder picture and text are shown while the request is in flight.
    reload_button();
    const kora::FormPairs fields = {
        {QStringLiteral("version"), QString::number(KoraloginVersion)},
        {QStringLiteral("t"), kora::login::timeText(kora::login::unixSeconds())},
    };
    threadAjax->set_params(KoraLoginHost + QStringLiteral("/wechat/get_login_qr"), fields);
    threadAjax->start();
}

void LoginWidget::on_ajax_finished(bool state, const QString &text)
{
    threadAjax->quit();
    // The request thread is stopped and joined before the result is used, so on_reload_ajax can
    // start it again.
    threadAjax->wait();
    if (ended_)
        return;
    if (!state) {
        reload_show_qr();
        showToast(QStringLiteral("接口请求失败，请重试！"));
        return;
    }
    const std::optional<Json> parsed = kora::parseJson(text.toStdString());
    // Text that cannot be parsed, or that is not an object, becomes an empty object, so every
    // lookup below finds nothing and the flow ends in the refresh offer with an empty message.
    const Json answer = parsed && parsed->is_object() ? *parsed : Json::object();
    // Only the code: the answer's fields would let anyone follow the login.
    const auto code = answer.find("code");
    kora::consoleLine(QStringLiteral("接口返回结果：")
                      + (code != answer.end() ? QString::fromStdString(code->dump()) : QStringLiteral("1001")));
    if (!parsed)
        kora::consoleLine(QStringLiteral("解析json数据失败：") + QStringLiteral("not JSON text"));

    if (codeIs(answer, 1003)) {
        reload_show_qr();
        showToast(messageOf(answer));
        return;
    }
    const auto data = answer.find("data");
    // The code path only continues when data is a non-empty object that has a "loginurl" key.
    if (data != answer.end() && data->is_object() && !data->empty() && data->contains("loginurl")) {
        const Json &url = (*data)["loginurl"];
        // A loginurl that is not a string becomes empty, and check_login_status then finds no
        // picture and offers a refresh.
        loginurl = url.is_string() ? QString::fromStdString(url.get<std::string>()) : QString();
        checkdata = *data;
        // The URL is blanked rather than removed, so the poll sends "loginurl" as an empty field
        // along with every other member of data, in order.
        checkdata["loginurl"] = "";
        check_login_status();
        return;
    }
    reload_show_qr();
    showToast(messageOf(answer));
}

void LoginWidget::check_login_status()
{
    if (ended_)
        return;
    QByteArray bytes;
    if (!loginurl.isEmpty()) {
        // The window waits for the picture: both attempts share one bound.
        const QDeadlineTimer deadline(options_.timeouts.pictureTotal);
        // At most two attempts are made, and the loop stops at the first non-empty body or when
        // the shared deadline expires.
        for (int attempt = 0; attempt < 2 && bytes.isEmpty() && !deadline.hasExpired(); ++attempt) {
            using std::chrono::milliseconds;
            // Clamping the wait to at least 1 ms matters because getPicture replaces a zero limit
            // with the full pictureTotal.
            const milliseconds left = std::max(
                milliseconds(1), std::chrono::duration_cast<milliseconds>(deadline.remainingTimeAsDuration()));
            const kora::login::PictureReply reply = kora::login::getPicture(loginurl, options_.timeouts, left);
            if (!reply.error.isEmpty())
                kora::consoleLine(QStringLiteral("下载二维码图片失败：") + reply.error);
            // The body is kept whatever the HTTP status; an error page fails loadFromData below.
            bytes = reply.bytes;
        }
    }
    QPixmap picture;
    if (bytes.isEmpty() || !picture.loadFromData(bytes)) {
        // Nothing to scan: the same offer as a failed request.
        reload_show_qr();
        showToast(QStringLiteral("接口请求失败，请重试！"));
        return;
    }
    pushButton_qr->setIcon(QIcon(picture));

    // A poll still running for an earlier code is stopped and joined before the new one starts
    // with the counter reset.
    if (CheckThread->isRunning()) {
        CheckThread->stop();
        CheckThread->wait();
    }
    check_index = 0;
    CheckThread->set_params(kora::login::formFieldsOf(checkdata));
    CheckThread->start();
}

void LoginWidget::on_check_finished(bool state, const QString &text, int run)
{
    // A report of an earlier poll run belongs to a QR code no longer shown.
    if (ended_ || run != CheckThread->currentRun())
        return;
    if (!state) {
        reload_show_qr();
        showToast(QStringLiteral("登录失败，请重试"));
        return;
    }
    // check_index is compared before it is raised: with check_count at 3, reports 1 to 4 are
    // handled and the fifth ends with the timeout.
    if (check_index > check_count) {
        reload_show_qr();
        showToast(QStringLiteral("扫码超时，请重新获取"));
        return;
    }
    ++check_index;

    const std::optional<Json> answer = kora::parseJson(text.toStdString());
    if (!answer || !answer->is_object()) {
        kora::consoleLine(QStringLiteral("获取json失败：")
                          + (answer ? QStringLiteral("not a JSON object") : QStringLiteral("not JSON text")));
        reload_show_qr();
        showToast(QStringLiteral("登录失败，请重试 -002"));
        return;
    }
    if (codeIs(*answer, 1003) || codeIs(*answer, 1004)) {
        reload_show_qr();
        showToast(messageOf(*answer));
        return;
    }
    const auto data = answer->find("data");
    if (data == answer->end() || !data->is_object())
        return;
    const auto token = data->find("usertoken");
    if (token == data->end() || !token->is_string() || token->get_ref<const std::string &>().empty())
        return;

    usertoken = QString::fromStdString(token->get<std::string>());
    // Polling is stopped and its thread joined before the main program is launched.
    CheckThread->stop();
    CheckThread->quit();
    CheckThread->wait();
    label_7->setText(QStringLiteral("登录成功，正在启动"));
    try {
        // The token is stored encrypted; init_reg_settings decrypts it on the next start.
        RegWindowSettings.setValue(kTokenKey, Encryptor.encrypt(*usertoken));
    } catch (const std::exception &e) {
        // The login still goes on; only the next start asks again.
        kora::consoleLine(QStringLiteral("保存token出错：") + QString::fromUtf8(e.what()));
    }
    login_ok();
}

void LoginWidget::reload_button()
{
    // Any earlier toast is cleared first.
    hideToast();
    pushButton_qr->setIcon(QIcon(QStringLiteral(":/images/static/qr_load.png")));
    // The refresh overlay is hidden here; reload_show_qr shows it again afterwards.
    pushButton_zhezhao->hide();
    pushButton_qr->show();
    pushButton_start->hide();
    label_7->setText(QStringLiteral("微信扫码关注公众号自动登录"));
}

void LoginWidget::reload_show_qr()
{
    // The scan counter restarts for the next code.
    check_index = 0;
    reload_button();
    CheckThread->stop();
    pushButton_zhezhao->show();
    showToast(QStringLiteral("请重新扫码登录"));
}

void LoginWidget::login_ok()
{
    pushButton_qr->hide();
    pushButton_zhezhao->hide();
    pushButton_start->show();
    // The start button replaces the QR code and overlay before the main program is launched.
    start_main_exe();
}

void LoginWidget::showToast(const QString &message, bool isClose)
{
    label_toast->show();
    label_toast->setText(message);
    // The 5000 ms timer is started only when isClose is set.
    if (isClose)
        toastTimer->start(5000);
}

void LoginWidget::hideToast()
{
    label_toast->hide();
    // The text is cleared as well as the label hidden.
    label_toast->setText(QString());
}
