#pragma once

// Rows of expected texts, written as the tests' tables write them.
#include <QStringList>

#include <initializer_list>

namespace quelvo::test {

inline QStringList textos(std::initializer_list<const char *> l)
{
    QStringList out;
    for (const char *t : l)
        out << QString::fromUtf8(t);
    return out;
}

} // namespace quelvo::test
