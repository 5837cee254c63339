/*
 * Plays the web API on a FakeServer. The constructor builds the demo catalogue as JSON records and
 * registers routes for signed POSTs under /api/, for the pages, for the installer download and for
 * generated pictures. Each /api/ call goes to handle, which checks the t/sign pair, then answers
 * with a test's replacement from setData if there is one, otherwise with a built-in answer for the
 * path, always wrapped by envelope. After construction the catalogue, replacements, plan provider
 * and installer bytes are read and written under mutex_, and readers work on copies. The route
 * lambdas keep this, so the object must outlive serving.
 */
#include "FakeWebApi.h"

#include "DemoShowcase.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QColor>
#include <QImage>

#include <iconv.h>

#include <set>
#include <stdexcept>

namespace fakeserver {
namespace {

// The demo's terms of use: an HTML page in UTF-8.
std::string termsPage()
{
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>使用协议</title></head><body>\n"
                       "<h2>柯拉AI 使用协议（演示）</h2>\n"
                       "<p>欢迎使用柯拉AI。这是演示服务提供的使用协议页面，正文仅供测试界面使用。</p>\n";
    // Appends twelve numbered articles so the page is long enough to scroll.
    for (int i = 1; i <= 12; ++i)
        html += "<p><b>第" + std::to_string(i) + "条</b> 用户在使用本软件及其中的模块时，应遵守所在地的法律法规，"
                "不得利用本软件从事任何违法活动。模块由各自的作者提供，其输出内容由使用者自行负责。</p>\n";
    html += "<p>更多内容请访问 <a href=\"https://example.com/terms\">官网</a>。</p>\n</body></html>\n";
    return html;
}

// The demo's privacy policy: plain text (UTF-8 here; served as GBK).
std::string privacyText()
{
    // Returned as UTF-8; the /pages/ route converts it with gbkBytes before serving, so the text
    // must stay representable in GBK or the request throws.
    return "柯拉AI 隐私政策（演示）\n\n"
           "我们只收集提供服务所必需的信息：设备标识、软件版本与显卡信息。\n"
           "这些信息用于下载计划与兼容性检查，不会出售给任何第三方。\n"
           "你可以随时在设置中清除本机保存的登录信息。\n";
}

std::string md5Hex(const std::string &text)
{
    // QByteArray::toHex gives lower-case hex, so signFor's result is compared against a lower-case
    // sign.
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5).toHex().toStdString();
}

// The only file the /download/ route serves; startupData uses the same name for the offer's
// download URL and exename.
const std::string kInstallerName = "KoraSetup.exe";

// One catalogue entry; the constructor copies these fields into the module's JSON record and its
// btninfo. sort is the category listFor filters on.
struct DemoModule {
    const char *id;
    const char *name;
    const char *title;
    const char *desc;
    const char *size;
    int vercode;
    bool isupdate;
    bool yugao;
    bool ondown;
    const char *sort;
    std::vector<const char *> tags;
};

const std::vector<DemoModule> &demoModules()
{
    // Built once on first use; the order here is the catalogue's list order.
    static const std::vector<DemoModule> list = {
        {"101", "PaintPal", "画境 AI 绘画", "输入一句话，生成一幅画。", "4.2GB", 3, true, false, true, "image", {"绘画", "文生图"}},
        {"102", "VoiceClone", "声临其境 声音克隆", "三十秒样本复刻你的声音。", "2.8GB", 5, false, false, true, "audio", {"语音", "克隆"}},
        {"103", "FaceFix", "焕颜 老照片修复", "修复模糊、划痕与褪色。", "1.6GB", 2, true, false, true, "image", {"修复"}},
        {"104", "StoryWriter", "妙笔 写作助手", "即将上线，敬请期待。", "6.0GB", 1, false, true, false, "text", {"写作", "大模型", "预告"}},
        {"105", "SubtitleMaker", "字幕通 自动字幕", "识别视频语音，生成双语字幕。", "3.1GB", 4, false, false, true, "audio", {"字幕", "语音识别", "翻译", "视频", "双语", "批量", "离线", "免费"}},
        {"106", "CodeBuddy", "码友 编程助手", "读懂代码，补全与解释。", "7.4GB", 2, false, false, false, "text", {"编程"}},
        {"107", "PhotoMatting", "一键抠图", "人像与商品抠图，边缘细腻。", "0.9GB", 3, false, false, true, "image", {"抠图", "电商"}},
        {"108", "MusicGen", "乐想 AI 作曲", "输入风格与情绪，生成一段配乐。", "5.5GB", 1, false, false, true, "audio", {"音乐", "作曲", "配乐"}},
        {"109", "Upscaler", "超清 图片放大", "四倍放大，细节清晰。", "1.2GB", 6, false, false, true, "image", {"超分", "放大"}},
        {"110", "DocChat", "文档问答", "上传文档，直接提问。", "8.8GB", 2, false, false, true, "text", {"问答", "文档", "大模型"}},
        {"111", "VoiceChanger", "百变声 实时变声", "实时变声，直播可用。", "2.2GB", 1, false, false, true, "audio", {"变声"}},
        {"112", "AnimeStyle", "动漫风 头像生成", "照片转动漫风格头像。", "3.9GB", 2, false, false, true, "image", {"动漫", "头像", "风格化"}},
    };
    return list;
}

// The user's favourites when the demo starts, so "我的模块" has cards.
const std::set<std::string> &demoFavourites()
{
    // Modules whose records start with isfav true.
    static const std::set<std::string> ids = {"101", "102"};
    return ids;
}

}  // namespace

// id is parsed with stoi to derive fake counts: for id "101", downcount is 1000 + 101*37 = 4737
// and readcount is 5000 + 101*91 = 14191.
FakeWebApi::FakeWebApi(FakeServer &server, WebApiOptions options) : server_(server), options_(std::move(options))
{
    modules_ = Json::array();
    for (const auto &m : demoModules()) {
        Json r;
        r["id"] = m.id;
        r["name"] = m.name;
        r["imgname"] = std::string(m.name) + "_cover.png";
        r["descimgname"] = std::string(m.name) + "_desc.png";
        r["downcount"] = std::to_string(1000 + std::stoi(m.id) * 37);
        r["readcount"] = std::to_string(5000 + std::stoi(m.id) * 91);
        r["tags"] = m.tags;
        r["isfav"] = demoFavourites().count(m.id) > 0;
        r["iscpu"] = false;
        r["torchnames"] = "torch-2.1";
        r["sort"] = m.sort;
        r["desc1"] = {{"title", "简介"}, {"body", m.desc}};
        r["desc2"] = {{"show", true}, {"title", "使用说明"}, {"body", "下载后点击启动即可使用。"}};
        r["desc3"] = {{"show", false}, {"title", ""}, {"body", ""}};
        r["peizhi"] = {
            {"OS", {{"show", true}, {"tips", "Windows 10 及以上"}, {"size", "10"}}},
            {"GPU", {{"show", true}, {"tips", "显存 6GB 及以上"}, {"size", 6}}},
            {"CUDA", {{"show", true}, {"tips", "CUDA 11.8 及以上"}, {"size", "11.8"}}},
            {"NVCC", {{"show", false}, {"tips", ""}, {"size", 0}}},
        };
        r["btninfo"] = {
            {"name", m.name}, {"title", m.title}, {"desc", m.desc}, {"size", m.size},
            {"vercode", m.vercode}, {"isupdate", m.isupdate}, {"yugao", m.yugao},
            {"ondown", m.ondown}, {"isdown", false},
        };
        modules_.push_back(std::move(r));
    }
    // The showcase module is appended after the twelve demo modules, so it is last in every list.
    modules_.push_back(showcaseModule());

    // Catalogue variety the home page shows: a recommended badge, a module
    // without counts and one without a cover picture.
    for (auto &m : modules_) {
        if (m["id"] == "101")
            m["jiaobiao"] = "tuijian";
        if (m["id"] == "107") {
            m["downcount"] = "";
            m["readcount"] = "";
        }
        if (m["id"] == "111")
            m["imgname"] = "";
    }

    // substr(5) strips "/api/", so "/api/get/getlist" becomes "get/getlist", the key handle,
    // setData and data all use. A route a test registers later for an exact /api/ path wins over
    // this prefix route.
    server_.route("POST", "/api/*", [this](const RecordedRequest &request) {
        return handle(request.path.substr(5), request);
    });
    // One body per page: the terms as UTF-8 HTML, the privacy policy as GBK
    // text declared in Content-Type, the user group's page as plain text.
    server_.route("GET", "/pages/*", [](const RecordedRequest &request) {
        // substr(7) strips "/pages/"; only terms, privacy and group are known, and anything else
        // is a 404.
        const std::string name = request.path.substr(7);
        if (name == "terms")
            return Reply::text(termsPage(), 200, "text/html; charset=utf-8");
        if (name == "privacy")
            return Reply::text(gbkBytes(privacyText()), 200, "text/plain; charset=GBK");
        if (name == "group")
            return Reply::text("柯拉AI 交流群（演示）\n群号：123456789\n");
        return Reply::text("no such page", 404);
    });
    server_.route("GET", "/download/*", [this](const RecordedRequest &request) {
        // substr(10) strips "/download/"; the bytes are read per request, so setInstaller takes
        // effect on the next download.
        if (request.path.substr(10) != kInstallerName)
            return Reply::text("no such installer", 404);
        return Reply::bytes(installer(), "application/octet-stream");
    });
    server_.route("GET", "/images/*", [this](const RecordedRequest &request) {
        // substr(8) strips "/images/". Only names pictureNames lists are drawn, so module 111,
        // whose cover name was cleared above, has no cover picture to fetch.
        const std::string name = request.path.substr(8);
        const auto names = pictureNames();
        if (std::find(names.begin(), names.end(), name) == names.end())
            return Reply::text("no such picture", 404);
        return Reply::bytes(pictureBytes(name), "image/png");
    });
}

std::string FakeWebApi::gbkBytes(const std::string &utf8)
{
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("no GBK converter");
    // iconv takes non-const char pointers, so the input is copied into a buffer it may advance
    // through.
    std::string in = utf8;
    // GBK needs at most as many bytes as UTF-8 for the same text, so twice the input plus 16
    // leaves room. Any iconv failure throws.
    std::string out(in.size() * 2 + 16, '\0');
    char *inPtr = in.data();
    char *outPtr = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1))
        throw std::runtime_error("text not representable in GBK");
    // outLeft is the unused tail; trimming it leaves exactly the converted bytes.
    out.resize(out.size() - outLeft);
    return out;
}

std::string FakeWebApi::baseUrl() const
{
    return server_.baseUrl() + "/api/";
}

std::string FakeWebApi::pictureUrl(const std::string &name) const
{
    return server_.baseUrl() + "/images/" + name;
}

std::string FakeWebApi::signFor(long long t) const
{
    // The signed text is prefix, t, "_", t minus the offset, then suffix. With prefix "p", offset
    // 10, suffix "s" and t 100, it hashes "p100_90s".
    return md5Hex(options_.signPrefix + std::to_string(t) + "_" + std::to_string(t - options_.signOffset)
                  + options_.signSuffix);
}

bool FakeWebApi::signatureOk(const RecordedRequest &request) const
{
    const auto t = request.formValue("t");
    const auto sign = request.formValue("sign");
    // A missing or empty t or sign fails before parsing.
    if (!t || !sign || t->empty())
        return false;
    try {
        size_t used = 0;
        // used must cover all of t, so "12a" is refused (used 2 of 3). Non-numeric or overflowing
        // t makes stoll throw, which is also a refusal.
        const long long value = std::stoll(*t, &used);
        return used == t->size() && *sign == signFor(value);
    } catch (const std::exception &) {
        return false;
    }
}

// Error answers pass null data with code 1003; success defaults to code 1001 and msg "ok".
FakeWebApi::Json FakeWebApi::envelope(const Json &data, int code, const std::string &msg)
{
    Json e;
    e["code"] = code;
    e["msg"] = msg;
    e["data"] = data;
    return e;
}

void FakeWebApi::setData(const std::string &path, Json data)
{
    std::lock_guard lock(mutex_);
    fixed_[path] = std::move(data);
}

FakeWebApi::Json FakeWebApi::data(const std::string &path) const
{
    std::lock_guard lock(mutex_);
    auto it = fixed_.find(path);
    // A path never set answers null, and handle treats null as "not replaced". So setData(path,
    // nullptr) brings the built-in answer back.
    return it == fixed_.end() ? Json() : it->second;
}

FakeWebApi::Json FakeWebApi::modules() const
{
    std::lock_guard lock(mutex_);
    // Returns a copy, so handlers can iterate while a test toggles favourites or sizes.
    return modules_;
}

void FakeWebApi::setModuleSize(const std::string &name, const std::string &size)
{
    std::lock_guard lock(mutex_);
    // Changes every module with that button name; an unknown name changes nothing and reports
    // nothing.
    for (auto &m : modules_)
        if (m["btninfo"]["name"] == name)
            m["btninfo"]["size"] = size;
}

std::vector<std::string> FakeWebApi::pictureNames() const
{
    std::vector<std::string> names;
    for (const auto &m : modules()) {
        // Empty names are skipped, so a module without a cover still serves its description
        // picture.
        for (const char *key : {"imgname", "descimgname"})
            if (m[key] != "")
                names.push_back(m[key].get<std::string>());
    }
    return names;
}

std::string FakeWebApi::pictureBytes(const std::string &name)
{
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(name), QCryptographicHash::Md5);
    // The name's MD5 bytes 0–2 and 3–5 give two colours, so each name gets its own stable tile.
    const QColor a{int(uchar(hash[0])), int(uchar(hash[1])), int(uchar(hash[2]))};
    const QColor b{int(uchar(hash[3])), int(uchar(hash[4])), int(uchar(hash[5]))};
    const auto [width, height] = demoPictureSize(name);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // f runs from 0 at the top-left pixel to just under 1 at the bottom-right. For a
            // 100×50 tile, (99,49) gives 148/150, about 0.99, nearly colour b.
            const double f = double(x + y) / double(image.width() + image.height());
            image.setPixelColor(x, y, QColor(int(a.red() * (1 - f) + b.red() * f), int(a.green() * (1 - f) + b.green() * f),
                                             int(a.blue() * (1 - f) + b.blue() * f)));
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toStdString();
}

FakeWebApi::Json FakeWebApi::listFor(const std::string &sort) const
{
    Json list = Json::array();
    Json pictures = Json::array();
    for (const auto &m : modules()) {
        // "all" or an empty sort lists everything; any other value must equal the record's sort
        // exactly, and an unknown one gives an empty list.
        if (sort != "all" && !sort.empty() && m["sort"] != sort)
            continue;
        list.push_back(m);
        // downimages only lists modules that have a cover name.
        if (m["imgname"] != "")
            pictures.push_back({{"imgname", m["imgname"]}, {"imgurl", pictureUrl(m["imgname"].get<std::string>())}});
    }
    return {{"list", list}, {"downimages", pictures}};
}

void FakeWebApi::setPlanProvider(PlanProvider provider)
{
    std::lock_guard lock(mutex_);
    planProvider_ = std::move(provider);
}

bool FakeWebApi::toggleFavourite(const std::string &moduleId, bool add)
{
    std::lock_guard lock(mutex_);
    bool known = false;
    for (auto &m : modules_) {
        // Sets every record with that id and reports whether any matched.
        if (m["id"] == moduleId) {
            m["isfav"] = add;
            known = true;
        }
    }
    return known;
}

void FakeWebApi::setInstaller(std::string bytes)
{
    std::lock_guard lock(mutex_);
    installer_ = std::move(bytes);
}

std::string FakeWebApi::installer() const
{
    std::lock_guard lock(mutex_);
    return installer_;
}

std::string FakeWebApi::installerSha256() const
{
    return QCryptographicHash::hash(QByteArray::fromStdString(installer()), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

FakeWebApi::Json FakeWebApi::startupData() const
{
    // Built on each call from the server's address and the current installer, so a setInstaller
    // before get/getdata changes the offered SHA-256.
    const std::string site = server_.baseUrl() + "/";
    Json d;
    d["userInfo"] = {{"token", "demo-session-token-0123456789"}, {"nick", "体验用户"},
                     {"mobile", "138****0000"}, {"email", ""}};
    d["appInfo"] = {{"appname", "柯拉AI"}, {"darkcolor", "#202020"}, {"theme", "LIGHT"},
                    {"topjumpUrl", site}, {"setModuleIcon", true},
                    {"downerrtips", "下载失败时，请检查网络与磁盘空间后重新下载。"}};
    d["aboutInfo"] = {{"text", "柯拉AI 是一个开箱即用的 AI 应用商店。"},
                      {"terms", site + "pages/terms"}, {"privacy", site + "pages/privacy"},
                      {"email", "support@example.com"}, {"www", site}, {"mp", "柯拉AI"},
                      {"qun", 123456789}, {"qunurl", site + "pages/group"}};
    d["homeMessage"] = {{"show", false}, {"title", ""}, {"content", ""}, {"openurl", ""}, {"isexit", false}};
    d["appUpdate"] = {{"alert", false}, {"red", false}, {"show", false}, {"title", "发现新版本"},
                      {"desc", "修复了一些问题。"}, {"btnname", "立即更新"}, {"openurl", ""},
                      {"downurl", site + "download/" + kInstallerName}, {"exename", kInstallerName},
                      {"isauto", false}, {"sha256", installerSha256()}};
    d["pageListInfo"] = {{"headtitle", "发现 AI 应用"}, {"headdesc", "下载即用，一键启动"},
                         {"sortlist", Json::array({
                              {{"name", "all"}, {"title", "全部"}},
                              {{"name", "image"}, {"title", "图像"}},
                              {{"name", "audio"}, {"title", "音频"}},
                              {{"name", "text"}, {"title", "文本"}},
                          })}};
    return d;
}

Reply FakeWebApi::handle(const std::string &path, const RecordedRequest &request)
{
    // The signature is checked before replacements, so even data set by a test needs a valid t and
    // sign.
    if (!signatureOk(request))
        return Reply::json(envelope(nullptr, 1003, "签名错误").dump());
    const Json fixed = data(path);
    if (!fixed.is_null())
        return Reply::json(envelope(fixed).dump());

    if (path == "get/getdata")
        return Reply::json(envelope(startupData()).dump());
    if (path == "get/getlist")
        return Reply::json(envelope(listFor(request.formValue("sort").value_or("all"))).dump());
    if (path == "get/getdetail") {
        const std::string name = request.formValue("name").value_or("");
        Json detail = Json::array();
        for (const auto &m : modules())
            if (m["name"] == name)
                detail.push_back(m);
        if (detail.empty())
            return Reply::json(envelope(nullptr, 1003, "模块不存在").dump());
        return Reply::json(envelope({{"detail", detail}}).dump());
    }
    if (path == "get/getmymodule") {
        Json favs = Json::array();
        for (const auto &m : modules())
            if (m["isfav"] == true)
                favs.push_back(m);
        return Reply::json(envelope({{"myFav", favs}}).dump());
    }
    if (path == "get/getmydowns") {
        // names arrive quoted once more by the client: "a_b" joined, then quoted.
        std::string names = request.formValue("names").value_or("");
        // Prefixing "n=" lets parseForm undo the client's extra quoting ("+" becomes a blank, %XX
        // a byte) and return the decoded value as the first pair.
        const auto decoded = parseForm("n=" + names);
        names = decoded.empty() ? std::string() : decoded.front().second;
        std::set<std::string> wanted;
        size_t start = 0;
        // Using <= keeps the last segment: "PaintPal_FaceFix" yields {PaintPal, FaceFix}, and an
        // empty names yields {""}, which matches no named module.
        while (start <= names.size()) {
            size_t end = names.find('_', start);
            if (end == std::string::npos)
                end = names.size();
            wanted.insert(names.substr(start, end - start));
            start = end + 1;
        }
        Json downs = Json::array();
        for (const auto &m : modules())
            if (wanted.count(m["btninfo"]["name"].get<std::string>()))
                downs.push_back(m);
        return Reply::json(envelope({{"myDown", downs}}).dump());
    }
    if (path == "get/getdowninfo") {
        const std::string name = request.formValue("name").value_or("");
        PlanProvider provider;
        {
            std::lock_guard lock(mutex_);
            // The provider is copied under the lock and called without it, so it can call this
            // object's locking members (modules(), setData) without deadlocking on the
            // non-recursive mutex.
            provider = planProvider_;
        }
        for (const auto &m : modules()) {
            if (!provider || m["btninfo"]["name"] != name)
                continue;
            // Every module with that button name is offered to the provider in list order; the
            // first non-null plan is answered.
            const Json plan = provider(name, m["btninfo"]["title"].get<std::string>(),
                                       request.formValue("btninfotype").value_or(""));
            if (!plan.is_null())
                return Reply::json(envelope(plan).dump());
        }
        return Reply::json(envelope(nullptr, 1003, "暂无下载数据").dump());
    }
    if (path == "set/addfav") {
        const std::string types = request.formValue("types").value_or("");
        // Any types other than "add" or "del" is refused before the favourite is touched.
        if (types != "add" && types != "del")
            return Reply::json(envelope(Json::object(), 1003, "操作类型错误").dump());
        if (!toggleFavourite(request.formValue("moduleId").value_or(""), types == "add"))
            return Reply::json(envelope(Json::object(), 1003, "模块不存在").dump());
        return Reply::json(envelope(Json::object()).dump());
    }
    if (path == "set/addEmail" || path == "set/addFeedback" || path == "set/addErrorLog" || path == "upErrorLog")
        return Reply::json(envelope(Json::object()).dump());
    // Unknown paths still get HTTP 200; only the envelope's code 1003 marks them.
    return Reply::json(envelope(nullptr, 1003, "未知接口").dump(), 200);
}

}  // namespace fakeserver
