#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace quelvo {

// A station ini file, read and written by the rules of the Windows profile
// functions, so that a file a technician prepared for a Windows station reads
// the same here:
//   - section and key names compare without regard to letter case;
//   - the first matching section and, inside it, the first matching key win
//     (a key that only a repeated section holds is not seen);
//   - a value is the text after the first '=', blanks around it removed, and
//     one pair of matching single or double quotes around it dropped; no
//     escapes and no lists ("12,5" stays "12,5").
// The bytes are UTF-8 when they are valid UTF-8 (a BOM is skipped), otherwise
// Windows-1252. Writing a key touches only that key's line; every other byte,
// the encoding and the line endings of the file stay as they were.
class IniFile
{
public:
    enum class TrailingBlanks
    {
        Trim,
        Keep
    };

    // A missing file loads empty. When the file exists but cannot be read,
    // *error receives the reason, every key reads as missing and save() refuses
    // to overwrite it.
    static IniFile load(const QString &path, QString *error = nullptr);

    const QString &path() const { return m_path; }
    bool exists() const { return m_exists; }

    // With TrailingBlanks::Keep the blanks at the end of the value stay (the
    // blanks after '=' are still dropped).
    std::optional<QString> value(const QString &section, const QString &key,
                                 TrailingBlanks trailing = TrailingBlanks::Trim) const;
    bool hasKey(const QString &section, const QString &key) const;

    // Changes the key's line in place, or adds the key after the last line of
    // its section, or adds the section at the end of the file. New lines use
    // the file's line ending (CRLF for a new file). Line breaks inside the
    // value become blanks, so the value stays on its line.
    void setValue(const QString &section, const QString &key, const QString &value);
    bool save(QString *error = nullptr);

private:
    enum class Encoding
    {
        Utf8,
        Windows1252
    };
    struct Line
    {
        QByteArray bytes; // without the line ending
        QByteArray eol;   // "\r\n", "\n" or empty on a last line without one
        QString text;
    };
    struct Found
    {
        qsizetype section = -1;
        qsizetype key = -1;
    };

    Found find(const QString &section, const QString &key) const;
    QString decode(const QByteArray &bytes) const;
    QByteArray encode(const QString &text) const;
    Line makeLine(const QString &text) const;

    QString m_path;
    bool m_exists = false;
    bool m_unreadable = false;
    Encoding m_encoding = Encoding::Windows1252;
    QByteArray m_bom;
    QByteArray m_eol = QByteArrayLiteral("\r\n");
    QList<Line> m_lines;
};

} // namespace quelvo
