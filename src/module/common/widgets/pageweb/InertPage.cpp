/*
 * Turns page markup into markup that names nothing to load. The text is parsed by a QTextDocument
 * whose loadResource answers every request with an empty value and counts the request.
 * clearPictures then walks frames, table cells, blocks and character fragments, dropping inline
 * images and clearing background image URLs and texture brushes. inertPageText returns its input
 * untouched when the input is plain text, or when the parse neither met a picture nor asked for a
 * resource; otherwise it returns the cleaned document's toHtml.
 */
#include "module/common/widgets/pageweb/InertPage.h"

#include <QBrush>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QVariant>

#include <utility>
#include <vector>

namespace pageweb {
namespace {

// Reads markup without ever loading what it names, and counts what was asked.
class NothingLoadingDocument : public QTextDocument
{
public:
    // Number of loadResource calls made while the markup was read; inertPageText treats any
    // nonzero count as a reason to re-serialize.
    int asked = 0;

protected:
    QVariant loadResource(int, const QUrl &) override
    {
        ++asked;
        return {};
    }
};

// A format names a picture when it has a background image URL or when its background brush is a
// texture.
bool namesPicture(const QTextFormat &format)
{
    return format.hasProperty(QTextFormat::BackgroundImageUrl)
           || format.brushProperty(QTextFormat::BackgroundBrush).style() == Qt::TexturePattern;
}

// Takes and returns the format by value, so callers get back the same format type, such as
// QTextFrameFormat or QTextBlockFormat; only a texture brush is cleared, and a plain colour
// background stays.
template <typename Format>
Format withoutPicture(Format format)
{
    format.clearProperty(QTextFormat::BackgroundImageUrl);
    if (format.brushProperty(QTextFormat::BackgroundBrush).style() == Qt::TexturePattern)
        format.clearProperty(QTextFormat::BackgroundBrush);
    return format;
}

// Frames, tables and their cells may carry a background picture.
bool clearFramePictures(QTextFrame *frame)
{
    bool changed = false;
    if (namesPicture(frame->frameFormat())) {
        frame->setFrameFormat(withoutPicture(frame->frameFormat()));
        changed = true;
    }
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                // cellAt returns the covering cell for every position a merged cell spans, so each
                // cell is handled only at its own top-left position. For example, a cell spanning
                // columns 0 and 1 is reached again at column 1, reports column() 0 there, and is
                // skipped.
                if (cell.row() == row && cell.column() == column && namesPicture(cell.format())) {
                    cell.setFormat(withoutPicture(cell.format()));
                    changed = true;
                }
            }
        }
    }
    for (QTextFrame *child : frame->childFrames())
        changed = clearFramePictures(child) || changed;
    return changed;
}

// Pictures out, background pictures off; true when anything was named.
bool clearPictures(QTextDocument &document)
{
    bool changed = clearFramePictures(document.rootFrame());
    // Positions and lengths: changing a format may split or merge fragments.
    std::vector<std::pair<int, int>> pictures;
    // Each entry keeps the fragment's range together with the already cleaned format to apply
    // later.
    std::vector<std::pair<std::pair<int, int>, QTextCharFormat>> backgrounds;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (namesPicture(block.blockFormat())) {
            // A block format change moves no text, so it can be applied during the walk.
            QTextCursor(block).setBlockFormat(withoutPicture(block.blockFormat()));
            changed = true;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat())
                pictures.emplace_back(fragment.position(), fragment.length());
            else if (namesPicture(format))
                backgrounds.emplace_back(std::pair(fragment.position(), fragment.length()), withoutPicture(format));
        }
    }
    // Re-formatting keeps every length, so the ranges collected above stay valid; this runs before
    // the removals below shift positions.
    for (const auto &[range, format] : backgrounds) {
        QTextCursor cursor(&document);
        cursor.setPosition(range.first);
        cursor.setPosition(range.first + range.second, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
    // From the end, so earlier positions stay where they were.
    for (auto it = pictures.rbegin(); it != pictures.rend(); ++it) {
        QTextCursor cursor(&document);
        cursor.setPosition(it->first);
        cursor.setPosition(it->first + it->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    // changed covers frames, cells and blocks, and the two lists cover fragments.
    return changed || !backgrounds.empty() || !pictures.empty();
}

}  // namespace

QString inertPageText(const QString &text)
{
    // Plain text cannot name resources, so it is passed through without parsing.
    if (!Qt::mightBeRichText(text))
        return text;
    NothingLoadingDocument document;
    document.setHtml(text);
    const bool named = clearPictures(document);
    // Keeps the page's own markup rather than toHtml's rewrite of it when nothing was found.
    if (!named && document.asked == 0)
        return text;
    return document.toHtml();
}

}  // namespace pageweb
