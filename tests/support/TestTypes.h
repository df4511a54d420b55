#pragma once

// Lets byte strings and lists of them stand in QTest data tables and show readably (escaped) in
// failed comparisons.
#include "core/Bytes.h"

#include <QMetaType>
#include <QTest>
#include <vector>

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace QTest {

template <> inline char* toString<std::string>(const std::string& bytes)
{
    return toPrettyCString(bytes.data(), qsizetype(bytes.size()));
}

template <> inline char* toString<std::vector<std::string>>(const std::vector<std::string>& list)
{
    QByteArray text = "{";
    for (std::size_t i = 0; i < list.size(); ++i) {
        char* item = toString(list[i]);
        text += (i ? ", " : "") + QByteArray(item);
        delete[] item;
    }
    text += "}";
    return qstrdup(text.constData());
}

} // namespace QTest
