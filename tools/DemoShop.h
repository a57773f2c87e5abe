#pragma once

#include <QDate>
#include <QString>

namespace quelvo {

// The demo bakery-restaurant, laid out in a station folder of its own: the
// executable, Atendimento.ini and the embedded database with the shop's data.
// It writes only into a database it created itself: a folder with
// Conexao.ini, or with a Quelvo.db that is not the demo's, is refused.
class DemoShop
{
public:
    explicit DemoShop(QString folder, QDate today = QDate::currentDate());

    // Creates what is missing; a demo folder laid out before keeps its data.
    // Throws quelvo::Error with the reason when the folder is not the demo's.
    void layOut(const QString &executable = {});

    // False when layOut found the demo already there and kept it.
    bool createdDatabase() const { return m_created; }

    static constexpr const char *MarkerFile = ".quelvo-demo";

private:
    void writeIni() const;
    void writeWebKeys() const;
    void fillDatabase() const;

    QString m_folder;
    QDate m_today;
    bool m_created = false;
};

} // namespace quelvo
