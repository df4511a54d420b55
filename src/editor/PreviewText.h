#pragma once

#include <QPlainTextEdit>

// The preview's read-only text, which shows what the template boxes show: a lone LF and a byte
// Windows-1252 leaves undefined each as its mark (textbox/CharacterMarks.h), not as the blank
// most fonts give them.
class PreviewText : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit PreviewText(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
