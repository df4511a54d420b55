/*
 * Draws character marks over a plain text view in two halves that depend on each other: a
 * highlighter reserves room for the marks in each block's layout, and the paint handler draws them
 * there after the base class has painted the text.
 */
#include "PreviewText.h"

#include "textbox/CharacterMarks.h"

#include <QPainter>
#include <QSyntaxHighlighter>
#include <QTextBlock>

namespace {

// Leaves room in each block for its marks, as the boxes' layout does.
class MarkRoom : public QSyntaxHighlighter
{
public:
    MarkRoom(QTextDocument* document, const QWidget& widget)
        : QSyntaxHighlighter(document), widget_(widget)
    {
    }

protected:
    void highlightBlock(const QString& text) override
    {
        QList<QTextLayout::FormatRange> formats;
        makeRoomForCharacterMarks(text, widget_.font(), formats);
        for (const QTextLayout::FormatRange& range : formats)
            setFormat(range.start, range.length, range.format);
    }

private:
    const QWidget& widget_;
};

} // namespace

PreviewText::PreviewText(QWidget* parent) : QPlainTextEdit(parent)
{
    // The document becomes its parent and deletes it, so no pointer is kept.
    new MarkRoom(document(), *this);
}

void PreviewText::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    const QRectF area = event->rect();
    const QColor colour = palette().color(QPalette::Disabled, QPalette::Text);
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF shape = blockBoundingGeometry(block).translated(contentOffset());
        // Blocks run top to bottom, so none after this one can reach the area.
        if (shape.top() > area.bottom())
            break;
        if (block.isVisible() && block.layout())
            drawCharacterMarks(painter, *block.layout(), shape.topLeft(), area, colour);
    }
}
