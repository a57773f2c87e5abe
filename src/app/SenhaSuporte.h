#pragma once

#include <QDate>
#include <QString>

namespace quelvo {

class TDMTULMA;

// The reserved support user (employee 1000) gets a new six-character
// password every day, derived from the date with a key fixed when the
// program is built. The support staff read it with quelvo-senha-suporte.
QString SenhaSuporteDoDia(const QDate &dia);

// Stores today's password in the support user's SENHA row of the store when
// it differs; true when it changed. Throws quelvo::Error
// "Problemas ao abrir tabela .: " + the reason.
bool AtualizaSenhaSuporte(TDMTULMA &dm, int codLoja, const QDate &hoje);

constexpr int CodigoSuporte = 1000;

} // namespace quelvo
