#pragma once

#include <QValidator>

// Refuses, at typing and at pasting, any text holding a character Windows-1252 cannot hold: the
// field's bytes are saved in that code page, where such a character would become '?'.
class Cp1252Validator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};
