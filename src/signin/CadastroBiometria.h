#pragma once

#include <QString>

namespace quelvo {

class LeitorFprint;
class TDMTULMA;

// Enrols a finger: the employee or customer must exist; the finger is read
// as many times as the reader needs and its template becomes a new Enroll row
// (a person may enrol several fingers). The station loads it at its next
// activation.
class CadastroBiometria
{
public:
    enum class Pessoa
    {
        Funcionario,
        Cliente,
    };

    explicit CadastroBiometria(TDMTULMA &dm) : m_dm(dm) {}

    // The person's name; throws quelvo::Error "Funcionário não encontrado!" /
    // "Cliente não encontrado!" when the code names nobody.
    QString nome(Pessoa pessoa, int codigo);
    // Captures the finger and writes the Enroll row; throws quelvo::Error
    // (person unknown, capture failed or cancelled, database) and writes
    // nothing then.
    void cadastra(Pessoa pessoa, int codigo, LeitorFprint &leitor);

private:
    TDMTULMA &m_dm;
};

} // namespace quelvo
