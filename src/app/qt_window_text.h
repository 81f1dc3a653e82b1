#pragma once
// The program's own UTF-8 texts as a window shows them: a CR LF line end is
// one line break.

#include <QString>

#include <string_view>

inline QString window_text(std::string_view utf8) {
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}
