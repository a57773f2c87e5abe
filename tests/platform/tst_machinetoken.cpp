#include "MachineToken.h"

#include <QtTest>

using namespace quelvo;

class TestMachineToken : public QObject
{
    Q_OBJECT

private slots:
    void fitsTheStationTableAndStaysPut()
    {
        const QString token = machineToken();
        QVERIFY2(!token.isEmpty(), "this machine has an identity");
        QVERIFY(token.size() <= 20); // CMD_TERMINAIS.TOKEN is varchar(20)
        QCOMPARE(machineToken(), token);
        QVERIFY(!token.contains(QString::fromLatin1(QSysInfo::machineUniqueId().left(8))));
    }

    void derivation()
    {
        QCOMPARE(machineTokenFrom("abc").size(), 20);
        QCOMPARE(machineTokenFrom("abc\n"), machineTokenFrom("abc"));
        QVERIFY(machineTokenFrom("abc") != machineTokenFrom("abd"));
        QCOMPARE(machineTokenFrom("  "), QString());
    }
};

QTEST_GUILESS_MAIN(TestMachineToken)
#include "tst_machinetoken.moc"
