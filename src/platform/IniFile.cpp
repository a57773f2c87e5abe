#include "IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace quelvo {

namespace {

const char *const Windows1252 = "windows-1252";

// The blanks the profile functions skip around names and values.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

QStringView trimLeft(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    return s.mid(i);
}

QStringView trimRight(QStringView s)
{
    qsizetype n = s.size();
    while (n > 0 && isBlank(s[n - 1]))
        --n;
    return s.left(n);
}

QStringView trimBoth(QStringView s)
{
    return trimRight(trimLeft(s));
}

// One line as the profile functions see it.
struct Parsed
{
    enum Kind
    {
        Other,
        Section,
        Key
    } kind = Other;
    QStringView name;
    qsizetype valueStart = -1; // just after '='; -1 for a key line without '='
};

Parsed parse(QStringView line)
{
    const QStringView s = trimLeft(line);
    if (s.isEmpty())
        return {};
    if (s.front() == u'[') {
        const qsizetype close = s.lastIndexOf(u']');
        if (close <= 0)
            return {};
        return {Parsed::Section, s.mid(1, close - 1), -1};
    }
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return {Parsed::Key, trimRight(s), -1};
    const QStringView name = trimBoth(line.left(eq));
    if (name.isEmpty())
        return {};
    return {Parsed::Key, name, eq + 1};
}

bool sameName(QStringView a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    Q_UNUSED(decoded);
    return !decoder.hasError();
}

bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

QString oneLine(QString value)
{
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

} // namespace

IniFile IniFile::load(const QString &path, QString *error)
{
    IniFile ini;
    ini.m_path = path;
    if (!QFileInfo::exists(path))
        return ini;
    ini.m_exists = true;

    QFile file(path);
    const bool isDir = QFileInfo(path).isDir();
    if (isDir || !file.open(QIODevice::ReadOnly)) {
        ini.m_unreadable = true;
        if (error)
            *error = isDir ? QStringLiteral("%1 é uma pasta").arg(path) : file.errorString();
        return ini;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ini.m_unreadable = true;
        if (error)
            *error = file.errorString();
        return ini;
    }

    // A new file, or one of ASCII bytes only, gets Windows-1252 like the files
    // the Windows profile functions write, so an accented value written later
    // reads the same on a Windows station.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        ini.m_bom = bytes.left(3);
        bytes.remove(0, 3);
        ini.m_encoding = Encoding::Utf8;
    } else if (!isAscii(bytes) && isValidUtf8(bytes)) {
        ini.m_encoding = Encoding::Utf8;
    }

    bool eolSeen = false;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        Line line;
        const qsizetype nl = bytes.indexOf('\n', pos);
        if (nl < 0) {
            line.bytes = bytes.mid(pos);
            pos = bytes.size();
        } else {
            line.bytes = bytes.mid(pos, nl - pos);
            line.eol = QByteArrayLiteral("\n");
            if (line.bytes.endsWith('\r')) {
                line.bytes.chop(1);
                line.eol = QByteArrayLiteral("\r\n");
            }
            pos = nl + 1;
            if (!eolSeen) {
                ini.m_eol = line.eol;
                eolSeen = true;
            }
        }
        line.text = ini.decode(line.bytes);
        ini.m_lines.append(line);
    }
    return ini;
}

IniFile::Found IniFile::find(const QString &section, const QString &key) const
{
    Found found;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Parsed p = parse(m_lines[i].text);
        if (found.section < 0) {
            if (p.kind == Parsed::Section && sameName(p.name, section))
                found.section = i;
            continue;
        }
        if (p.kind == Parsed::Section)
            break;
        if (p.kind == Parsed::Key && sameName(p.name, key)) {
            found.key = i;
            break;
        }
    }
    return found;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key,
                                      TrailingBlanks trailing) const
{
    const Found found = find(section, key);
    if (found.key < 0)
        return std::nullopt;
    const QString &text = m_lines[found.key].text;
    const Parsed p = parse(text);
    if (p.valueStart < 0)
        return QString();
    QStringView v = trimLeft(QStringView(text).mid(p.valueStart));
    if (trailing == TrailingBlanks::Trim)
        v = trimRight(v);
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v.toString();
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return find(section, key).key >= 0;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString v = oneLine(value);
    const Found found = find(section, key);

    if (found.key >= 0) {
        // Keep the key as it is spelled and the blanks after '='; replace the rest.
        Line &line = m_lines[found.key];
        const qsizetype eq = line.bytes.indexOf('=');
        QByteArray bytes;
        if (eq < 0) {
            bytes = line.bytes + '=';
        } else {
            qsizetype start = eq + 1;
            while (start < line.bytes.size() && (line.bytes[start] == ' ' || line.bytes[start] == '\t'))
                ++start;
            bytes = line.bytes.left(start);
        }
        line.bytes = bytes + encode(v);
        line.text = decode(line.bytes);
        return;
    }

    if (found.section >= 0) {
        // After the last non-blank line of the section, before the blank lines
        // that usually separate it from the next one.
        qsizetype last = found.section;
        for (qsizetype i = found.section + 1; i < m_lines.size(); ++i) {
            const Parsed p = parse(m_lines[i].text);
            if (p.kind == Parsed::Section)
                break;
            if (!trimLeft(m_lines[i].text).isEmpty())
                last = i;
        }
        if (m_lines[last].eol.isEmpty())
            m_lines[last].eol = m_eol;
        m_lines.insert(last + 1, makeLine(key + u'=' + v));
        return;
    }

    if (!m_lines.isEmpty()) {
        if (m_lines.last().eol.isEmpty())
            m_lines.last().eol = m_eol;
        if (!trimLeft(m_lines.last().text).isEmpty())
            m_lines.append(makeLine(QString()));
    }
    m_lines.append(makeLine(u'[' + section + u']'));
    m_lines.append(makeLine(key + u'=' + v));
}

bool IniFile::save(QString *error)
{
    if (m_unreadable) {
        if (error)
            *error = QStringLiteral("%1 não pôde ser lido e não será sobrescrito").arg(m_path);
        return false;
    }
    QByteArray bytes = m_bom;
    for (const Line &line : std::as_const(m_lines))
        bytes += line.bytes + line.eol;

    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    m_exists = true;
    return true;
}

QString IniFile::decode(const QByteArray &bytes) const
{
    if (m_encoding == Encoding::Utf8)
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(Windows1252);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray IniFile::encode(const QString &text) const
{
    if (m_encoding == Encoding::Utf8)
        return text.toUtf8();
    QStringEncoder encoder(Windows1252);
    if (!encoder.isValid())
        return text.toLatin1();
    QByteArray out = encoder.encode(text);
    if (!encoder.hasError())
        return out;
    // A character the code page lacks is written as '?', as the ANSI profile
    // functions do.
    out.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += '?';
            ++i;
            continue;
        }
        QStringEncoder one(Windows1252);
        const QByteArray b = one.encode(QStringView(text).mid(i, 1));
        out += one.hasError() ? QByteArray("?") : b;
    }
    return out;
}

IniFile::Line IniFile::makeLine(const QString &text) const
{
    Line line;
    line.bytes = encode(text);
    line.eol = m_eol;
    line.text = text;
    return line;
}

} // namespace quelvo
