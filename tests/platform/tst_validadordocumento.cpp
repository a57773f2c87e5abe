#include "ValidadorDocumento.h"

#include <QtTest>

using namespace quelvo;

Q_DECLARE_METATYPE(quelvo::TipoDocumento)

class TestValidadorDocumento : public QObject
{
    Q_OBJECT

private slots:
    void valida_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<TipoDocumento>("tipo");

        const auto cpf = TipoDocumento::Cpf;
        const auto cnpj = TipoDocumento::Cnpj;
        const auto nenhum = TipoDocumento::Invalido;

        // CPF 529.982.247-25: 5×10+2×9+9×8+9×7+8×6+2×5+2×4+4×3+7×2 = 295,
        // 295 % 11 = 9, 11 - 9 = 2; then 5×11+...+7×3+2×2 = 347, 347 % 11 = 6, 11 - 6 = 5.
        QTest::newRow("cpf punctuated") << QStringLiteral("529.982.247-25") << cpf;
        QTest::newRow("cpf bare") << QStringLiteral("52998224725") << cpf;
        QTest::newRow("cpf with blanks") << QStringLiteral(" 111 444 777 35 ") << cpf;
        // 390.533.447-05: first sum 221, 221 % 11 = 1, below 2 gives 0.
        QTest::newRow("cpf check digit 0 from remainder 1") << QStringLiteral("390.533.447-05") << cpf;
        QTest::newRow("cpf second check digit 0") << QStringLiteral("012.345.678-90") << cpf;
        QTest::newRow("cpf first digit wrong") << QStringLiteral("529.982.247-35") << nenhum;
        QTest::newRow("cpf second digit wrong") << QStringLiteral("529.982.247-24") << nenhum;
        QTest::newRow("cpf digits swapped") << QStringLiteral("259.982.247-25") << nenhum;
        QTest::newRow("cpf repeated") << QStringLiteral("111.111.111-11") << nenhum;
        QTest::newRow("cpf zeros") << QStringLiteral("000.000.000-00") << nenhum;
        QTest::newRow("cpf short") << QStringLiteral("5299822472") << nenhum;
        QTest::newRow("cpf with a letter") << QStringLiteral("5299822472A") << nenhum;
        QTest::newRow("cpf with a foreign mark") << QStringLiteral("529*982*247-25") << nenhum;

        // CNPJ 11.222.333/0001-81: 1×5+1×4+2×3+2×2+2×9+3×8+3×7+3×6+0+0+0+1×2 = 102,
        // 102 % 11 = 3, 11 - 3 = 8; then with 6,5,...: 120 % 11 = 10, 11 - 10 = 1.
        QTest::newRow("cnpj punctuated") << QStringLiteral("11.222.333/0001-81") << cnpj;
        QTest::newRow("cnpj bare") << QStringLiteral("12345678000195") << cnpj;
        QTest::newRow("cnpj leading zeros") << QStringLiteral("00.000.000/0001-91") << cnpj;
        QTest::newRow("cnpj digit wrong") << QStringLiteral("11.222.333/0001-82") << nenhum;
        QTest::newRow("cnpj repeated") << QStringLiteral("11.111.111/1111-11") << nenhum;
        QTest::newRow("cnpj zeros") << QStringLiteral("00000000000000") << nenhum;
        QTest::newRow("cnpj long") << QStringLiteral("112223330001810") << nenhum;

        // Alphanumeric 12.ABC.345/01DE-35, each character worth its code - 48:
        // 1,2,17,18,19,3,4,5,0,1,20,21 × 5,4,3,2,9,8,7,6,5,4,3,2 = 459,
        // 459 % 11 = 8, 11 - 8 = 3; then with 3 appended × 6,5,4,3,2,9,8,7,6,5,4,3,2
        // = 424, 424 % 11 = 6, 11 - 6 = 5.
        QTest::newRow("alphanumeric cnpj") << QStringLiteral("12.ABC.345/01DE-35") << cnpj;
        QTest::newRow("alphanumeric lower case") << QStringLiteral("12.abc.345/01de-35") << cnpj;
        // A1B2C3D4E5F6: 709 % 11 = 5, 11 - 5 = 6; then 707 % 11 = 3, 11 - 3 = 8.
        QTest::newRow("alphanumeric letters first") << QStringLiteral("A1.B2C.3D4/E5F6-68") << cnpj;
        QTest::newRow("alphanumeric digit wrong") << QStringLiteral("12.ABC.345/01DE-36") << nenhum;
        // Letters count by their code: read as 0 or 1 they would give other digits.
        QTest::newRow("alphanumeric letter changed") << QStringLiteral("12.ABD.345/01DE-35") << nenhum;
        QTest::newRow("letter in a check digit") << QStringLiteral("12.ABC.345/01DE-3A") << nenhum;
        QTest::newRow("accented letter") << QStringLiteral("12.ÁBC.345/01DE-35") << nenhum;

        QTest::newRow("empty") << QString() << nenhum;
        QTest::newRow("only punctuation") << QStringLiteral("../-") << nenhum;
    }
    void valida()
    {
        QFETCH(QString, numero);
        QFETCH(TipoDocumento, tipo);
        QCOMPARE(ValidaDocumento(numero), tipo);
        QCOMPARE(CpfValido(numero), tipo == TipoDocumento::Cpf);
        QCOMPARE(CnpjValido(numero), tipo == TipoDocumento::Cnpj);
    }

    void semPontuacao()
    {
        QCOMPARE(DocumentoSemPontuacao(u"12.abc.345/01de-35"), QStringLiteral("12ABC34501DE35"));
        QCOMPARE(DocumentoSemPontuacao(u"529.982.247-25"), QStringLiteral("52998224725"));
        QCOMPARE(DocumentoSemPontuacao(u"529_982"), QString());
    }
};

QTEST_GUILESS_MAIN(TestValidadorDocumento)
#include "tst_validadordocumento.moc"
