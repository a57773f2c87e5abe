#include "TempStation.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QtTest>

using quelvo::test::TempStation;

// Two real station programs started one after the other in the same session.
class TestInstanciaUnica : public QObject
{
    Q_OBJECT

    static QString instalaPrograma(const TempStation &pasta)
    {
        const QString destino = pasta.file(QStringLiteral("Quelvo"));
        QFile::copy(QStringLiteral(QUELVO_PROGRAMA), destino);
        QFile::setPermissions(destino, QFile::permissions(QStringLiteral(QUELVO_PROGRAMA)));
        return destino;
    }

private slots:
    void segundoProgramaTrazOPrimeiroEEncerra()
    {
        const QString nome = QStringLiteral("quelvo-teste-%1").arg(QCoreApplication::applicationPid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUELVO_INSTANCIA"), nome);

        TempStation pastaPrimeiro;
        // Its day's version check asks a closed port on this machine.
        pastaPrimeiro.write(QStringLiteral("Atendimento.ini"),
                            "[WEB]\r\nServidorRest=http://127.0.0.1:1/rest\r\nServidorDownload=http://127.0.0.1:1\r\n");
        QProcess primeiro;
        primeiro.setProcessEnvironment(env);
        primeiro.start(instalaPrograma(pastaPrimeiro), {});
        QVERIFY(primeiro.waitForStarted());
        // Up when its window is there: the station files exist and it answers.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pastaPrimeiro.file(QStringLiteral("Vorq_Control.ini"))), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QLocalSocket s;
                s.connectToServer(nome);
                return s.waitForConnected(200);
            }(),
            20000);

        TempStation pastaSegundo;
        QProcess segundo;
        segundo.setProcessEnvironment(env);
        segundo.start(instalaPrograma(pastaSegundo), {});
        QVERIFY(segundo.waitForFinished(15000));
        QCOMPARE(segundo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(segundo.exitCode(), 0);
        // It created nothing: no settings file, no database.
        QCOMPARE(QDir(pastaSegundo.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Quelvo")});

        QByteArray saida;
        QTRY_VERIFY_WITH_TIMEOUT((saida += primeiro.readAllStandardError()).contains("pediu esta janela à frente"), 10000);
        QCOMPARE(primeiro.state(), QProcess::Running);
        primeiro.kill();
        primeiro.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestInstanciaUnica)
#include "tst_instanciaunica.moc"
